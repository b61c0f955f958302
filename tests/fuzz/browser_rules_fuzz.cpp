// libFuzzer target: arbitrary texts through the picture browser's text rules
// (masks, joining and taking apart paths, the steps to a folder, the folder
// list, the size text). The input is cut at newlines: the first part is a
// path or folder text, the second a current directory, the rest sub-folder
// names. Each rule is checked against properties that any correct answer has;
// a broken one, a crash or a sanitizer report is a finding.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pictures/core/picture_files.h"
#include "pictures/core/size_text.h"
#include "platform/core/ascii_text.h"
#include "platform/core/paths.h"
#include "ui/core/file_lists.h"

namespace {

using ui::FolderLine;
using ui::FolderLineKind;
using Strings = std::vector<std::string>;

[[noreturn]] void finding() { __builtin_trap(); }

void check(bool condition) {
    if (!condition) finding();
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool hasDrive(const std::string& s) {
    return s.size() >= 2 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')) && s[1] == ':';
}

// The non-empty parts between separators.
Strings parts(const std::string& s) {
    Strings out;
    std::string part;
    for (char c : s + "\\") {
        if (isSeparator(c)) {
            if (!part.empty()) out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return out;
}

// The parts of a path, a drive ("C:") counting as one part of its own.
Strings pathParts(const std::string& s) {
    if (!hasDrive(s)) return parts(s);
    Strings out{s.substr(0, 2)};
    for (const std::string& p : parts(s.substr(2))) out.push_back(p);
    return out;
}

void checkMask(const std::string& mask) {
    std::string joined, expected;
    for (const std::string& p : ui::maskPatterns(mask)) {
        check(!p.empty() && p.find(';') == std::string::npos);
        joined += p;
    }
    for (char c : mask)
        if (c != ';') expected += c;
    check(joined == expected);
}

void checkNames(const std::string& path) {
    const std::string name = platform::fileNamePart(path);
    check(endsWith(path, name) && name.find_first_of("\\/:") == std::string::npos);
    check(name.size() == path.size() || std::strchr("\\/:", path[path.size() - name.size() - 1]) != nullptr);

    const std::string ext = platform::fileExtension(path);
    check(endsWith(name, ext));
    if (ext.empty())
        check(name.find('.') == std::string::npos);
    else
        check(ext[0] == '.' && ext.find('.', 1) == std::string::npos);

    const pictures::PictureKind kind = pictures::previewKind(path);
    const std::string lower = platform::lowerAscii(ext);
    check(lower.size() == ext.size());
    check((kind == pictures::PictureKind::Bitmap) == (lower == ".bmp"));
    check((kind == pictures::PictureKind::Jpeg) == (lower == ".jpg" || lower == ".jpeg"));
    check(pictures::wallpaperCopiesFile(path) == (kind == pictures::PictureKind::Bitmap));
    check(pictures::unknownExtensionMessage(path) ==
          "Unknown picture file extension (." + (ext.empty() ? ext : ext.substr(1)) + ")");

    const std::string folder = platform::exeFolder(path);
    check(startsWith(path, folder));
    check(folder.empty() || folder.back() == '\\' || folder.back() == ':');
    check(path.find_first_of("\\:", folder.size()) == std::string::npos);
}

void checkJoin(const std::string& folder, const std::string& name) {
    const std::string joined = platform::joinPath(folder, name);
    if (name.empty()) return check(joined.empty());
    check(startsWith(joined, folder) && endsWith(joined, name));
    check(joined.size() <= folder.size() + 1 + name.size());
    // Exactly one separator between a folder and its entry.
    if (!folder.empty()) {
        const std::string between = joined.substr(folder.size(), joined.size() - folder.size() - name.size());
        check(isSeparator(folder.back()) ? between.empty() : between == "\\");
    }
    if (name.find_first_of("\\/:") == std::string::npos) check(platform::fileNamePart(joined) == name);
}

void checkRoot(const std::string& path) {
    const std::string root = platform::pathRoot(path);
    if (root.empty()) return;
    check(root.back() == '\\');
    if (hasDrive(path)) return check(root == path.substr(0, 2) + "\\");
    // "\\server\share\": two parts, each without separators, that the path starts with.
    const Strings rootParts = parts(root);
    check(startsWith(root, "\\\\") && rootParts.size() == 2);
    const Strings pathPartsList = parts(path);
    check(pathPartsList.size() >= 2 && pathPartsList[0] == rootParts[0] && pathPartsList[1] == rootParts[1]);
}

void checkSteps(const std::string& text, const std::string& current) {
    const Strings steps = platform::folderSteps(text, current);
    // Every step after the first is one folder name.
    for (std::size_t i = 1; i < steps.size(); ++i)
        check(!steps[i].empty() && steps[i].find_first_of("\\/") == std::string::npos);
    // Together they name what the text names: its own parts, after the root
    // of the current directory for a text that starts at a root.
    Strings expected;
    if (!hasDrive(text) && !text.empty() && isSeparator(text[0]) && !(text.size() >= 2 && isSeparator(text[1])))
        expected = pathParts(platform::pathRoot(current));
    for (const std::string& p : pathParts(text)) expected.push_back(p);
    Strings got = steps.empty() ? Strings() : pathParts(steps[0]);
    for (std::size_t i = 1; i < steps.size(); ++i) got.push_back(steps[i]);
    check(got == expected);
}

void checkLines(const std::string& folder, const Strings& subfolders) {
    const std::vector<FolderLine> lines = ui::folderLines(folder, subfolders);
    const std::string root = platform::pathRoot(folder);
    if (root.empty()) return check(lines.empty());
    // The folders below the root: after the drive, or after server and share.
    Strings down = parts(hasDrive(folder) ? folder.substr(2) : folder);
    if (!hasDrive(folder)) down.erase(down.begin(), down.begin() + 2);
    check(lines.size() == 1 + down.size() + subfolders.size());
    check(lines[0].path == root && lines[0].level == 0);
    std::size_t current = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FolderLine& line = lines[i];
        if (i <= down.size()) {
            check(line.level == static_cast<int>(i));
            check(line.kind == (i == down.size() ? FolderLineKind::Current : FolderLineKind::Open));
            if (i > 0) check(line.text == down[i - 1] && line.path == platform::joinPath(lines[i - 1].path, line.text));
            current = i;
        } else {
            check(line.level == static_cast<int>(down.size()) + 1 && line.kind == FolderLineKind::Closed);
            check(line.text == subfolders[i - down.size() - 1]);
            check(line.path == platform::joinPath(lines[current].path, line.text));
        }
    }
}

// The size text read back gives the size in kilobytes to 15 digits.
void checkSize(std::uint64_t bytes) {
    const std::string text = pictures::formatSizeKb(bytes, ",");
    check(!text.empty() && text.find('.') == std::string::npos);
    std::string plain = text;
    const auto comma = plain.find(',');
    if (comma != std::string::npos) {
        plain[comma] = '.';
        check(plain.find(',') == std::string::npos && plain.back() != '0');
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    check(error == std::errc() && end == plain.data() + plain.size());
    const double kb = static_cast<double>(bytes) / 1000.0;
    check(std::fabs(value - kb) <= kb * 1e-14);
    if (bytes % 1000 == 0 && kb < 1e15) check(comma == std::string::npos);
    check(pictures::sizePanelText(bytes, ",") == " Размер (Kb):  " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Strings fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            fields.emplace_back();
        else
            fields.back() += static_cast<char>(data[i]);
    }
    const std::string& text = fields[0];
    const std::string current = fields.size() > 1 ? fields[1] : std::string();
    const Strings subfolders(fields.size() > 2 ? fields.begin() + 2 : fields.end(), fields.end());

    checkMask(text);
    checkNames(text);
    checkJoin(text, current);
    checkJoin(current, text);
    checkRoot(text);
    checkSteps(text, current);
    checkLines(text, subfolders);

    std::uint64_t bytes = 0;
    std::memcpy(&bytes, data, std::min<std::size_t>(size, sizeof bytes));
    checkSize(bytes);
    if (!text.empty()) {
        const ui::DriveKind kind = ui::driveKindFromType(static_cast<unsigned char>(text[0]) % 8);
        const std::string line = ui::driveLineText(text[0], kind, current, current);
        check(line.size() >= 2 && line[0] == platform::lowerAscii(text.substr(0, 1))[0] && line[1] == ':');
    }
    return 0;
}
