/*
 * Turns level content into a list of readable findings and leaves the content unchanged.
 * ValidateCatalogue starts from the problems the reader stored, runs ValidateLevel on the levels
 * from 1 to levelCount that exist, then adds the checks that need the whole catalogue.
 * ValidateLevel checks the settings and passes each entry to CheckEntry, which appends to the same
 * list. The dictionary comes in as a callback, so the checks do not depend on where its words come
 * from.
 */
#include "scrambled/core/ContentValidator.h"

#include <algorithm>
#include <sstream>

namespace ScrambledWordGame {

namespace {

// Tests byte by byte, so a digit, a hyphen or any byte of an accented UTF-8 letter fails the word,
// and so does an empty string.
bool UpperLatin(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// An emoji glyph: at least one code point from the symbol and pictograph blocks.
bool LooksLikeEmoji(const std::string& glyph) {
    if (glyph.empty()) return false;
    unsigned char lead = static_cast<unsigned char>(glyph[0]);
    return lead >= 0xE2;  // U+2000 and above
}

// The shortest count is worked out once per level by ValidateLevel. If it is 4, an entry of 5
// units is reported as never asked. One entry can add several findings.
void CheckEntry(const LevelContent& level, size_t index, int shortest, const WordCheck& inDictionary,
                std::vector<std::string>& findings) {
    const WordWithHints& entry = level.words[index];
    std::string where = "level " + std::to_string(level.level) + " entry " + std::to_string(index + 1) + " \"" +
                        entry.word + "\": ";
    auto fault = [&](const std::string& what) { findings.push_back(where + what); };
    // Has to come first and return, because front() and back() below are undefined on an empty
    // string.
    if (entry.word.empty()) {
        fault("empty word");
        return;
    }
    if (entry.word.front() == ' ' || entry.word.back() == ' ') fault("leading or trailing space");
    if (entry.word.find("  ") != std::string::npos)
        fault(level.mixWholeSentences ? "two spaces in a row make an empty tile that never matches"
                                      : "two spaces in a row");
    int units = UnitCount(entry.word, level.mixWholeSentences);
    if (units < 2) fault("a single tile cannot be swapped, so the word can never be solved");
    if (units != shortest)
        fault("has " + std::to_string(units) + " units but the level asks its shortest entries (" +
              std::to_string(shortest) + "), so it is never asked");
    // Extraction skips runs of spaces, so each word of a sentence is checked by itself and no
    // empty part appears. "BUKU" is looked up as "buku", while "Buku" gets the capitals finding
    // and is not looked up.
    std::istringstream parts(entry.word);
    for (std::string part; parts >> part;) {
        if (!UpperLatin(part)) fault("\"" + part + "\" is not written in capitals A-Z");
        else if (!inDictionary(Lower(part))) fault("\"" + Lower(part) + "\" is not in the Indonesian dictionary");
    }
    // A plain list has no place for hints, so its entries are excused. One entry with hints among
    // bare words clears plainWords, and the bare words are then reported here.
    if (!level.plainWords && entry.textHint.empty()) fault("no text hint");
    if (entry.imageHint && !LooksLikeEmoji(*entry.imageHint)) fault("picture hint is not an emoji");
}

}  // namespace

std::vector<std::string> ValidateLevel(const LevelContent& level, const WordCheck& inDictionary) {
    std::vector<std::string> findings;
    std::string where = "level " + std::to_string(level.level) + ": ";
    if (level.words.empty()) findings.push_back(where + "empty word list: nothing to ask");
    // The negated comparison also reports NaN, which a test for time <= 0 would let through.
    if (!(level.time > 0)) findings.push_back(where + "time must be more than 0 seconds");
    if (!(level.bonusPerLevel > 0)) findings.push_back(where + "bonusPerLevel must be more than 0");
    if (!(level.hintBonusLoss >= 0 && level.hintBonusLoss <= 1)) findings.push_back(where + "hintBonusLoss must be within 0..1");
    if (level.showHintAtStart && level.hintBonusLoss != 1)
        findings.push_back(where + "a hint shown at the start costs nothing: hintBonusLoss must be 1");
    int shortest = ShortestUnitCount(level.words, level.mixWholeSentences);
    for (size_t i = 0; i < level.words.size(); ++i) CheckEntry(level, i, shortest, inDictionary, findings);
    return findings;
}

std::vector<std::string> ValidateCatalogue(const LevelCatalogue& catalogue, const WordCheck& inDictionary,
                                           int levelCount) {
    std::vector<std::string> findings = catalogue.problems;
    size_t entries = 0, pictures = 0;
    // Each level found sets one of these two, so a catalogue without any level in range gets both
    // findings at the end.
    bool hintsAtStart = false, hintButton = false;
    for (int number = 1; number <= levelCount; ++number) {
        const LevelContent* level = catalogue.Find(number);
        if (!level) {
            findings.push_back("level " + std::to_string(number) + ": missing");
            continue;
        }
        for (std::string& finding : ValidateLevel(*level, inDictionary)) findings.push_back(std::move(finding));
        for (const WordWithHints& entry : level->words) {
            ++entries;
            pictures += entry.imageHint ? 1 : 0;
        }
        (level->showHintAtStart ? hintsAtStart : hintButton) = true;
    }
    // Levels outside 1..levelCount are reported by number only; their entries are neither checked
    // nor counted in the picture share.
    for (const auto& [number, level] : catalogue.levels)
        if (number < 1 || number > levelCount) findings.push_back("level " + std::to_string(number) + ": no such scene");
    // Doubling avoids a rounded division: 3 pictures of 7 entries give 6 < 7 and a finding, 4 of 8
    // pass, and no entries at all pass too.
    if (pictures * 2 < entries)
        findings.push_back("catalogue: only " + std::to_string(pictures) + " of " + std::to_string(entries) +
                           " entries carry a picture hint; at least half should");
    if (!hintsAtStart) findings.push_back("catalogue: no level shows its hints at the start");
    if (!hintButton) findings.push_back("catalogue: no level offers the hint button");
    return findings;
}

// The first line is dropped unread. "makan/AB" gives "makan"; without a slash, find returns npos
// and substr keeps the whole line.
std::vector<std::string> HunspellWords(const std::string& dicText) {
    std::vector<std::string> words;
    std::istringstream in(dicText);
    std::string line;
    std::getline(in, line);  // entry count
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string word = line.substr(0, line.find('/'));
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

}  // namespace ScrambledWordGame
