// Checks the shipped word-search content: the settings file, every category's word file and
// picture, and that every difficulty makes full boards of every category. Exit 1 on any problem,
// each printed with the file it is in.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "wordsearch/core/BoardCreator.h"
#include "wordsearch/core/WordSearchContent.h"

namespace fs = std::filesystem;
using namespace WordSearch;

namespace {

// Tests the word-search content both as data and in use. Settings that cannot be read or parsed
// end the run at once, since the rest depends on them; later findings are collected and printed
// together at the end. The limits on modes and difficulties come first, then each category has its
// picture and words checked and is played through ChooseWords and BoardCreator::Generate with the
// settings the game would get. One Random serves all these draws, so the order of categories and
// difficulties affects which boards are tried.
std::optional<std::string> ReadText(const fs::path& path) { return ReadTextFile(path.string()); }

// Compares the 8-byte PNG signature and wants at least one byte after it; the picture is not
// decoded. An unreadable file gives false.
bool IsPng(const fs::path& path) {
    const auto text = ReadText(path);
    return text && text->size() > 8 && text->compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path assets = WS_SOURCE_DIR "/assets/wordsearch";
    fs::path dictionaryPath = WS_SOURCE_DIR "/assets/wordconnect/words_id.txt";
    // Options come in pairs of name and value, hence the step of two; the bound keeps argv[i + 1]
    // in range.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--assets") assets = argv[i + 1];
        else if (arg == "--dictionary") dictionaryPath = argv[i + 1];
    }
    std::vector<std::string> problems;
    auto problem = [&](const std::string& where, const std::string& what) { problems.push_back(where + ": " + what); };

    const fs::path settingsPath = assets / "wordsearch.json";
    const auto settingsText = ReadText(settingsPath);
    if (!settingsText) {
        std::cerr << settingsPath.string() << ": cannot be read\n";
        return 1;
    }
    const auto read = ParseSettings(*settingsText);
    if (!read.settings) {
        std::cerr << settingsPath.string() << ": " << read.error << '\n';
        return 1;
    }
    // Refers into read, which therefore has to stay alive for the rest of main.
    const WordSearchSettings& settings = *read.settings;
    const std::string where = settingsPath.string();

    // Modes are recognised by their flags, not by their names, so renaming one does not matter
    // here.
    const bool hasPlain = std::any_of(settings.modeInfos.begin(), settings.modeInfos.end(),
                                      [](const ModeInfo& mode) { return !mode.isTimed && !mode.isSequential; });
    const bool hasSequential = std::any_of(settings.modeInfos.begin(), settings.modeInfos.end(),
                                           [](const ModeInfo& mode) { return mode.isSequential; });
    const bool hasTimed =
        std::any_of(settings.modeInfos.begin(), settings.modeInfos.end(), [](const ModeInfo& mode) { return mode.isTimed; });
    if (settings.modeInfos.size() != 3 || !hasPlain || !hasSequential || !hasTimed)
        problem(where, "needs three modes: plain, sequential and timed");
    if (settings.difficultyInfos.size() != 3) problem(where, "needs three difficulties");
    if (settings.randomCharacters.empty()) problem(where, "no filler letters");
    if (settings.numLevelStartBeforeAdShown < 1) problem(where, "the advert interval must be at least 1");
    for (const auto& filter : settings.filterWords)
        if (filter.empty() || ToLower(filter) != filter) problem(where, "filter word \"" + filter + "\" is not lower-case");
    // Starting from 0 lets the first difficulty pass; after that each shorter side must be
    // strictly larger, as in 8, 10, 12.
    int previousSide = 0;
    for (const auto& difficulty : settings.difficultyInfos) {
        const std::string at = where + " difficulty " + difficulty.difficultyName;
        // The shorter side decides, so that a word of the maximum length fits along a row as well
        // as a column. An 8x12 board counts as 8.
        const int side = std::min(difficulty.boardRowSize, difficulty.boardColumnSize);
        if (side < 8 || std::max(difficulty.boardRowSize, difficulty.boardColumnSize) > 12)
            problem(at, "boards run from 8x8 to 12x12");
        if (side <= previousSide) problem(at, "difficulties grow in board size");
        previousSide = side;
        if (difficulty.maxWordLength < 3 || difficulty.maxWordLength > side)
            problem(at, "maxWordLength must be 3 up to the board side");
        // The problem is only noted and the loop goes on, so the division below raises maxWords to
        // at least 1 to avoid dividing by zero.
        if (difficulty.maxWords < 1) problem(at, "maxWords must be positive");
        // tense but winnable: between 8 and 25 seconds a word before bonuses
        const float perWord = difficulty.timedModeStartTime / static_cast<float>(std::max(difficulty.maxWords, 1));
        // For example, 150 s for 9 words is about 16.7 s and passes, while 110 s for 4 words is
        // 27.5 s and is reported.
        if (perWord < 8 || perWord > 25) problem(at, "timed start gives " + std::to_string(perWord) + " s a word");
        if (difficulty.timedModeFoundBouns <= 0 || difficulty.timedModeFoundBouns > perWord)
            problem(at, "the found-word bonus must be positive and below the time a word");
    }

    // If the file cannot be read, the set stays empty and the word check below is skipped. That
    // leaves one problem line instead of one for each word.
    std::set<std::string> dictionary;
    if (auto text = ReadText(dictionaryPath)) {
        std::stringstream lines(*text);
        for (std::string line; std::getline(lines, line);) dictionary.insert(line);
    } else {
        problem(dictionaryPath.string(), "cannot be read");
    }

    int longest = 0;
    for (const auto& difficulty : settings.difficultyInfos) longest = std::max(longest, difficulty.maxWordLength);
    if (settings.categoryInfos.size() < 10) problem(where, "needs at least 10 categories");
    std::set<std::string> names;
    // The fixed seed starts the same random sequence on every run.
    Random random(2024);
    for (const auto& category : settings.categoryInfos) {
        const std::string at = (assets / category.wordsFile).string();
        // insert reports false in second when the name is already in the set.
        if (!names.insert(category.categoryName).second) problem(where, "category " + category.categoryName + " twice");
        if (!IsPng(assets / category.categoryIcon)) problem((assets / category.categoryIcon).string(), "not a PNG picture");
        const auto text = ReadText(assets / category.wordsFile);
        if (!text) {
            problem(at, "cannot be read");
            // Without a text there are no words to clean or place, so the board trials are skipped
            // too.
            continue;
        }
        std::vector<std::string> warnings;
        // The callback gathers what the cleaning step logs, whatever its level, and each line
        // becomes a problem. Content that would only cause a warning there fails here.
        const auto words = CleanCategoryWords(category.categoryName, *text, longest, settings.filterWords,
                                              [&](LogLevel, const std::string& line) { warnings.push_back(line); });
        for (const auto& warning : warnings) problem(at, warning);
        if (words.size() < 40) problem(at, std::to_string(words.size()) + " words, at least 40 needed");
        // A word with other characters is reported for that alone and not looked up as well.
        for (const auto& word : words) {
            if (!std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                problem(at, "\"" + word + "\" is not lower-case a-z");
            else if (!dictionary.empty() && !dictionary.count(word))
                problem(at, "\"" + word + "\" is not in the dictionary");
        }
        // Every difficulty must fill its puzzles: enough words, and boards that place them all.
        for (const auto& difficulty : settings.difficultyInfos) {
            // A result shorter than maxWords means the category has too few suitable words for
            // this difficulty.
            const auto chosen = ChooseWords(words, difficulty, random);
            if (static_cast<int>(chosen.size()) < difficulty.maxWords)
                problem(at, "only " + std::to_string(chosen.size()) + " words fit " + difficulty.difficultyName);
            // Each attempt draws new words, so five different puzzles are tried. The first failure
            // ends the loop, giving at most one such line per category and difficulty.
            for (int attempt = 0; attempt < 5; ++attempt) {
                BoardConfig config;
                config.rowSize = difficulty.boardRowSize;
                config.columnSize = difficulty.boardColumnSize;
                config.words = ChooseWords(words, difficulty, random);
                config.filterWords = settings.filterWords;
                config.randomCharacters = settings.randomCharacters;
                config.algoTimeoutInMilliseconds = 200;
                const auto board = BoardCreator::Generate(config, random);
                // The null test comes first because usedWords is read through board. Having no
                // board and leaving out a word count as the same failure.
                if (!board || board->usedWords.size() != config.words.size()) {
                    problem(at, "a " + difficulty.difficultyName + " board did not place every word");
                    break;
                }
            }
        }
    }
    for (const auto& line : problems) std::cerr << line << '\n';
    if (problems.empty()) std::cout << "word-search content valid: " << settings.categoryInfos.size() << " categories\n";
    return problems.empty() ? 0 : 1;
}
