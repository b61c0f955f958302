#include "platform/core/paths.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool hasDrive(const std::string& path) { return path.size() >= 2 && isDriveLetter(path[0]) && path[1] == ':'; }

bool isUnc(const std::string& path) { return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]); }

// Splits at backslashes and slashes, dropping empty parts.
std::vector<std::string> splitPath(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (isSeparator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The parts of a full path below its root: after the drive, or after the
// server and share of a UNC path.
std::vector<std::string> belowRoot(const std::string& path) {
    if (hasDrive(path)) return splitPath(path.substr(2));
    std::vector<std::string> parts = splitPath(path);
    parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(parts.size(), 2)));
    return parts;
}

std::string withBackslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
    if (name.empty()) return {};
    if (folder.empty()) return name;
    if (isSeparator(folder.back())) return folder + name;
    return folder + "\\" + name;
}

std::string extendedLengthPath(const std::string& path) {
    if (hasDrive(path) && path.size() >= 3 && path[2] == '\\') return "\\\\?\\" + path;
    if (path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '?' && path[2] != '.')
        return "\\\\?\\UNC\\" + path.substr(2);
    return path;
}

std::string fileNamePart(const std::string& path) {
    const auto cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string fileExtension(const std::string& path) {
    const std::string name = fileNamePart(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string exeFolder(const std::string& exeFileName) {
    const auto cut = exeFileName.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : exeFileName.substr(0, cut + 1);
}

std::string pathRoot(const std::string& path) {
    if (hasDrive(path)) return path.substr(0, 2) + "\\";
    if (isUnc(path)) {
        const std::vector<std::string> parts = splitPath(path);
        if (parts.size() < 2) return {};
        return "\\\\" + parts[0] + "\\" + parts[1] + "\\";
    }
    return {};
}

std::vector<std::string> partsBelowRoot(const std::string& path) { return belowRoot(path); }

std::vector<std::string> folderSteps(const std::string& text, const std::string& currentDirectory) {
    std::vector<std::string> steps;
    std::string rest = text;
    if (hasDrive(text)) {
        rest = text.substr(2);
        if (!rest.empty() && isSeparator(rest[0]))
            steps.push_back(text.substr(0, 2) + "\\");
        else
            steps.push_back(text.substr(0, 2));
    } else if (isUnc(text)) {
        const std::string root = pathRoot(text);
        if (root.empty()) return {withBackslashes(text)};
        steps.push_back(root);
        const std::vector<std::string> parts = belowRoot(text);
        steps.insert(steps.end(), parts.begin(), parts.end());
        return steps;
    } else if (!text.empty() && isSeparator(text[0])) {
        const std::string root = pathRoot(currentDirectory);
        steps.push_back(root.empty() ? std::string("\\") : root);
    }
    const std::vector<std::string> parts = splitPath(rest);
    steps.insert(steps.end(), parts.begin(), parts.end());
    return steps;
}

}  // namespace platform
