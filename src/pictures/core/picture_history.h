// What was put on the desktop, and in which order: the last pictures (one
// path, or one per monitor where each monitor got its own), with a place in
// them that steps back and forward as a browser's history does.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pictures {

class PictureHistory {
public:
    // The paths of one change: the first monitor's first.
    using Entry = std::vector<std::string>;
    // Whether a file is still there; a gone picture is passed over.
    using Exists = std::function<bool(const std::string& path)>;

    static constexpr std::size_t kLimit = 50;

    // A change just made: everything after the place (pictures stepped back
    // over) is dropped, the entry becomes the newest and the place; the
    // oldest go beyond kLimit. An empty entry is not recorded.
    void record(Entry entry);

    // The nearest entry before (back) or after (forward) the place whose
    // pictures are all there; it becomes the place. Null when there is none,
    // and the place stays.
    const Entry* back(const Exists& exists);
    const Entry* forward(const Exists& exists);
    // Whether back() or forward() would find an entry.
    bool canGoBack(const Exists& exists) const;
    bool canGoForward(const Exists& exists) const;

    // The entry at the place: what is on the desktop now; null when empty.
    const Entry* current() const;
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t place() const { return place_; }
    bool empty() const { return entries_.empty(); }

    // As stored: "count", "place" and the entries "1" .. "count", each the
    // entry's paths joined by '|' (a character no Windows path holds).
    std::vector<std::pair<std::string, std::string>> toEntries() const;
    // Read back from what text(key) gives for those keys ("" when missing);
    // anything unreadable is left out.
    static PictureHistory fromText(const std::function<std::string(const std::string& key)>& text);

private:
    // The index of the nearest usable entry from the place in the step's direction; -1 when none.
    long find(long step, const Exists& exists) const;

    std::vector<Entry> entries_;
    std::size_t place_ = 0;
};

}  // namespace pictures
