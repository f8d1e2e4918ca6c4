/*
 * Checks a folder of boards against its catalogue and a dictionary and returns the problems as
 * text, an empty list when none were found. ValidateContent reads the catalogue, forms a board id
 * for each level and daily puzzle, hands the file of that name to ValidateBoardText and then
 * compares the board with the catalogue entry and the rules. Problems are collected instead of
 * stopping at the first, but an unreadable catalogue ends the run and an unreadable board ends the
 * checks of that board. The ids gathered on the way serve the last step, the search for stray
 * files, which must therefore follow the level loops.
 */
#include "ContentValidator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "wordgame/core/Catalogue.h"
#include "wordgame/core/GameRules.h"
#include "wordgame/core/WordBoard.h"

namespace Corvane::WordGame::Tools {

namespace fs = std::filesystem;

namespace {

// False means the file could not be opened, and text is then left as it was. An empty file counts
// as read and gives an empty text.
bool ReadText(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

// Takes the text of a .dic file, not its path. The first line is dropped unseen, so a plain word
// list without a count would lose its first word.
std::set<std::string> ReadDictionary(const std::string& dicText) {
    std::set<std::string> words;
    std::istringstream in(dicText);
    std::string line;
    std::getline(in, line);  // the entry count
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find('/'));
        while (!word.empty() && (word.back() == '\r' || word.back() == ' ' || word.back() == '\t')) word.pop_back();
        // Changes A to Z only and leaves other bytes alone, so letters outside ASCII come through
        // unaltered.
        for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (!word.empty()) words.insert(word);
    }
    return words;
}

// A null dictionary skips the word check. The expected id opens each message, since the id inside
// the board may be the very thing that is wrong.
std::vector<std::string> ValidateBoardText(const std::string& text, const std::string& expectedId,
                                           const std::set<std::string>* dictionary) {
    std::vector<std::string> problems;
    std::string why;
    std::optional<WordBoard> board = ParseWordBoard(text, why);
    if (!board) {
        // Without a parsed board there is nothing further to check, so the parser's reason is the
        // single problem returned.
        problems.push_back(expectedId + ": " + why);
        return problems;
    }
    if (board->id != expectedId) problems.push_back(expectedId + ": names the board \"" + board->id + "\"");
    if (std::string fault = CheckBoardPlayable(*board); !fault.empty()) problems.push_back(expectedId + ": " + fault);
    for (const WordBoard::WordTile& tile : board->wordTiles)
        if (!tile.hasLetter || !tile.used) {
            // One message is enough for a board, however many such tiles it has.
            problems.push_back(expectedId + ": has a tile without a letter");
            break;
        }
    if (dictionary)
        for (const std::string& word : board->words)
            if (!dictionary->count(word)) problems.push_back(expectedId + ": \"" + word + "\" is not in the dictionary");
    return problems;
}

std::vector<std::string> ValidateContent(const std::string& contentDir, const std::set<std::string>& dictionary,
                                         const ContentRules& rules) {
    std::vector<std::string> problems;
    std::string catalogueText;
    if (!ReadText(fs::path(contentDir) / "catalogue.json", catalogueText)) {
        problems.push_back("cannot read " + (fs::path(contentDir) / "catalogue.json").string());
        return problems;
    }
    CatalogueReadResult catalogue = ReadCatalogue(catalogueText);
    // Catalogue problems do not end the check; the levels that were read are still compared with
    // their boards.
    for (const std::string& problem : catalogue.problems) problems.push_back("catalogue: " + problem);
    const GameSettings& settings = catalogue.settings;
    if (static_cast<int>(settings.categoryInfos.size()) < rules.minCategories)
        problems.push_back("catalogue: " + std::to_string(settings.categoryInfos.size()) + " categories, at least " +
                           std::to_string(rules.minCategories) + " wanted");
    if (static_cast<int>(settings.dailyPuzzles.size()) < rules.minDailyPuzzles)
        problems.push_back("catalogue: " + std::to_string(settings.dailyPuzzles.size()) + " daily puzzles, at least " +
                           std::to_string(rules.minDailyPuzzles) + " wanted");

    const fs::path boardDir = fs::path(contentDir) / "WordGameBoardFiles";
    std::set<std::string> named;
    // previousSize is both read and updated. The early returns leave it alone, so after a missing
    // board the next one is compared with the last board that could be read.
    auto checkLevel = [&](const std::string& category, int index, const LevelInfo& level, int& previousSize) {
        const std::string id = FormatBoardId(category, index);
        // Recorded before the file is opened, so a board that fails its checks is not reported as
        // a stray file too.
        named.insert(id);
        std::string text;
        if (!ReadText(boardDir / id, text)) {
            problems.push_back(id + ": the board file is missing");
            return;
        }
        std::vector<std::string> boardProblems = ValidateBoardText(text, id, &dictionary);
        problems.insert(problems.end(), boardProblems.begin(), boardProblems.end());
        std::string why;
        // Parsed again because ValidateBoardText returns only messages. A failure has been
        // reported there already, hence the silent return.
        std::optional<WordBoard> board = ParseWordBoard(text, why);
        if (!board) return;
        // The lists are compared in order, so the same words in another order count as a
        // difference.
        if (board->words != level.words) problems.push_back(id + ": its words differ from the catalogue's");
        if (board->size < rules.smallestBoard || board->size > rules.largestBoard)
            problems.push_back(id + ": size " + std::to_string(board->size) + " is outside " +
                               std::to_string(rules.smallestBoard) + " to " + std::to_string(rules.largestBoard));
        // Equal sizes pass: 4, 4, 5 is fine. For 4, 6, 5, 5 only the first 5 is reported, because
        // it then becomes the size to compare with.
        if (board->size < previousSize) problems.push_back(id + ": smaller than the level before it");
        previousSize = board->size;
    };
    for (const CategoryInfo& category : settings.categoryInfos) {
        const int levels = static_cast<int>(category.levelInfos.size());
        if (levels < rules.minLevels || levels > rules.maxLevels)
            problems.push_back(category.name + ": " + std::to_string(levels) + " levels, " +
                               std::to_string(rules.minLevels) + " to " + std::to_string(rules.maxLevels) + " wanted");
        // Starts again at 0 for each category, so a new category may begin with a small board.
        int previousSize = 0;
        for (int i = 0; i < levels; ++i) checkLevel(category.name, i, category.levelInfos[static_cast<size_t>(i)], previousSize);
    }
    for (int i = 0; i < static_cast<int>(settings.dailyPuzzles.size()); ++i) {
        // A fresh 0 for each puzzle switches the growth check off, as daily puzzles may vary in
        // size from one to the next.
        int anySize = 0;
        checkLevel(GameRules::dailyPuzzleId, i, settings.dailyPuzzles[static_cast<size_t>(i)], anySize);
    }
    // With the error code a missing board folder gives an empty loop instead of an exception; the
    // levels have by then reported their files as missing.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(boardDir, error))
        if (!named.count(entry.path().filename().string()))
            problems.push_back(entry.path().filename().string() + ": a board file no level names");
    return problems;
}

}  // namespace Corvane::WordGame::Tools
