// Turns the readable level source (levels.txt) into the game's catalogue
// assets/scrambled/levels.json, giving every level its countdown from the size of
// what it asks. --check compares instead of writing, so CI notices a catalogue
// that no longer matches its source.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "scrambled/core/LevelContent.h"

using namespace ScrambledWordGame;

namespace {

// Spaces inside the text stay: "  ab c " gives "ab c". The carriage return is in the set so that
// files with Windows line ends read the same. Blank text returns early, because substr throws when
// begin is npos.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// Empty fields between bars are kept, so "buku||buku.png" gives three parts with an empty second
// one. Nothing is added after a closing bar, so "buku|" gives one part.
std::vector<std::string> SplitBars(const std::string& line) {
    std::vector<std::string> parts;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, '|');) parts.push_back(Trim(part));
    return parts;
}

// Tense but fair: a few seconds to read the tiles, then time per tile to place it, a
// little less as the levels go on. Word tiles take longer to read than letters.
float CountdownFor(const LevelContent& level) {
    // The time follows the number of tiles to place, which depends on whether whole sentences are
    // mixed or single letters.
    int units = ShortestUnitCount(level.words, level.mixWholeSentences);
    // The first entry decides for the whole level, and a level marked for sentences whose first
    // entry has no space is timed as letters. front() needs at least one entry, which Parse makes
    // sure of before calling.
    bool sentences = level.mixWholeSentences && level.words.front().word.find(' ') != std::string::npos;
    // Five letter tiles on level 20 give 6 + 4 * 5 = 26, less 20 / 10 = 2, so 24 seconds. The
    // division is whole, so levels 1 to 9 lose nothing.
    int seconds = sentences ? 8 + 7 * units : 6 + 4 * units;
    return static_cast<float>(seconds - level.level / 10);
}

// Reads line by line: a "level" line opens a level, and each entry line after it goes to that
// level until the next one opens. The first error stops the reading with a message for the user,
// and the catalogue may then be half filled, so use it only when this returns true.
bool Parse(const std::string& source, LevelCatalogue& catalogue, std::string& error) {
    std::istringstream in(source);
    // Points into the catalogue and is set again at each level line, before any entry is added.
    LevelContent* current = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        std::string where = "levels.txt:" + std::to_string(lineNumber) + ": ";
        if (line.rfind("level ", 0) == 0) {
            std::istringstream words(line.substr(6));
            LevelContent level;
            if (!(words >> level.level)) {
                error = where + "no level number";
                return false;
            }
            // Options may come in any order, and of "start" and "button" the last one given wins.
            // An unknown option is an error, so a misspelling can't pass unnoticed.
            for (std::string option; words >> option;) {
                if (option == "start") level.showHintAtStart = true;
                else if (option == "button") level.showHintAtStart = false;
                else if (option == "sentences") level.mixWholeSentences = true;
                else {
                    error = where + "unknown option " + option;
                    return false;
                }
            }
            // A hint shown at the start costs nothing.
            level.hintBonusLoss = level.showHintAtStart ? 1.f : 0.5f;
            // A number used twice keeps the later block: the assignment replaces the earlier level
            // together with its words.
            current = &catalogue.levels[level.level];
            *current = std::move(level);
            continue;
        }
        if (!current) {
            error = where + "an entry before the first level";
            return false;
        }
        std::vector<std::string> parts = SplitBars(line);
        WordWithHints entry;
        entry.word = parts.at(0);
        if (parts.size() > 1) entry.textHint = parts[1];
        // An empty third field leaves imageHint unset, so a level can tell having no picture from
        // having one.
        if (parts.size() > 2 && !parts[2].empty()) entry.imageHint = parts[2];
        current->words.push_back(std::move(entry));
    }
    // Times are set only after the whole source is read, since they depend on all of a level's
    // entries. The empty check must stay ahead of CountdownFor.
    for (auto& [number, level] : catalogue.levels) {
        if (level.words.empty()) {
            error = "level " + std::to_string(number) + " has no entries";
            return false;
        }
        level.time = CountdownFor(level);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sourcePath = SWG_SOURCE_DIR "/tools/scrambled/levels.txt";
    std::string outPath = SWG_SOURCE_DIR "/assets/scrambled/levels.json";
    bool check = false;
    // An option that needs a value but stands last falls through to the usage message. Wrong usage
    // exits with 2, other failures with 1.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") check = true;
        else if (arg == "--source" && i + 1 < argc) sourcePath = argv[++i];
        else if (arg == "--out" && i + 1 < argc) outPath = argv[++i];
        else {
            std::cerr << "usage: sw_make_levels [--check] [--source levels.txt] [--out levels.json]\n";
            return 2;
        }
    }
    std::ifstream sourceFile(sourcePath);
    if (!sourceFile) {
        std::cerr << "error: cannot read " << sourcePath << '\n';
        return 1;
    }
    std::stringstream source;
    source << sourceFile.rdbuf();
    LevelCatalogue catalogue;
    std::string error;
    if (!Parse(source.str(), catalogue, error)) {
        std::cerr << "error: " << error << '\n';
        return 1;
    }
    // Made before the two ways part, so --check compares exactly the text that a normal run would
    // write.
    std::string text = WriteLevelCatalogue(catalogue);
    if (check) {
        // A catalogue that can't be opened reads as empty text and is reported as not matching.
        std::ifstream current(outPath);
        std::stringstream existing;
        existing << current.rdbuf();
        if (existing.str() != text) {
            std::cerr << outPath << " does not match " << sourcePath << "; run sw_make_levels\n";
            return 1;
        }
        std::cout << outPath << " is up to date (" << catalogue.levels.size() << " levels)\n";
        return 0;
    }
    // Opening empties the old file, so it happens only after the source has parsed; an error in
    // the source leaves the existing catalogue as it was.
    std::ofstream out(outPath, std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "error: cannot write " << outPath << '\n';
        return 1;
    }
    std::cout << "wrote " << catalogue.levels.size() << " levels to " << outPath << '\n';
    return 0;
}
