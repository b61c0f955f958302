// The shuffled deck kept between runs in "Murvane.deck" beside the program.
#pragma once

#include "pictures/core/deck.h"

#include <string>

namespace pictures {

// platform::exePath() + "Murvane.deck".
std::string deckFilePath();

// Takes the kept deck back when the file is there, whole, and the deck's
// owner's; otherwise the deck stays as it is, a new one, and nothing is said.
bool loadDeck(Deck& deck, const std::string& path = deckFilePath());

// Replaces the file whole, through a temporary file beside it. False when it
// could not be written: the old file then stays as it was, and the next
// start simply shuffles anew where it does not fit.
bool saveDeck(const Deck& deck, const std::string& path = deckFilePath());

}  // namespace pictures
