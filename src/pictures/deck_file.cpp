/*
 * Keeps a Deck between runs as its saved bytes in a file beside the executable, read and written
 * through the platform services.
 */
#include "pictures/deck_file.h"

#include "platform/process.h"
#include "platform/replacing_file.h"
#include "platform/services.h"

#include <cstdint>
#include <vector>

namespace pictures {

std::string deckFilePath() { return platform::exePath() + kDeckFileName; }

bool loadDeck(Deck& deck, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    // restore() runs only once the whole file has been read, so a failed read never touches the
    // deck.
    return platform::services().readFile(path, bytes) && deck.restore(bytes);
}

bool saveDeck(const Deck& deck, const std::string& path) {
    const std::vector<std::uint8_t> bytes = deck.save();
    platform::ReplacingFile file(platform::services(), path);
    // Each step runs only if the one before it succeeded, and commit() comes last.
    return file.create() && file.writeAt(0, bytes.data(), bytes.size()) && file.finish() && file.commit();
}

}  // namespace pictures
