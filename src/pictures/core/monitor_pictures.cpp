#include "monitor_pictures.h"

#include "bmp_layout.h"
#include "exif.h"
#include "header_size.h"
#include "jpeg_convert.h"
#include "picture_files.h"
#include "rotation.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

namespace pictures {

Orientation orientationOf(long width, long height) {
    return height > width ? Orientation::Portrait : Orientation::Landscape;
}

Orientation pictureOrientation(const std::string& path, const std::uint8_t* head, std::size_t size) {
    using detail::get16;
    using detail::get32;
    if (wallpaperCopiesFile(path)) {
        if (size < 26 || head[0] != 'B' || head[1] != 'M') return Orientation::Unknown;
        if (get32(head + 14) == detail::kCoreHeaderSize) return orientationOf(get16(head + 18), get16(head + 20));
        const long width = static_cast<std::int32_t>(get32(head + 18));
        const long height = std::labs(static_cast<std::int32_t>(get32(head + 22)));  // negative: rows top-down
        return width > 0 && height > 0 ? orientationOf(width, height) : Orientation::Unknown;
    }
    if (previewKind(path) == PictureKind::System) {
        const std::optional<HeaderSize> stored = systemPictureSize(head, size);
        if (!stored) return Orientation::Unknown;
        // Turned as it is seen, as for a JPEG.
        const bool turned = swapsSides(stored->orientation);
        return orientationOf(static_cast<long>(turned ? stored->height : stored->width),
                             static_cast<long>(turned ? stored->width : stored->height));
    }
    try {
        const JpegInfo info = readJpegInfo(head, size);
        // A photo stored on its side is shown turned: as it is seen.
        const bool turned = swapsSides(info.orientation);
        return orientationOf(static_cast<long>(turned ? info.height : info.width),
                             static_cast<long>(turned ? info.width : info.height));
    } catch (const std::exception&) {
        return Orientation::Unknown;  // not a JPEG, or its frame header lies further in
    }
}

namespace {

class Chooser {
public:
    Chooser(int count, int current, const std::vector<Orientation>& monitors,
            const std::function<Orientation(int)>& orientationOfEntry)
        : count_(count),
          start_(current >= 0 && current < count ? current : -1),
          monitors_(monitors),
          orientationOfEntry_(orientationOfEntry),
          known_(static_cast<std::size_t>(count)) {}

    MonitorChoice sequential() {
        MonitorChoice choice{std::vector<int>(monitors_.size(), -1), -1};
        int lastTaken = start_;
        std::optional<int> stop;
        std::size_t served = 0;
        for (int step = 1; step <= count_ && served < monitors_.size(); ++step) {
            const int entry = after(start_, step);
            const Orientation o = orientation(entry);
            if (o == Orientation::Unknown) continue;
            const auto wanting = std::find_if(monitors_.begin(), monitors_.end(), [&](Orientation m) { return m == o; });
            if (wanting == monitors_.end()) continue;  // no monitor of its kind: never wanted
            bool taken = false;
            for (std::size_t m = 0; m < monitors_.size() && !taken; ++m) {
                if (choice.entries[m] < 0 && monitors_[m] == o) {
                    choice.entries[m] = entry;
                    lastTaken = entry;
                    ++served;
                    taken = true;
                }
            }
            if (!taken && !stop) stop = lastTaken;  // passed over: the next change starts here
        }
        if (served < monitors_.size()) {
            // The whole list has been looked at.
            if (!holdsEveryOrientation()) return plainSequential();
            // Fewer pictures of an orientation than monitors of it: they come again.
            for (std::size_t m = 0; m < monitors_.size(); ++m) {
                if (choice.entries[m] >= 0) continue;
                for (int step = 1; step <= count_; ++step) {
                    const int entry = after(lastTaken, step);
                    if (orientation(entry) == monitors_[m]) {
                        choice.entries[m] = lastTaken = entry;
                        break;
                    }
                }
            }
        }
        choice.selection = stop ? *stop : lastTaken;
        return choice;
    }

    MonitorChoice random(std::uint32_t seed) {
        IndexDraws draws(seed);
        MonitorChoice choice{std::vector<int>(monitors_.size(), -1), -1};
        std::vector<bool> taken(static_cast<std::size_t>(count_), false);
        for (std::size_t m = 0; m < monitors_.size(); ++m) {
            std::vector<int> pool = entriesWhere([&](int e) { return !taken[e]; });
            int pick = -1;
            while (pick < 0 && !pool.empty()) {
                const int k = draws.next(static_cast<int>(pool.size()));
                if (orientation(pool[k]) == monitors_[m]) {
                    pick = pool[k];
                } else {
                    pool[k] = pool.back();
                    pool.pop_back();
                }
            }
            if (pick < 0) {
                // Every entry has been looked at by now.
                if (!holdsEveryOrientation()) return plainRandom(draws);
                const std::vector<int> same = entriesWhere([&](int e) { return orientation(e) == monitors_[m]; });
                pick = same[draws.next(static_cast<int>(same.size()))];
            }
            choice.entries[m] = pick;
            taken[pick] = true;
        }
        choice.selection = choice.entries.back();
        return choice;
    }

private:
    int after(int entry, int step) const { return (entry + step) % count_; }

    Orientation orientation(int entry) {
        std::optional<Orientation>& known = known_[static_cast<std::size_t>(entry)];
        if (!known) known = orientationOfEntry_(entry);
        return *known;
    }

    // Whether the list holds a picture of every monitor's orientation.
    bool holdsEveryOrientation() {
        for (Orientation m : monitors_)
            if (entriesWhere([&](int e) { return orientation(e) == m; }).empty()) return false;
        return true;
    }

    template <typename Test>
    std::vector<int> entriesWhere(Test test) {
        std::vector<int> found;
        for (int e = 0; e < count_; ++e)
            if (test(e)) found.push_back(e);
        return found;
    }

    MonitorChoice plainSequential() const {
        MonitorChoice choice;
        for (std::size_t m = 0; m < monitors_.size(); ++m)
            choice.entries.push_back(after(start_, static_cast<int>(m) + 1));
        choice.selection = choice.entries.back();
        return choice;
    }

    MonitorChoice plainRandom(IndexDraws& draws) const {
        MonitorChoice choice;
        std::vector<int> pool;
        for (std::size_t m = 0; m < monitors_.size(); ++m) {
            if (pool.empty()) {
                for (int e = 0; e < count_; ++e) pool.push_back(e);
            }
            const int k = draws.next(static_cast<int>(pool.size()));
            choice.entries.push_back(pool[k]);
            pool.erase(pool.begin() + k);
        }
        choice.selection = choice.entries.back();
        return choice;
    }

    int count_;
    int start_;
    const std::vector<Orientation>& monitors_;
    const std::function<Orientation(int)>& orientationOfEntry_;
    std::vector<std::optional<Orientation>> known_;
};

}  // namespace

MonitorChoice choosePictures(int count, int current, bool random, std::uint32_t seed,
                             const std::vector<Orientation>& monitors,
                             const std::function<Orientation(int)>& orientationOfEntry) {
    if (count <= 0 || monitors.empty()) return {};
    Chooser chooser(count, current, monitors, orientationOfEntry);
    return random ? chooser.random(seed) : chooser.sequential();
}

}  // namespace pictures
