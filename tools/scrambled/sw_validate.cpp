// Checks the shipped scrambled-word catalogue: every level 1..50 present and
// solvable, every word in the Indonesian dictionary, hints as the levels need them.
// Prints each finding and fails when there is any.
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_set>

#include "scrambled/core/ContentValidator.h"
#include "scrambled/core/LevelNaming.h"

using namespace ScrambledWordGame;

namespace {

// nullopt means the file couldn't be opened, which callers can tell apart from a file that is
// empty.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogPath = SWG_SOURCE_DIR "/assets/scrambled/levels.json";
    std::string dictionaryPath = "/usr/share/hunspell/id_ID.dic";
    // An option without its value ends in the usage message and exit code 2; unreadable files and
    // findings exit with 1, so a script can tell them apart.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--levels" && i + 1 < argc) catalogPath = argv[++i];
        else if (arg == "--dic" && i + 1 < argc) dictionaryPath = argv[++i];
        else {
            std::cerr << "usage: sw_validate [--levels levels.json] [--dic id_ID.dic]\n";
            return 2;
        }
    }
    auto dictionaryText = ReadText(dictionaryPath);
    if (!dictionaryText) {
        std::cerr << "error: cannot read " << dictionaryPath << " (is hunspell-id installed?)\n";
        return 1;
    }
    std::unordered_set<std::string> dictionary;
    // The list returned by HunspellWords lives until the loop ends, so its strings can be moved
    // into the set instead of copied.
    for (std::string& word : HunspellWords(*dictionaryText)) dictionary.insert(std::move(word));
    auto catalogText = ReadText(catalogPath);
    if (!catalogText) {
        std::cerr << "error: cannot read " << catalogPath << '\n';
        return 1;
    }
    LevelCatalogue catalogue = ReadLevelCatalogue(*catalogText);
    // The validator gets the dictionary as a yes-or-no question, so it doesn't depend on how the
    // words are stored. The lookup is exact: a word must match a dictionary entry letter for
    // letter.
    auto findings = ValidateCatalogue(
        catalogue, [&](const std::string& word) { return dictionary.count(word) > 0; }, kLevelCount);
    // Prints every finding before failing, so one run shows all that has to be corrected.
    for (const std::string& finding : findings) std::cerr << catalogPath << ": " << finding << '\n';
    if (!findings.empty()) return 1;
    std::cout << catalogPath << ": " << catalogue.levels.size() << " levels, all valid\n";
    return 0;
}
