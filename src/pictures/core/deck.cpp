#include "pictures/core/deck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace pictures {
namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

std::uint64_t fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

std::uint64_t foldedHash(const std::string& text) {
    std::uint64_t hash = kFnvOffset;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '/') c = '\\';
        hash = fnv(hash, &c, 1);
    }
    return hash;
}

// SplitMix64's finaliser: the place of a key in a round's order.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The kept deck: a mark, the owner, the seed, the keys of the last deal, the
// keys dealt this round, and a check sum of all that; numbers little-endian.
constexpr char kMagic[8] = {'M', 'v', 'D', 'e', 'c', 'k', '1', '\0'};

void put(std::vector<std::uint8_t>& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool take(std::uint64_t& value) {
        if (bytes_.size() - at_ < 8) return false;
        value = 0;
        for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
        at_ += 8;
        return true;
    }
    bool takeList(std::vector<std::uint64_t>& values) {
        std::uint64_t count = 0;
        if (!take(count) || count > (bytes_.size() - at_) / 8) return false;
        values.resize(static_cast<std::size_t>(count));
        for (std::uint64_t& v : values) take(v);
        return true;
    }
    std::size_t at() const { return at_; }
    void skip(std::size_t n) { at_ += n; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::uint64_t deckKey(const std::string& path) { return foldedHash(path); }

std::uint64_t deckOwnerKey(const std::string& folder, bool subfolders) {
    std::string text = folder;
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    return mix(foldedHash(text) ^ (subfolders ? 1u : 0u));
}

Deck::Deck(std::uint64_t owner, std::function<std::uint64_t()> newSeed)
    : owner_(owner), newSeed_(std::move(newSeed)), seed_(newSeed_()) {}

void Deck::newRound() {
    seed_ = newSeed_();
    dealt_.clear();
}

std::size_t Deck::pick(const std::vector<std::uint64_t>& keys, const std::function<bool(std::size_t)>& skip,
                       const std::unordered_set<std::uint64_t>& hand,
                       const std::unordered_set<std::uint64_t>& avoid) const {
    std::size_t best = keys.size();
    std::uint64_t bestPlace = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t key = keys[i];
        if (dealt_.count(key) || hand.count(key) || avoid.count(key) || (skip && skip(i))) continue;
        const std::uint64_t place = mix(seed_ ^ key);
        if (best == keys.size() || place < bestPlace || (place == bestPlace && key < keys[best])) {
            best = i;
            bestPlace = place;
        }
    }
    return best;
}

std::size_t Deck::pickFitting(const std::vector<std::uint64_t>& keys, const std::function<bool(std::size_t)>& skip,
                              const std::unordered_set<std::uint64_t>& hand,
                              const std::unordered_set<std::uint64_t>& avoid,
                              const std::function<bool(std::size_t, std::size_t)>& fits, std::size_t place) const {
    if (!fits) return pick(keys, skip, hand, avoid);
    // The candidates in the round's order, looked at one by one until one fits.
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t key = keys[i];
        if (dealt_.count(key) || hand.count(key) || avoid.count(key) || (skip && skip(i))) continue;
        order.emplace_back(mix(seed_ ^ key), i);
    }
    std::sort(order.begin(), order.end(), [&keys](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : keys[a.second] < keys[b.second];
    });
    for (const auto& candidate : order)
        if (fits(candidate.second, place)) return candidate.second;
    return order.empty() ? keys.size() : order.front().second;
}

std::vector<std::size_t> Deck::deal(const std::vector<std::uint64_t>& keys, std::size_t count,
                                    const std::function<bool(std::size_t)>& skip,
                                    const std::function<bool(std::size_t, std::size_t)>& fits) {
    std::vector<std::size_t> dealtNow;
    std::unordered_set<std::uint64_t> hand;
    const std::unordered_set<std::uint64_t> none;
    // Once a new round begins within this change, the pictures of the last
    // change are kept out of the rest of it where there is anything else.
    std::unordered_set<std::uint64_t> avoid;
    bool newRoundBegun = false;
    while (dealtNow.size() < count) {
        const std::size_t place = dealtNow.size();
        std::size_t chosen = pickFitting(keys, skip, hand, avoid, fits, place);
        if (chosen == keys.size() && !avoid.empty()) chosen = pickFitting(keys, skip, hand, none, fits, place);
        if (chosen == keys.size() && !newRoundBegun) {
            // The round is over: a new shuffle, which does not begin with what
            // was shown last where there is anything else to show.
            newRound();
            newRoundBegun = true;
            // What this change shows already counts as dealt in the new round,
            // so it does not come again at the next change.
            dealt_.insert(hand.begin(), hand.end());
            avoid.insert(lastDeal_.begin(), lastDeal_.end());
            chosen = pickFitting(keys, skip, hand, avoid, fits, place);
            if (chosen == keys.size()) chosen = pickFitting(keys, skip, hand, none, fits, place);
        }
        if (chosen == keys.size()) break;  // nothing left to deal at all
        dealtNow.push_back(chosen);
        hand.insert(keys[chosen]);
        dealt_.insert(keys[chosen]);
    }
    if (!dealtNow.empty()) {
        lastDeal_.clear();
        for (std::size_t i : dealtNow) lastDeal_.push_back(keys[i]);
    }
    // Pictures that have gone are forgotten, so the kept deck stays as small
    // as the collection.
    if (dealt_.size() > keys.size()) {
        const std::unordered_set<std::uint64_t> present(keys.begin(), keys.end());
        for (auto it = dealt_.begin(); it != dealt_.end();) it = present.count(*it) ? std::next(it) : dealt_.erase(it);
    }
    return dealtNow;
}

std::vector<std::uint8_t> Deck::save() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    put(out, owner_);
    put(out, seed_);
    put(out, lastDeal_.size());
    for (std::uint64_t key : lastDeal_) put(out, key);
    put(out, dealt_.size());
    for (std::uint64_t key : dealt_) put(out, key);
    put(out, fnv(kFnvOffset, out.data(), out.size()));
    return out;
}

bool Deck::restore(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    Reader in(bytes);
    in.skip(sizeof kMagic);
    std::uint64_t owner = 0, seed = 0, sum = 0;
    std::vector<std::uint64_t> last, dealt;
    if (!in.take(owner) || !in.take(seed) || !in.takeList(last) || !in.takeList(dealt)) return false;
    const std::size_t summed = in.at();
    if (!in.take(sum) || in.at() != bytes.size() || sum != fnv(kFnvOffset, bytes.data(), summed)) return false;
    if (owner != owner_) return false;
    seed_ = seed;
    lastDeal_ = std::move(last);
    dealt_ = std::unordered_set<std::uint64_t>(dealt.begin(), dealt.end());
    return true;
}

}  // namespace pictures
