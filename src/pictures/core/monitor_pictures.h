// A picture for every monitor: which entries of the picture list go to which
// monitor, with portrait monitors served portrait pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pictures {

// Portrait: taller than wide. A square counts as landscape. Unknown: a picture
// whose size could not be read.
enum class Orientation { Landscape, Portrait, Unknown };

Orientation orientationOf(long width, long height);

// The orientation of a picture from the first bytes of its file (its header),
// read as the wallpaper reads the file: a ".bmp" by the bitmap header, the
// extensions the system's codecs decode by the format's own header
// (header_size.h), anything else as JPEG; a picture tagged to turn counts as
// it is seen. Unknown when the bytes give no size.
Orientation pictureOrientation(const std::string& path, const std::uint8_t* head, std::size_t size);

// How many bytes of a file pictureOrientation wants: enough for the JPEG
// segments that come before the frame header in nearly every file.
inline constexpr std::size_t kOrientationHeadBytes = 256 * 1024;

struct MonitorChoice {
    std::vector<int> entries;  // one entry of the list per monitor, in the monitors' order
    int selection = -1;        // where the list's selection goes
};

// Chooses the entries of a list of count pictures (count > 0) for monitors of
// the given orientations, reading a picture's orientation only when needed.
//
// Sequential (random false): from the entry after current, each entry in turn
// goes to the first monitor still without a picture that has its orientation.
// The selection moves to the last entry taken before the first one passed over
// because its orientation was served already, so the next change starts with
// that one and no picture is skipped for good. Random: each monitor gets a
// random entry of its orientation not taken yet; the selection is the last
// monitor's entry.
//
// Where the list holds no picture of a monitor's orientation (or only unknown
// ones), orientation plays no part: the list serves every monitor in turn (or
// at random) as it comes. Entries repeat only when the list is shorter than
// the number of monitors.
MonitorChoice choosePictures(int count, int current, bool random, std::uint32_t seed,
                             const std::vector<Orientation>& monitors,
                             const std::function<Orientation(int)>& orientationOfEntry);

}  // namespace pictures
