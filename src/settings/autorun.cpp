#include "settings/autorun.h"

#include "platform/services.h"

#include <stdexcept>

namespace settings {

std::string autorunCommand(const std::string& exePath) {
    return "\"" + exePath + "\"";
}

void writeAutorun(bool on) {
    auto& services = platform::services();
    if (on) {
        if (!services.regWriteString(platform::RegRoot::LocalMachine, kRunKey, kRunValue,
                                     autorunCommand(services.exeFileName()), /*create=*/false, /*flush=*/true)) {
            throw std::runtime_error(std::string("Failed to set data for '") + kRunValue + "'");
        }
    } else {
        services.regDeleteValue(platform::RegRoot::LocalMachine, kRunKey, kRunValue);
    }
}

}  // namespace settings
