#include "settings/autorun.h"

#include "platform/services.h"

#include <stdexcept>

namespace settings {
namespace {

using platform::RegResult;
using platform::RegRoot;

// Whether the machine's entry already starts the program at exePath: as the
// quoted command written now, or as the bare path of earlier versions.
bool machineEntryStarts(const std::string& exePath) {
    std::string stored;
    if (!platform::services().regReadString(RegRoot::LocalMachine, kRunKey, kRunValue, stored)) return false;
    return stored == autorunCommand(exePath) || stored == exePath;
}

}  // namespace

std::string autorunCommand(const std::string& exePath) {
    return "\"" + exePath + "\"";
}

void writeAutorun(bool on) {
    auto& services = platform::services();
    if (!on) {
        // Nothing to report either way: a value that stays behind in a machine
        // key this user may not change is not this user's to remove.
        services.regDeleteValue(RegRoot::LocalMachine, kRunKey, kRunValue);
        services.regDeleteValue(RegRoot::CurrentUser, kRunKey, kRunValue);
        return;
    }
    const std::string exePath = services.exeFileName();
    const std::string command = autorunCommand(exePath);
    if (services.regWriteString(RegRoot::LocalMachine, kRunKey, kRunValue, command, /*create=*/false,
                                /*flush=*/true) == RegResult::Done ||
        machineEntryStarts(exePath)) {
        // The machine's entry starts the program for every user; a copy of this
        // user's would start it a second time.
        services.regDeleteValue(RegRoot::CurrentUser, kRunKey, kRunValue);
        return;
    }
    if (services.regWriteString(RegRoot::CurrentUser, kRunKey, kRunValue, command, /*create=*/true,
                                /*flush=*/true) != RegResult::Done) {
        throw std::runtime_error(std::string("Failed to set data for '") + kRunValue + "'");
    }
}

}  // namespace settings
