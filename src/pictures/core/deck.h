// The random order of "Случайная картинка" as a shuffled deck: every picture
// once, in random order, before any comes again; then a new shuffle that does
// not start with what was shown last. Pictures are known by a key made of
// their path, so the deck holds no paths: a picture added since joins the
// rest of the round, one removed drops out, and the deck kept between runs is
// a seed and the keys dealt.
//
// Each round's order is the pictures sorted by a hash of the round's seed and
// their key; a deal takes the first picture of that order not dealt yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace pictures {

// A picture's key: a 64-bit hash of its full path, letter case of A-Z ignored.
std::uint64_t deckKey(const std::string& path);

// What the deck belongs to: the folder, and whether its sub-folders count.
std::uint64_t deckOwnerKey(const std::string& folder, bool subfolders);

class Deck {
public:
    // newSeed gives the seed of each new round.
    Deck(std::uint64_t owner, std::function<std::uint64_t()> newSeed);

    // Deals count distinct pictures of the collection whose keys are given
    // (fewer when it holds fewer; none when it is empty), as indices into
    // keys, in the order dealt. skip, when given, leaves entries out as if
    // they were not there. A round that runs out within a deal goes on in a
    // new round, which starts with none of the pictures of the last deal
    // and of this one where the collection has others. fits, when given,
    // says whether entry i suits place k of the deal (a monitor's
    // orientation): each place takes the first picture of the round's order
    // that suits it, or the first at all where none does.
    std::vector<std::size_t> deal(const std::vector<std::uint64_t>& keys, std::size_t count = 1,
                                  const std::function<bool(std::size_t)>& skip = nullptr,
                                  const std::function<bool(std::size_t, std::size_t)>& fits = nullptr);

    // The deck as the file beside the program keeps it.
    std::vector<std::uint8_t> save() const;
    // Takes a kept deck back. False, leaving this deck as it is, when the
    // bytes are not a whole deck (damaged, cut short, another program's) or
    // belong to another owner.
    bool restore(const std::vector<std::uint8_t>& bytes);

    std::uint64_t owner() const { return owner_; }
    std::size_t dealtThisRound() const { return dealt_.size(); }

private:
    std::size_t pick(const std::vector<std::uint64_t>& keys, const std::function<bool(std::size_t)>& skip,
                     const std::unordered_set<std::uint64_t>& hand, const std::unordered_set<std::uint64_t>& avoid) const;
    // As pick, the first in the round's order that fits place.
    std::size_t pickFitting(const std::vector<std::uint64_t>& keys, const std::function<bool(std::size_t)>& skip,
                            const std::unordered_set<std::uint64_t>& hand,
                            const std::unordered_set<std::uint64_t>& avoid,
                            const std::function<bool(std::size_t, std::size_t)>& fits, std::size_t place) const;
    void newRound();

    std::uint64_t owner_;
    std::function<std::uint64_t()> newSeed_;
    std::uint64_t seed_;
    std::unordered_set<std::uint64_t> dealt_;   // this round
    std::vector<std::uint64_t> lastDeal_;       // kept from a new round's start
};

// The file the deck is kept in, beside the program.
inline constexpr const char* kDeckFileName = "Murvane.deck";

}  // namespace pictures
