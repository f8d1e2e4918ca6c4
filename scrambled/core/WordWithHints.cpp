/*
 * Measures word entries in units, either UTF-16 code units or whole words, and finds the one that
 * fits a wanted count. UnitCount is the shared measure, so ShortestUnitCount and ChooseEntry agree
 * as long as both get the same mixWholeSentences. ChooseEntry takes the first match, so the order
 * left by ShuffleWords decides between entries of equal count.
 */
#include "scrambled/core/WordWithHints.h"

#include <algorithm>
#include <utility>

namespace ScrambledWordGame {

namespace {

// Bytes of the UTF-8 sequence led by this byte; a stray continuation byte counts alone.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::vector<std::string> SplitCharacters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        // Cut to the bytes that remain, so a sequence broken off at the end of the text still
        // yields a piece.
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        out.push_back(utf8.substr(i, len));
        i += len;
    }
    return out;
}

int Utf16Length(const std::string& utf8) {
    int units = 0;
    // A four-byte sequence lies beyond U+FFFF and takes a surrogate pair in UTF-16, hence 2.
    for (const std::string& ch : SplitCharacters(utf8)) units += ch.size() == 4 ? 2 : 1;
    return units;
}

int WordsInSentence(const std::string& word, bool mixWholeSentences) {
    if (!mixWholeSentences || word.find(' ') == std::string::npos) return 1;
    // Counts spaces, not words, so a doubled space would add one: "a big dog" gives 3.
    return 1 + static_cast<int>(std::count(word.begin(), word.end(), ' '));
}

int UnitCount(const std::string& word, bool mixWholeSentences) {
    if (mixWholeSentences && word.find(' ') != std::string::npos) return WordsInSentence(word, true);
    return Utf16Length(word);
}

void ShuffleWords(std::vector<WordWithHints>& words, RandomSource& random) {
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        int other = random.Range(i, count);
        if (other != i) std::swap(words[static_cast<size_t>(i)], words[static_cast<size_t>(other)]);
    }
}

int ShortestUnitCount(const std::vector<WordWithHints>& words, bool mixWholeSentences) {
    int shortest = 10000;
    for (const WordWithHints& entry : words)
        if (!entry.word.empty()) shortest = std::min(shortest, UnitCount(entry.word, mixWholeSentences));
    return shortest;
}

std::optional<ChosenEntry> ChooseEntry(const std::vector<WordWithHints>& words, int lettersCount,
                                       bool mixWholeSentences) {
    // In whole-word mode "big dog" and "at" both count 2; wordsInSentence, 2 against 1, tells the
    // caller which kind was found.
    for (size_t i = 0; i < words.size(); ++i)
        if (UnitCount(words[i].word, mixWholeSentences) == lettersCount)
            return ChosenEntry{i, WordsInSentence(words[i].word, mixWholeSentences)};
    return std::nullopt;
}

}  // namespace ScrambledWordGame
