// The autorun entry between the machine's Run key and this user's: which key
// gets it, what happens to a copy in the other one, and when the user hears of it.
#include "support/win_test_support.h"

#include "settings/autorun.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using platform::RegResult;

constexpr const char* kExe = "C:\\Program Files\\Murvane\\murvane.exe";
constexpr const char* kCommand = "\"C:\\Program Files\\Murvane\\murvane.exe\"";
constexpr const char* kElsewhere = "\"D:\\old\\murvane.exe\"";

struct Key {
    RegResult access;
    const char* before;  // null: no value
    const char* after;
};

struct Case {
    const char* name;
    bool on;
    Key machine;
    Key user;
    bool fails;
};

TEST(Autorun, TheMachineKeyWhenItMayBeWrittenOtherwiseThisUsers) {
    constexpr RegResult ok = RegResult::Done;
    constexpr RegResult denied = RegResult::NotOpened;
    constexpr RegResult refused = RegResult::Refused;
    const Case cases[] = {
        {"machine key writable", true, {ok, nullptr, kCommand}, {ok, nullptr, nullptr}, false},
        // A copy of this user's, from a run without rights, would start the program twice.
        {"machine key writable, user copy removed", true, {ok, kElsewhere, kCommand}, {ok, kCommand, nullptr}, false},
        {"machine key denied", true, {denied, nullptr, nullptr}, {ok, nullptr, kCommand}, false},
        {"machine key opens but refuses the value", true, {refused, nullptr, nullptr}, {ok, nullptr, kCommand}, false},
        {"machine key denied, user entry of another place replaced", true,
         {denied, nullptr, nullptr}, {ok, kElsewhere, kCommand}, false},
        // The machine's entry already starts this program for everyone.
        {"machine key denied but holding this program", true,
         {denied, kCommand, kCommand}, {ok, kCommand, nullptr}, false},
        {"machine key denied but holding this program's bare path", true,
         {denied, kExe, kExe}, {ok, nullptr, nullptr}, false},
        // An entry of another place cannot be removed without rights; this user still gets one.
        {"machine key denied, holding another place", true,
         {denied, kElsewhere, kElsewhere}, {ok, nullptr, kCommand}, false},
        {"both denied", true, {denied, nullptr, nullptr}, {denied, nullptr, nullptr}, true},
        {"machine denied, user refuses", true, {denied, nullptr, nullptr}, {refused, nullptr, nullptr}, true},
        {"off: both removed", false, {ok, kCommand, nullptr}, {ok, kCommand, nullptr}, false},
        {"off: nothing there", false, {ok, nullptr, nullptr}, {ok, nullptr, nullptr}, false},
        {"off: machine key denied", false, {denied, kCommand, kCommand}, {ok, kCommand, nullptr}, false},
        {"off: both denied", false, {denied, kCommand, kCommand}, {denied, kCommand, kCommand}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wintest::RunKeyServices services(kExe);
        platform::ScopedServices installed(services);
        const auto prepare = [](wintest::RunKeyServices::RunKey& key, const Key& given) {
            key.access = given.access;
            key.holds = given.before != nullptr;
            key.value = given.before ? given.before : "";
        };
        prepare(services.machine, c.machine);
        prepare(services.user, c.user);

        std::string message;
        try {
            settings::writeAutorun(c.on);
        } catch (const std::runtime_error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.fails ? "Failed to set data for 'Murvane'" : "");
        const auto expect = [](const wintest::RunKeyServices::RunKey& key, const Key& given) {
            EXPECT_EQ(key.holds, given.after != nullptr);
            if (given.after) {
                EXPECT_EQ(key.value, given.after);
            }
        };
        expect(services.machine, c.machine);
        expect(services.user, c.user);
        // The machine's Run key is never made; this user's is made when missing.
        for (const std::string& call : services.machine.calls) EXPECT_EQ(call.find(" create"), std::string::npos);
        for (const std::string& call : services.user.calls) EXPECT_EQ(call.find(" open"), std::string::npos);
    }
}

}  // namespace
