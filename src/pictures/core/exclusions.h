// "Больше не показывать эту картинку": the pictures taken out of the rotation
// for good. The files themselves are never touched; the list is kept in the
// settings file, section [Excluded], one path a line, and only while it holds
// any. Selecting such a picture by hand still shows and applies it.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace pictures {

inline constexpr const char* kExcludedSection = "Excluded";

class Exclusions {
public:
    // The lines of [Excluded] as stored; a path given twice counts once.
    explicit Exclusions(const std::vector<std::string>& stored = {});

    // Whether the path is excluded: letter case of A-Z and the kind of slash
    // do not matter.
    bool contains(const std::string& path) const;
    // False when it was excluded already.
    bool add(const std::string& path);
    void clear();

    std::size_t size() const { return paths_.size(); }
    bool empty() const { return paths_.empty(); }
    // The lines [Excluded] is written with, in the order the pictures were
    // excluded; none means the section goes.
    const std::vector<std::string>& paths() const { return paths_; }

    // The tray item that brings them back: "Вернуть скрытые картинки (N)".
    std::string restoreCaption() const;

private:
    std::vector<std::string> paths_;
    std::unordered_set<std::string> folded_;
};

}  // namespace pictures
