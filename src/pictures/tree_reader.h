// The pictures of a whole tree of folders, read from the disk on a thread of
// their own so that the window never waits for them.
#pragma once

#include "pictures/core/picture_tree.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pictures {

// The folders as the system lists them (platform services' readFolder),
// names in the order of the picture list and the folder list: the user's
// collation, letter case ignored.
class SystemFolders : public FolderSource {
public:
    bool readFolder(const std::string& path, FolderIdentity& identity, std::vector<FolderEntry>& entries) override;
    void sortNames(std::vector<std::string>& names) override;
};

// Reads the tree under root now, on the calling thread.
TreeReading readTreeNow(const std::string& root, const TreeBounds& bounds = {});

// One reading at a time, on a thread of its own.
class TreeReader {
public:
    using Reading = std::shared_ptr<const TreeReading>;
    // done is called on the reading thread with each reading that ends
    // without being cancelled; it must not throw (it passes the reading on,
    // to a window by a posted message for instance).
    explicit TreeReader(std::function<void(Reading)> done, TreeBounds bounds = {});
    // Cancels a reading under way and waits for its thread.
    ~TreeReader();
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;

    // Starts reading root, after cancelling a reading under way.
    void read(const std::string& root);
    // Cancels the reading under way, if any, and waits for its thread.
    void cancel();
    // Waits for the reading under way; gives the last reading that ended
    // uncancelled (null when there is none). For a process with no window
    // that needs the tree before it can go on.
    Reading wait();

private:
    void stop();

    std::function<void(Reading)> done_;
    TreeBounds bounds_;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
    std::mutex mutex_;
    Reading last_;
};

}  // namespace pictures
