#include "pictures/core/passed_over.h"

#include <exception>

namespace pictures {

bool PassedOver::add(const std::string& path, const std::string& reason) {
    if (!seen_.insert(path).second) return false;
    untold_.emplace_back(path, reason);
    return true;
}

std::string PassedOver::untoldMessage() {
    if (untold_.empty()) return {};
    constexpr std::size_t kNamed = 10;
    std::string text = untold_.size() == 1 ? "Картинка пропущена, её не удалось показать:"
                                           : "Картинки пропущены, их не удалось показать:";
    for (std::size_t i = 0; i < untold_.size() && i < kNamed; ++i)
        text += "\n" + untold_[i].first + " (" + untold_[i].second + ")";
    if (untold_.size() > kNamed) text += "\nи ещё " + std::to_string(untold_.size() - kNamed);
    untold_.clear();
    return text;
}

int changePassingOver(std::size_t tries, const std::function<int()>& next, const std::function<void(int)>& apply,
                      const std::function<std::string(int)>& pathOf, PassedOver& passed,
                      const std::function<bool(int)>& pictureAtFault) {
    for (std::size_t attempt = 0; attempt < tries; ++attempt) {
        const int candidate = next();
        if (candidate < 0) return -1;
        try {
            apply(candidate);
            return candidate;
        } catch (const std::exception& e) {
            if (pictureAtFault && !pictureAtFault(candidate)) throw;
            passed.add(pathOf(candidate), e.what());
        }
    }
    return -1;
}

}  // namespace pictures
