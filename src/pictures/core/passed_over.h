// A change nobody asked for at that moment (the timer, the change at start, a
// command from a scheduled task) passes over a picture it cannot show to the
// next one, at most once round the whole collection. What was passed over is
// remembered for the session, so that it is not tried again, and named once,
// in one message, never in a box per picture.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace pictures {

class PassedOver {
public:
    bool contains(const std::string& path) const { return seen_.count(path) != 0; }
    // Remembers a picture that could not be shown and why. False when it was
    // remembered already.
    bool add(const std::string& path, const std::string& reason);
    std::size_t size() const { return seen_.size(); }

    // One message naming every picture passed over since the last message
    // (at most ten of them, then how many more); empty when there is none.
    // Each is named only once in the session.
    std::string untoldMessage();

private:
    std::unordered_set<std::string> seen_;
    std::vector<std::pair<std::string, std::string>> untold_;
};

// The unattended change: asks next() for a picture (an index; -1 when there
// is none left) and apply() to show it, at most tries times. apply() raises
// for a picture it cannot show: that picture is added to passed with the
// error's text, and the next one is tried. Gives the index shown, or -1 when
// none could be shown in tries. next() is expected to leave out the pictures
// passed already holds. pictureAtFault, when given, tells whether a failure
// was the picture's own (it cannot be read); where it was not (the bitmap
// could not be written: the disk is full, say), the failure is raised again
// and nothing is passed over.
int changePassingOver(std::size_t tries, const std::function<int()>& next, const std::function<void(int)>& apply,
                      const std::function<std::string(int)>& pathOf, PassedOver& passed,
                      const std::function<bool(int)>& pictureAtFault = nullptr);

}  // namespace pictures
