/*
 * Keeps a bounded list of desktop changes with a cursor, place_, that record, back and forward
 * move as a browser's history does. It also turns the list to and from key/value text for storage.
 * back, forward and the canGo checks share find, which skips entries whose files exists() reports
 * gone. toEntries writes one-based keys, and fromText reads them back, dropping empty entries and
 * repairing a count or place out of range.
 */
#include "pictures/core/picture_history.h"

#include <algorithm>
#include <cstdlib>

namespace pictures {
namespace {

constexpr char kSeparator = '|';

// A whole number of 1 to 4 digits, or -1.
long smallNumber(const std::string& text) {
    // Signs, spaces and more than four digits are refused, so strtol cannot overflow. "0050" gives
    // 50, while "" and "-1" give -1.
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

void PictureHistory::record(Entry entry) {
    if (entry.empty()) return;
    // Entries after the place are dropped. With A B C and the place at A (0), recording D leaves A
    // D with the place at 1.
    if (!entries_.empty()) entries_.erase(entries_.begin() + static_cast<long>(place_) + 1, entries_.end());
    entries_.push_back(std::move(entry));
    // Once the list holds kLimit + 1 entries, the oldest is erased so that the last 50 remain.
    if (entries_.size() > kLimit) entries_.erase(entries_.begin(), entries_.end() - static_cast<long>(kLimit));
    place_ = entries_.size() - 1;
}

long PictureHistory::find(long step, const Exists& exists) const {
    // The search starts one step from the place and stops at either end. With the place at 3 and
    // step -1 it checks 2, 1, then 0. An entry counts only if exists() holds for every one of its
    // paths.
    for (long i = static_cast<long>(place_) + step; i >= 0 && i < static_cast<long>(entries_.size()); i += step) {
        const Entry& entry = entries_[static_cast<std::size_t>(i)];
        if (std::all_of(entry.begin(), entry.end(), exists)) return i;
    }
    return -1;
}

const PictureHistory::Entry* PictureHistory::back(const Exists& exists) {
    const long at = find(-1, exists);
    if (at < 0) return nullptr;
    // The place moves only when an entry was found; on null it stays where it was.
    place_ = static_cast<std::size_t>(at);
    return &entries_[place_];
}

const PictureHistory::Entry* PictureHistory::forward(const Exists& exists) {
    const long at = find(+1, exists);
    if (at < 0) return nullptr;
    place_ = static_cast<std::size_t>(at);
    return &entries_[place_];
}

bool PictureHistory::canGoBack(const Exists& exists) const { return find(-1, exists) >= 0; }
bool PictureHistory::canGoForward(const Exists& exists) const { return find(+1, exists) >= 0; }

const PictureHistory::Entry* PictureHistory::current() const {
    return entries_.empty() ? nullptr : &entries_[place_];
}

std::vector<std::pair<std::string, std::string>> PictureHistory::toEntries() const {
    std::vector<std::pair<std::string, std::string>> keys;
    keys.emplace_back("count", std::to_string(entries_.size()));
    // The place is stored one-based, and 0 when the list is empty. fromText treats 0 as out of
    // range and falls back to the newest entry.
    keys.emplace_back("place", std::to_string(entries_.empty() ? 0 : place_ + 1));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::string joined;
        for (const std::string& path : entries_[i]) {
            if (!joined.empty()) joined += kSeparator;
            joined += path;
        }
        keys.emplace_back(std::to_string(i + 1), joined);
    }
    return keys;
}

PictureHistory PictureHistory::fromText(const std::function<std::string(const std::string& key)>& text) {
    PictureHistory history;
    // The count is capped at kLimit. An unreadable count gives -1, so no entry is read.
    const long count = std::min(smallNumber(text("count")), static_cast<long>(kLimit));
    long place = smallNumber(text("place"));
    for (long i = 1; i <= count; ++i) {
        Entry entry;
        const std::string joined = text(std::to_string(i));
        std::size_t from = 0;
        // Looping while from <= size handles the last segment. Empty segments are dropped, so
        // "a||b" yields "a" and "b", and a blank key yields an empty entry.
        while (from <= joined.size()) {
            std::size_t to = joined.find(kSeparator, from);
            if (to == std::string::npos) to = joined.size();
            if (to > from) entry.push_back(joined.substr(from, to - from));
            from = to + 1;
        }
        if (entry.empty()) {
            // Example: count 3 and place 3, with entry 2 empty. The place becomes 2, which is
            // still the third stored entry, now the second one kept.
            if (i <= place) --place;  // the place keeps pointing at its own entry
            continue;
        }
        history.entries_.push_back(std::move(entry));
    }
    if (history.entries_.empty()) return history;
    // An out-of-range place, including -1 or 0 from the text, falls back to the newest entry.
    history.place_ = place >= 1 && place <= static_cast<long>(history.entries_.size())
                         ? static_cast<std::size_t>(place - 1)
                         : history.entries_.size() - 1;
    return history;
}

}  // namespace pictures
