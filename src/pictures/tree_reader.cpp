/*
 * Reads the pictures of a folder tree, either at once on the caller's thread or on one background
 * thread at a time. SystemFolders adapts the platform services' folder listing and sorts names by
 * the user's collation with letter case ignored, and readPictureTree is driven by it.
 * TreeReader::read cancels and joins any earlier thread before it starts a new one. That thread
 * stores an uncancelled reading in last_ under the mutex, then hands it to done. wait joins the
 * thread and returns last_.
 */
#include "pictures/tree_reader.h"

#include "platform/services.h"
#include "platform/text.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace pictures {

bool SystemFolders::readFolder(const std::string& path, FolderIdentity& identity, std::vector<FolderEntry>& entries) {
    platform::FolderId id;
    std::vector<platform::FolderItem> items;
    if (!platform::services().readFolder(path, id, items)) return false;
    identity = {id.volume, id.index, id.known};
    entries.clear();
    entries.reserve(items.size());
    for (platform::FolderItem& item : items)
        entries.push_back({std::move(item.name), std::move(item.shortName), item.attributes});
    return true;
}

void SystemFolders::sortNames(std::vector<std::string>& names) {
    // Each name widened once, then sorted as a sorted list box sorts.
    std::vector<std::pair<std::wstring, std::string>> wide;
    wide.reserve(names.size());
    // Each pair keeps the widened sort key beside the original name, which is moved in here and
    // moved back after sorting.
    for (std::string& name : names) wide.emplace_back(platform::widen(name), std::move(name));
    // The stable sort keeps names that compare equal, such as ones that differ only by case, in
    // the order they came in.
    std::stable_sort(wide.begin(), wide.end(), [](const auto& a, const auto& b) {
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.first.c_str(), static_cast<int>(a.first.size()),
                              b.first.c_str(), static_cast<int>(b.first.size())) == CSTR_LESS_THAN;
    });
    // wide has exactly names.size() entries, so index i lines up in both vectors.
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(wide[i].second);
}

TreeReading readTreeNow(const std::string& root, const TreeBounds& bounds) {
    SystemFolders folders;
    return readPictureTree(folders, root, bounds);
}

TreeReader::TreeReader(std::function<void(Reading)> done, TreeBounds bounds)
    : done_(std::move(done)), bounds_(bounds) {}

TreeReader::~TreeReader() { cancel(); }

void TreeReader::stop() {
    if (thread_.joinable()) thread_.join();
}

void TreeReader::read(const std::string& root) {
    // Joining first matters: assigning to thread_ while it still holds a joinable thread would
    // call std::terminate.
    cancel();
    // The flag is cleared only after the old thread has been joined, so that thread cannot see it
    // cleared.
    cancel_ = false;
    thread_ = std::thread([this, root] {
        SystemFolders folders;
        auto reading = std::make_shared<TreeReading>(readPictureTree(folders, root, bounds_, &cancel_));
        // A cancelled reading is dropped, so last_ keeps the previous uncancelled one.
        if (reading->cancelled) return;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // The mutex is needed because wait reads last_ from another thread.
            last_ = reading;
        }
        try {
            if (done_) done_(reading);
        } catch (...) {
            // Nothing may end the program from this thread; done only passes the reading on.
        }
    });
}

void TreeReader::cancel() {
    cancel_ = true;
    stop();
}

TreeReader::Reading TreeReader::wait() {
    stop();
    const std::lock_guard<std::mutex> lock(mutex_);
    return last_;
}

}  // namespace pictures
