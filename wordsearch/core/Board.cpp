/*
 * Converts words between UTF-8, as they are listed, and UTF-16, as the grid stores them, one unit
 * to a cell. For well-formed text LetterCount must give the same number as the length of ToUtf16,
 * because word lengths decide which cells a placement covers.
 */
#include "wordsearch/core/Board.h"

#include <algorithm>

namespace WordSearch {

// Counted anew on each call. An empty word gives 0, so EndPosition would then be the cell one step
// before the start.
int WordPlacement::Length() const { return LetterCount(word); }

std::string RemoveSpaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough: in UTF-8 no part of a longer sequence equals a space. Tabs and
    // other blanks stay.
    for (char character : text)
        if (character != ' ') out += character;
    return out;
}

std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(text.begin(), text.end());
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        std::size_t extra = 0;
        if (lead < 0x80) code = lead;
        else if ((lead & 0xE0) == 0xC0) code = lead & 0x1F, extra = 1;
        else if ((lead & 0xF0) == 0xE0) code = lead & 0x0F, extra = 2;
        else if ((lead & 0xF8) == 0xF0) code = lead & 0x07, extra = 3;
        else code = 0xFFFD;
        ++i;
        for (std::size_t k = 0; k < extra; ++k, ++i) {
            // The byte that breaks a sequence is not consumed and is read next as a lead byte: C3
            // 41 gives U+FFFD, then A.
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) { code = 0xFFFD; break; }
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // Split into a surrogate pair: U+1F389 leaves F389, whose upper bits give D83C and
            // lower ten DF89.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code > 0xFFFF ? 0xFFFD : code);
        }
    }
    return out;
}

std::string ToUtf8(char16_t character) {
    std::string out;
    const auto code = static_cast<unsigned>(character);
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // Two bytes hold 11 bits: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // a lone surrogate is written as is; grids hold single cells, never pairs
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string ToUtf8(const std::u16string& text) {
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        return std::string(text.begin(), text.end());
    std::string out;
    out.reserve(text.size());
    for (char16_t character : text) out += ToUtf8(character);
    return out;
}

int LetterCount(const std::string& text) {
    // UTF-16 units, as the grid stores them: a four-byte sequence takes two
    int count = 0;
    for (char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        // Continuation bytes are skipped, so a two-byte é counts once; the lead byte of a
        // four-byte emoji passes both tests and counts twice.
        if ((byte & 0xC0) != 0x80) ++count;
        if ((byte & 0xF8) == 0xF0) ++count;
    }
    return count;
}

}  // namespace WordSearch
