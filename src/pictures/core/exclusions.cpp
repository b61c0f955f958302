/*
 * Exclusions keeps excluded paths in the order they were added, in paths_, and a folded form of
 * each in a set for lookup. add() turns away a path whose folded form is already present, so the
 * first spelling of a path is the one that is stored.
 */
#include "pictures/core/exclusions.h"

namespace pictures {
namespace {

// Only A-Z are lowered, and every other byte is unchanged: "C:/Pics/A.jpg" becomes
// "c:\pics\a.jpg".
std::string folded(const std::string& path) {
    std::string key = path;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '/') c = '\\';
    }
    return key;
}

}  // namespace

Exclusions::Exclusions(const std::vector<std::string>& stored) {
    // Empty stored lines are skipped.
    for (const std::string& path : stored)
        if (!path.empty()) add(path);
}

bool Exclusions::contains(const std::string& path) const { return folded_.count(folded(path)) != 0; }

bool Exclusions::add(const std::string& path) {
    // A path that folds to one already held is refused, and paths_ keeps its first spelling.
    if (!folded_.insert(folded(path)).second) return false;
    paths_.push_back(path);
    return true;
}

void Exclusions::clear() {
    paths_.clear();
    folded_.clear();
}

std::string Exclusions::restoreCaption() const {
    return "Вернуть скрытые картинки (" + std::to_string(paths_.size()) + ")";
}

}  // namespace pictures
