// The shuffled deck of "Случайная картинка": every picture once a round, no
// repeat across a round's seam, pictures that come and go, and the deck kept
// between runs.
#include "pictures/core/deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Keys = std::vector<std::uint64_t>;

Keys keysOf(int first, int count) {
    Keys keys;
    for (int i = first; i < first + count; ++i) keys.push_back(pictures::deckKey("C:\\P\\" + std::to_string(i) + ".jpg"));
    return keys;
}

// Seeds as a counter gives them: every run of a test the same.
auto counter(std::uint64_t start = 1) {
    return [n = start]() mutable { return n++ * 7919; };
}

TEST(Deck, EveryPictureOnceARoundAndNoRepeatAcrossTheSeam) {
    struct Case {
        int pictures;
        std::size_t monitors;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {3, 1}, {10, 1}, {10, 2}, {9, 2}, {7, 3}, {2, 3}};
    for (const Case& c : cases) {
        const Keys keys = keysOf(0, c.pictures);
        pictures::Deck deck(1, counter());
        std::vector<std::size_t> shown;  // in the order dealt
        std::vector<std::size_t> previous;
        for (int change = 0; change < 6 * c.pictures; ++change) {
            const std::vector<std::size_t> hand = deck.deal(keys, c.monitors);
            ASSERT_EQ(hand.size(), std::min<std::size_t>(c.monitors, keys.size()));
            EXPECT_EQ(std::set<std::size_t>(hand.begin(), hand.end()).size(), hand.size()) << "a picture twice in one change";
            if (c.pictures > static_cast<int>(2 * c.monitors)) {
                for (std::size_t i : hand)
                    EXPECT_EQ(std::count(previous.begin(), previous.end(), i), 0)
                        << c.pictures << "/" << c.monitors << ": shown in two changes in a row";
            }
            previous = hand;
            shown.insert(shown.end(), hand.begin(), hand.end());
        }
        // Where the monitors divide the collection evenly, each run of as
        // many deals as pictures is one whole round.
        if (c.pictures % c.monitors == 0)
            for (std::size_t start = 0; start + c.pictures <= shown.size(); start += c.pictures) {
                const std::set<std::size_t> round(shown.begin() + start, shown.begin() + start + c.pictures);
                EXPECT_EQ(round.size(), static_cast<std::size_t>(c.pictures)) << c.pictures << "/" << c.monitors;
            }
        // Whatever the monitors, no picture comes a third time before every
        // other has come once.
        for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_GE(std::count(shown.begin(), shown.end(), i), 5);
    }
}

TEST(Deck, RoundsAreShuffledDifferently) {
    const Keys keys = keysOf(0, 20);
    pictures::Deck deck(1, counter());
    std::vector<std::size_t> first, second;
    for (int i = 0; i < 20; ++i) first.push_back(deck.deal(keys).at(0));
    for (int i = 0; i < 20; ++i) second.push_back(deck.deal(keys).at(0));
    EXPECT_NE(first, second);
    std::vector<std::size_t> inOrder(20);
    for (std::size_t i = 0; i < 20; ++i) inOrder[i] = i;
    EXPECT_NE(first, inOrder);
}

TEST(Deck, AddedPicturesJoinTheRoundAndRemovedOnesDropOut) {
    Keys keys = keysOf(0, 10);
    pictures::Deck deck(1, counter());
    std::set<std::uint64_t> shown;
    for (int i = 0; i < 4; ++i) shown.insert(keys[deck.deal(keys).at(0)]);
    // Two pictures not shown yet go, three new ones come.
    std::vector<std::uint64_t> gone;
    for (std::uint64_t k : keys)
        if (!shown.count(k) && gone.size() < 2) gone.push_back(k);
    keys.erase(std::remove_if(keys.begin(), keys.end(), [&](std::uint64_t k) { return std::count(gone.begin(), gone.end(), k); }),
               keys.end());
    const Keys added = keysOf(100, 3);
    keys.insert(keys.begin() + 3, added.begin(), added.end());
    // The rest of the round: the four not shown that stayed and the three new ones.
    std::set<std::uint64_t> rest;
    for (int i = 0; i < 7; ++i) rest.insert(keys[deck.deal(keys).at(0)]);
    EXPECT_EQ(rest.size(), 7u);
    for (std::uint64_t k : added) EXPECT_TRUE(rest.count(k));
    for (std::uint64_t k : rest) EXPECT_FALSE(shown.count(k) || std::count(gone.begin(), gone.end(), k));
    EXPECT_EQ(deck.dealtThisRound(), 11u);
    // Then a new round, of the collection as it now is.
    std::set<std::uint64_t> next;
    for (int i = 0; i < 11; ++i) next.insert(keys[deck.deal(keys).at(0)]);
    EXPECT_EQ(next, std::set<std::uint64_t>(keys.begin(), keys.end()));
}

TEST(Deck, SkippedPicturesAreNeverDealt) {
    const Keys keys = keysOf(0, 6);
    pictures::Deck deck(1, counter());
    auto skip = [](std::size_t i) { return i == 1 || i == 4; };
    std::multiset<std::size_t> shown;
    for (int i = 0; i < 12; ++i)
        for (std::size_t k : deck.deal(keys, 1, skip)) shown.insert(k);
    EXPECT_EQ(shown.count(1) + shown.count(4), 0u);
    for (std::size_t k : {0, 2, 3, 5}) EXPECT_EQ(shown.count(k), 3u);
    // Nothing left to deal: an empty hand, not a skipped picture.
    EXPECT_TRUE(deck.deal(keys, 1, [](std::size_t) { return true; }).empty());
    EXPECT_TRUE(deck.deal({}, 2).empty());
}

TEST(Deck, EachPlaceTakesAPictureThatFitsItWhileTheRoundHasOne) {
    // Even entries are landscape, odd ones portrait; two monitors, one of each.
    const Keys keys = keysOf(0, 10);
    pictures::Deck deck(1, counter());
    const auto fits = [](std::size_t entry, std::size_t place) { return entry % 2 == place; };
    std::set<std::size_t> round;
    for (int change = 0; change < 5; ++change) {
        const std::vector<std::size_t> hand = deck.deal(keys, 2, nullptr, fits);
        ASSERT_EQ(hand.size(), 2u);
        EXPECT_EQ(hand[0] % 2, 0u);
        EXPECT_EQ(hand[1] % 2, 1u);
        round.insert(hand.begin(), hand.end());
    }
    EXPECT_EQ(round.size(), keys.size()) << "every picture once a round, fitting or not";

    // Where nothing fits a place, it takes the next picture all the same.
    const std::vector<std::size_t> hand = deck.deal(keys, 3, nullptr, [](std::size_t, std::size_t) { return false; });
    EXPECT_EQ(std::set<std::size_t>(hand.begin(), hand.end()).size(), 3u);
}

std::uint64_t deckOwnerFor(const char* folder) { return pictures::deckOwnerKey(folder, false); }

TEST(Deck, ARestartMidRoundGoesOnWithTheSameRound) {
    const Keys keys = keysOf(0, 10);
    pictures::Deck before(deckOwnerFor("C:\\P"), counter());
    std::set<std::size_t> shown;
    for (int i = 0; i < 4; ++i) shown.insert(before.deal(keys).at(0));
    const std::vector<std::uint8_t> kept = before.save();
    EXPECT_LT(kept.size(), 256u) << "the kept deck holds keys, not paths";

    pictures::Deck after(deckOwnerFor("C:\\P"), counter(500));
    ASSERT_TRUE(after.restore(kept));
    std::size_t shownLast = 0;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(shown.insert(shownLast = after.deal(keys).at(0)).second);
    EXPECT_EQ(shown.size(), 10u);
    // A restart right on the seam: the next round does not begin with the
    // picture shown last, whatever its new seed would put first.
    for (std::uint64_t seed = 1000; seed < 1100; ++seed) {
        pictures::Deck atSeam(deckOwnerFor("C:\\P"), counter(seed));
        ASSERT_TRUE(atSeam.restore(after.save()));
        EXPECT_NE(atSeam.deal(keys).at(0), shownLast) << seed;
    }
}

TEST(Deck, ADamagedOrForeignDeckIsNotTaken) {
    const Keys keys = keysOf(0, 8);
    pictures::Deck kept(deckOwnerFor("C:\\P"), counter());
    for (int i = 0; i < 3; ++i) kept.deal(keys);
    const std::vector<std::uint8_t> good = kept.save();

    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back(std::vector<std::uint8_t>(good.begin(), good.end() - 1));   // cut short
    bad.push_back(good);
    bad.back()[20] ^= 1;                                                     // a bit flipped
    bad.push_back(good);
    bad.back().push_back(0);                                                 // something after it
    bad.push_back(std::vector<std::uint8_t>{'[', 'O', 'p', 't', 'i', 'o', 'n', ']'});  // another file
    bad.push_back(good);
    for (int i = 16; i < 24; ++i) bad.back()[i] = 0xff;                      // a count far too big
    for (std::size_t b = 0; b < bad.size(); ++b) {
        pictures::Deck deck(deckOwnerFor("C:\\P"), counter(50));
        deck.deal(keys);
        EXPECT_FALSE(deck.restore(bad[b])) << "case " << b;
        EXPECT_EQ(deck.dealtThisRound(), 1u) << "case " << b;
    }
    // A deck of another folder, or of the same folder with its sub-folders.
    pictures::Deck other(deckOwnerFor("C:\\Q"), counter());
    EXPECT_FALSE(other.restore(good));
    pictures::Deck tree(pictures::deckOwnerKey("C:\\P", true), counter());
    EXPECT_FALSE(tree.restore(good));
    pictures::Deck same(pictures::deckOwnerKey("c:\\p\\", false), counter());
    EXPECT_TRUE(same.restore(good));
    EXPECT_EQ(same.dealtThisRound(), 3u);
}

}  // namespace
