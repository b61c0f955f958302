#include "settings/ini_file.h"

#include "platform/services.h"
#include "settings/core/integer_text.h"

#include <stdexcept>

namespace settings {

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& def) const {
    return platform::services().profileRead(path_, section, key, def);
}

std::int32_t IniFile::readInteger(const std::string& section, const std::string& key, std::int32_t def) const {
    return integerOr(readString(section, key, integerText(def)), def);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) const {
    if (!platform::services().profileWrite(path_, section, key, value)) {
        throw std::runtime_error("Unable to write to " + path_);
    }
}

void IniFile::writeInteger(const std::string& section, const std::string& key, std::int64_t value) const {
    writeString(section, key, integerText(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) const {
    writeString(section, key, value ? "1" : "0");
}

}  // namespace settings
