/*
 * Text-only work on Windows paths: separators, drive and UNC roots, joining, cutting and the steps
 * that lead to a folder. It also names the temporary file a replacement is written to first, and
 * recognises such names afterwards. temporaryPathFor builds these names, while isTemporaryNameOf
 * and isLeftoverName take names apart through temporaryBase. Every comparison runs on lower-cased
 * text, so the case of A to Z does not matter.
 */
#include "platform/core/paths.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "platform/core/ascii_text.h"

namespace platform {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Any ASCII letter followed by a colon counts, so "C:" alone has a drive.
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
    // Drops the server and share parts: "\\srv\sh\a" gives {"a"}, and "\\srv" gives nothing.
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
    // A folder that ends in "/" also takes the name without an added backslash.
    if (isSeparator(folder.back())) return folder + name;
    return folder + "\\" + name;
}

std::string extendedLengthPath(const std::string& path) {
    if (hasDrive(path) && path.size() >= 3 && path[2] == '\\') return "\\\\?\\" + path;
    // A third character of '?' or '.' means the path already starts "\\?" or "\\.", and it stays
    // as it is.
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
    // Example: "C:\d\a.tar.gz" gives ".gz", and ".profile" gives the whole name.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string exeFolder(const std::string& exeFileName) {
    // A slash does not count here, only a backslash or a colon.
    const auto cut = exeFileName.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : exeFileName.substr(0, cut + 1);
}

std::string pathRoot(const std::string& path) {
    if (hasDrive(path)) return path.substr(0, 2) + "\\";
    if (isUnc(path)) {
        const std::vector<std::string> parts = splitPath(path);
        // A server without a share has no root.
        if (parts.size() < 2) return {};
        return "\\\\" + parts[0] + "\\" + parts[1] + "\\";
    }
    return {};
}

// Same result as belowRoot: "C:a\b" gives {"a", "b"}, "\\srv\sh\a" gives {"a"}.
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
        // A UNC text without a share becomes one step, its slashes turned into backslashes.
        if (root.empty()) return {withBackslashes(text)};
        steps.push_back(root);
        const std::vector<std::string> parts = belowRoot(text);
        steps.insert(steps.end(), parts.begin(), parts.end());
        return steps;
    } else if (!text.empty() && isSeparator(text[0])) {
        const std::string root = pathRoot(currentDirectory);
        // Example: "\a" with the current directory "D:\x" gives "D:\", "a".
        steps.push_back(root.empty() ? std::string("\\") : root);
    }
    const std::vector<std::string> parts = splitPath(rest);
    steps.insert(steps.end(), parts.begin(), parts.end());
    return steps;
}

namespace {

constexpr char kTemporaryMark[] = ".murvane-";
constexpr char kTemporaryEnd[] = ".tmp";
constexpr std::size_t kUniqueDigits = 8;

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The part of a lower-case name before ".murvane-XXXXXXXX.tmp"; nothing when
// the name does not end so.
std::optional<std::string> temporaryBase(const std::string& lower) {
    // tail is 9 for the mark, 8 digits and 4 for ".tmp", 21 in all; sizeof counts the terminating
    // zero, hence the -1s.
    const std::size_t tail = sizeof kTemporaryMark - 1 + kUniqueDigits + sizeof kTemporaryEnd - 1;
    // At least one character must come before the mark, so a 21-character name is never a
    // temporary one.
    if (lower.size() <= tail) return std::nullopt;
    const std::size_t mark = lower.size() - tail;
    const std::size_t digits = mark + sizeof kTemporaryMark - 1;
    // Digits must be lower-case hex, which holds because callers pass lowered names.
    if (lower.compare(mark, sizeof kTemporaryMark - 1, kTemporaryMark) != 0 ||
        lower.compare(digits + kUniqueDigits, std::string::npos, kTemporaryEnd) != 0 ||
        !std::all_of(lower.begin() + static_cast<std::ptrdiff_t>(digits),
                     lower.begin() + static_cast<std::ptrdiff_t>(digits + kUniqueDigits), isHexDigit))
        return std::nullopt;
    return lower.substr(0, mark);
}

// "murvane.bmp", "murvane-<n>.bmp" (n a positive number) or "murvane.ini".
bool isOwnFileName(const std::string& lower) {
    if (lower == "murvane.bmp" || lower == "murvane.ini") return true;
    const std::string head = "murvane-", end = ".bmp";
    // The size check keeps the number at least one character long, so number[0] below exists.
    if (lower.size() <= head.size() + end.size() || lower.compare(0, head.size(), head) != 0 ||
        lower.compare(lower.size() - end.size(), end.size(), end) != 0)
        return false;
    const std::string number = lower.substr(head.size(), lower.size() - head.size() - end.size());
    // A leading zero is refused, so "murvane-0.bmp" and "murvane-07.bmp" are not the program's own
    // names.
    return number[0] != '0' && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string temporaryPathFor(const std::string& target, std::uint32_t unique) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(kUniqueDigits, '0');
    // Fills from the right, four bits per digit: unique 42 gives "0000002a", in the lower case
    // temporaryBase expects.
    for (std::size_t i = kUniqueDigits; i-- > 0; unique >>= 4) hex[i] = kDigits[unique & 0xF];
    return target + kTemporaryMark + hex + kTemporaryEnd;
}

bool isTemporaryNameOf(const std::string& name, const std::string& targetName) {
    // Example: "A.TXT.murvane-0000002A.tmp" matches the target "a.txt", since both sides are
    // lowered first.
    const std::optional<std::string> base = temporaryBase(lowerAscii(name));
    return base && *base == lowerAscii(targetName);
}

bool isLeftoverName(const std::string& name) {
    const std::string lower = lowerAscii(name);
    // Any temporary name counts here, whatever its target.
    if (temporaryBase(lower)) return true;
    const std::string end = kTemporaryEnd;
    // Otherwise the name must be one of the program's own names plus ".tmp": "murvane-3.bmp.tmp"
    // counts, "murvane-03.bmp.tmp" does not.
    return lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0 &&
           isOwnFileName(lower.substr(0, lower.size() - end.size()));
}

}  // namespace platform
