// Makes the word-building content from words.txt: assets/wordgame/catalogue.json and one
// board file per level and daily puzzle under assets/wordgame/WordGameBoardFiles/. The same
// seed gives the same bytes; --check writes nothing and fails when the committed content
// differs from what it would make.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "BoardGenerator.h"
#include "ContentValidator.h"
#include "wordgame/core/Catalogue.h"
#include "wordgame/core/GameRules.h"

namespace fs = std::filesystem;
using namespace Corvane::WordGame;
using namespace Corvane::WordGame::Tools;

namespace {

// Turns a themed word list into a catalogue and a set of puzzle boards, all held in memory before
// anything is compared or written. ReadThemes splits the list into themes, main stops unless each
// word is in the dictionary, and MakeBoard then adds one board at a time to a shared Made. All
// boards draw from one SeededRandom, so the order of the MakeBoard calls is part of the result:
// levels theme by theme, then daily puzzles. The finished texts go into one map of path to
// content, which is either checked against the disk or written to it.
struct Options {
    std::string words = WG_SOURCE_DIR "/tools/wordgame/words.txt";
    std::string dictionary = "/usr/share/hunspell/id_ID.dic";
    std::string outDir = WG_SOURCE_DIR "/assets/wordgame";
    uint64_t seed = 20261223;
    bool check = false;
};

// The words serve as the pool for the boards of this theme, and main adds one entry to
// info.levelInfos per board made.
struct Theme {
    CategoryInfo info;
    std::vector<std::string> words;
};

// Blank text returns early, because substr with a start of npos would throw.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// Binary mode keeps line ends as they are, which the byte comparison of --check relies on. An
// unreadable file gives nullopt, distinct from an empty one.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Reads line by line: '@' opens a theme, '#' and blank lines are skipped, and other lines are
// words for the latest theme. On false, themes may already hold the part read before the bad line.
bool ReadThemes(const std::string& text, std::vector<Theme>& themes, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '@') {
            std::vector<std::string> fields;
            std::stringstream parts(line.substr(1));
            // getline yields no field after a final '|', so "@a|b|c|d|" gives 4 fields and is
            // refused, while an empty field in the middle still counts.
            for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trim(field));
            if (fields.size() != 5) {
                error = "line " + std::to_string(number) + ": a category line needs 5 fields";
                return false;
            }
            Theme theme;
            // The order differs from the file's: the fifth field goes third, ahead of the third
            // and fourth.
            theme.info = {fields[0], fields[1], fields[4], fields[2], fields[3], {}};
            themes.push_back(std::move(theme));
            continue;
        }
        // The test for an empty list comes first, so themes.back() below has a theme to return.
        if (themes.empty() || line.size() < 3 || line.size() > 8 ||
            line.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
            error = "line " + std::to_string(number) + ": \"" + line + "\" is not a word of 3 to 8 letters a-z under a category";
            return false;
        }
        themes.back().words.push_back(line);
    }
    return true;
}

struct Made {
    GameSettings settings;
    std::map<std::string, std::string> boardFiles;  // id -> text
};

// Makes one board, stores its text in made and its words in level, and raises timesUsed for the
// next call. On failure it prints the id and leaves all three as they were.
bool MakeBoard(const std::string& id, int size, const std::vector<std::string>& pool, std::vector<int>& timesUsed,
               SeededRandom& random, Made& made, LevelInfo& level) {
    BoardRequest request;
    request.id = id;
    request.size = size;
    // Words have 3 to 8 letters, which bounds the counts. Three words of 3 letters already fill
    // the 9 tiles of a 3x3 board, and three of 8 give only 24 letters for the 25 tiles of a 5x5.
    request.minWords = size == 3 ? 2 : size == 4 ? 3 : 4;
    request.maxWords = size == 3 ? 3 : size == 4 ? 4 : 6;
    request.pool = pool;
    request.timesUsed = timesUsed;
    std::optional<WordBoard> board = GenerateBoard(request, random);
    if (!board) {
        std::cerr << "error: could not make the board " << id << '\n';
        return false;
    }
    // The board returns words as text, so they are matched back to pool positions by value;
    // timesUsed runs parallel to the pool.
    for (const std::string& word : board->words)
        for (size_t i = 0; i < pool.size(); ++i)
            if (pool[i] == word) ++timesUsed[i];
    level.words = board->words;
    made.boardFiles[id] = FormatWordBoard(*board) + "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") options.check = true;
        else if (arg == "--seed" && i + 1 < argc) options.seed = std::stoull(argv[++i]);
        else if (arg == "--out" && i + 1 < argc) options.outDir = argv[++i];
        else if (arg == "--words" && i + 1 < argc) options.words = argv[++i];
        else if (arg == "--dic" && i + 1 < argc) options.dictionary = argv[++i];
        else {
            std::cerr << "usage: wg_generate [--check] [--seed N] [--out DIR] [--words FILE] [--dic FILE.dic]\n";
            return 2;
        }
    }
    std::optional<std::string> wordsText = ReadText(options.words);
    std::optional<std::string> dicText = ReadText(options.dictionary);
    if (!wordsText || !dicText) {
        // If neither file can be read, the word list is the one named.
        std::cerr << "error: cannot read " << (wordsText ? options.dictionary + " (is hunspell-id installed?)" : options.words)
                  << '\n';
        return 1;
    }
    std::vector<Theme> themes;
    std::string error;
    if (!ReadThemes(*wordsText, themes, error)) {
        std::cerr << "error: " << options.words << ": " << error << '\n';
        return 1;
    }
    const std::set<std::string> dictionary = ReadDictionary(*dicText);
    // Counting instead of stopping at the first lets one run list all the words the dictionary
    // lacks.
    int missing = 0;
    for (const Theme& theme : themes)
        for (const std::string& word : theme.words)
            if (!dictionary.count(word)) {
                std::cerr << "error: \"" << word << "\" (" << theme.info.name << ") is not in the dictionary\n";
                ++missing;
            }
    if (missing) return 1;

    Made made;
    SeededRandom random(options.seed);
    // Five levels of each size, easiest first. The position, 0 to 14, also goes into the board id,
    // so reordering the sizes changes which board an id means.
    const int sizes[] = {3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5};
    std::vector<std::string> everyWord;
    for (Theme& theme : themes) {
        // Declared outside the level loop, so the counts build up over a theme's 15 boards and
        // start again at zero for the next theme.
        std::vector<int> timesUsed(theme.words.size(), 0);
        for (int index = 0; index < static_cast<int>(std::size(sizes)); ++index) {
            LevelInfo level;
            if (!MakeBoard(FormatBoardId(theme.info.name, index), sizes[index], theme.words, timesUsed, random, made, level))
                return 1;
            theme.info.levelInfos.push_back(level);
        }
        // This copies info, so it has to follow the loop that fills levelInfos.
        made.settings.categoryInfos.push_back(theme.info);
        for (const std::string& word : theme.words)
            if (std::find(everyWord.begin(), everyWord.end(), word) == everyWord.end()) everyWord.push_back(word);
    }
    std::vector<int> dailyUsed(everyWord.size(), 0);
    for (int index = 0; index < 30; ++index) {
        LevelInfo level;
        // Even positions are 4x4 and odd ones 5x5, so the 30 puzzles split into 15 of each.
        if (!MakeBoard(FormatBoardId(GameRules::dailyPuzzleId, index), index % 2 == 0 ? 4 : 5, everyWord, dailyUsed, random,
                       made, level))
            return 1;
        made.settings.dailyPuzzles.push_back(level);
    }

    std::map<fs::path, std::string> files;
    files[fs::path(options.outDir) / "catalogue.json"] = WriteCatalogue(made.settings);
    for (const auto& [id, text] : made.boardFiles) files[fs::path(options.outDir) / "WordGameBoardFiles" / id] = text;

    if (options.check) {
        int differing = 0;
        for (const auto& [path, text] : files)
            if (ReadText(path.string()) != text) {
                std::cerr << "differs: " << path.string() << '\n';
                ++differing;
            }
        // With an error code, a missing folder gives an empty loop instead of an exception; its
        // files were already counted as differing above.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(fs::path(options.outDir) / "WordGameBoardFiles", ignored))
            if (!files.count(entry.path())) {
                std::cerr << "not generated: " << entry.path().string() << '\n';
                ++differing;
            }
        if (differing) {
            std::cerr << differing << " file(s) differ from what wg_generate makes; run it to refresh the content\n";
            return 1;
        }
        std::cout << "content up to date (" << files.size() << " files)\n";
        return 0;
    }
    // Clearing the folder first removes boards from earlier runs that are no longer made, which
    // --check would report as "not generated".
    fs::remove_all(fs::path(options.outDir) / "WordGameBoardFiles");
    fs::create_directories(fs::path(options.outDir) / "WordGameBoardFiles");
    for (const auto& [path, text] : files) {
        std::ofstream out(path, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << "error: cannot write " << path.string() << '\n';
            return 1;
        }
    }
    std::cout << "wrote " << files.size() << " files to " << options.outDir << '\n';
    return 0;
}
