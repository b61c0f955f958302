#include "app/core/tree_hint.h"

namespace app {
namespace {

// Characters of UTF-8 text: bytes that do not continue a character.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first count characters of UTF-8 text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
    }
    return text;
}

}  // namespace

std::string picturesCountText(std::size_t count) {
    // Groups of three digits apart, as Russian writes them (a no-break space).
    const std::string plain = std::to_string(count);
    std::string digits;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain.size() > 4 && i > 0 && (plain.size() - i) % 3 == 0) digits += "\xC2\xA0";
        digits += plain[i];
    }
    const std::size_t tens = count % 100, ones = count % 10;
    const char* word = "картинок";
    if (tens < 11 || tens > 14) {
        if (ones == 1) word = "картинка";
        else if (ones >= 2 && ones <= 4) word = "картинки";
    }
    return digits + " " + word;
}

std::string treeHint(const std::string& base, bool reading, std::size_t found, std::size_t limit) {
    const std::string state = " — " + (reading ? std::string("читаю вложенные папки") : picturesCountText(found));
    const std::size_t stateLength = characters(state);
    if (characters(base) + stateLength <= limit || stateLength + 1 > limit) return base + state;
    return firstCharacters(base, limit - stateLength - 1) + "…" + state;
}

}  // namespace app
