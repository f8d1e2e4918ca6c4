/*
 * Checks a single level text, or a whole catalogue directory, and returns the faults as readable
 * lines. A catalogue run goes from the manifest to the word file, then through packs and
 * categories to the level files, whose texts pass through the same level check that is offered on
 * its own. That check reads the fields first and compares words with the wheel, the board and one
 * another once they have been read without a fault. Both checkers gather state as they run, so an
 * instance serves one run.
 */
#include "CatalogueValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "LevelCatalogue.h"

namespace WordConnect {

using nlohmann::json;

namespace {

// Splits text into UTF-8 code points, taking the length from the lead byte. A byte that fits no
// lead pattern becomes an entry of its own, and substr shortens a sequence cut off at the end, so
// the loop advances and ends on malformed input too. A letter followed by a combining mark gives
// two entries.
std::vector<std::string> SplitUtf8(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        // For the bytes C3 A9, 0xC3 >> 5 is 6, so the size is 2 and both bytes form one entry.
        std::size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        characters.push_back(text.substr(i, size));
        i += size;
    }
    return characters;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

std::string Cell(int row, int col) {
    std::string text = "(";
    text += std::to_string(row);
    text += ", ";
    text += std::to_string(col);
    text += ")";
    return text;
}


// A value that passes can be given to AsInt32 again and dereferenced without a further test, which
// the callers below rely on.
bool IsInteger(const json& value) { return AsInt32(value).has_value(); }
// Free functions are used because Field takes a plain function pointer, which json's member
// functions do not match.
bool IsString(const json& value) { return value.is_string(); }
bool IsBoolean(const json& value) { return value.is_boolean(); }
bool IsArray(const json& value) { return value.is_array(); }

// Problems are gathered rather than thrown so one run lists every fault.
class LevelChecker {
public:
    // The report is held by reference and must outlive the checker.
    explicit LevelChecker(LevelFileReport& report) : report(report) {}

    // Works in stages. A fault that makes later stages meaningless ends the check, while others
    // are noted and reading goes on. The id is read first, so it is in the report even when a
    // later stage stops.
    void Check(const std::string& text) {
        json root;
        try {
            root = json::parse(text);
        } catch (const json::exception& e) {
            Problem(std::string("not valid JSON: ") + e.what());
            return;
        }
        if (!root.is_object()) {
            Problem("the file is not a JSON object");
            return;
        }

        if (auto id = Field(root, "id", "string", IsString, "")) {
            report.id = id->get<std::string>();
            if (report.id.empty()) Problem("\"id\" is empty");
        } else {
            Problem("\"id\" is missing");
        }

        isGrid = true;
        // Field returns nothing both for an absent type and for one of the wrong kind, but adds a
        // problem only for the latter. Comparing the count tells them apart: an absent type leaves
        // the level a grid, a wrong one ends the check.
        std::size_t problemsBefore = report.problems.size();
        if (auto type = Field(root, "type", "integer", IsInteger, "")) {
            int value = *AsInt32(*type);
            if (value != 0 && value != 1) {
                Problem("\"type\" is " + std::to_string(value) + ", not 0 (grid) or 1 (list)");
                return;
            }
            isGrid = value == 0;
        } else if (report.problems.size() != problemsBefore) {
            return;  // without a type the rest cannot be judged
        }

        if (auto letters = Field(root, "letters", "string", IsString, "")) {
            wheel = SplitUtf8(letters->get<std::string>());
        }
        if (wheel.empty()) Problem("\"letters\" is missing or empty");

        if (isGrid) {
            if (auto rows = Field(root, "rowCount", "integer", IsInteger, "")) boardRows = *AsInt32(*rows);
            if (auto cols = Field(root, "colCount", "integer", IsInteger, "")) boardCols = *AsInt32(*cols);
            // The sizes start at 0, so a missing count fails the same test as a zero or negative
            // one.
            if (boardRows <= 0 || boardCols <= 0) {
                Problem("the grid board is " + std::to_string(boardRows) + "x" + std::to_string(boardCols) +
                        "; \"rowCount\" and \"colCount\" must be positive");
            }
        }

        auto wordArray = Field(root, "words", "array", IsArray, "");
        if (!wordArray || wordArray->empty()) {
            Problem("the level has no words");
            return;
        }
        bool wordsReadable = true;
        for (std::size_t i = 0; i < wordArray->size(); ++i) {
            // ReadWord must stay on the left of &&. With the operands swapped, the first bad word
            // would short-circuit the rest and their faults would go unlisted.
            wordsReadable = ReadWord((*wordArray)[i], i) && wordsReadable;
        }
        // Past this point every word has at least one character and fields of the right type. The
        // checks below depend on it, for example when they take the last letter at Length() - 1.
        if (!wordsReadable) return;

        CheckDistinct();
        CheckLetters();
        // A list level has no positions to compare; ReadWord does not read them for it either.
        if (isGrid) CheckBoard();
    }

private:
    struct Word {
        std::string text;
        std::vector<std::string> characters;
        bool vertical = false;
        int row = 0;
        int col = 0;
        std::vector<int> coinIndices;

        // Counts code points rather than bytes, so indices agree with the characters vector.
        int Length() const { return static_cast<int>(characters.size()); }
        // A vertical word at row 2, column 3 has its letter 1 at (3, 3); a horizontal one has it
        // at (2, 4).
        int RowAt(int i) const { return vertical ? row + i : row; }
        int ColAt(int i) const { return vertical ? col : col + i; }
    };

    void Problem(std::string message) { report.problems.push_back(std::move(message)); }

    // A present, non-null value of the wanted type, or nothing (reported when the
    // value is there but of another type).
    std::optional<json> Field(const json& object, const char* key, const char* typeName,
                              bool (*isType)(const json&), const std::string& owner) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return std::nullopt;
        if (!isType(*it)) {
            // The article follows the first letter of the type name, giving "an integer" but "a
            // string", so typeName must not be empty.
            Problem("\"" + std::string(key) + "\"" + owner + " is not " +
                    (std::string("aeiou").find(typeName[0]) != std::string::npos ? "an " : "a ") + typeName);
            return std::nullopt;
        }
        // The value is copied out, so the result does not depend on the lifetime of the object it
        // came from.
        return *it;
    }

    // Returns true when this word added no problem. A faulty word is still appended with defaults
    // in place of its bad fields, and the caller stops before using it. Numbers in messages count
    // from 1, while index counts from 0.
    bool ReadWord(const json& element, std::size_t index) {
        std::string owner = " of word " + std::to_string(index + 1);
        if (!element.is_object()) {
            Problem("word " + std::to_string(index + 1) + " is not a JSON object");
            return false;
        }
        std::size_t problemsBefore = report.problems.size();
        Word word;
        if (auto text = Field(element, "word", "string", IsString, owner)) word.text = text->get<std::string>();
        // An absent and an empty text both end here. The count keeps a text of the wrong type,
        // which Field has already reported, from being named twice.
        if (word.text.empty() && problemsBefore == report.problems.size()) {
            Problem("\"word\"" + owner + " is missing or empty");
        }
        word.characters = SplitUtf8(word.text);
        // Called for its type check alone; the value plays no part in the checks here.
        Field(element, "awardCoins", "boolean", IsBoolean, owner);
        if (isGrid) {
            if (auto vertical = Field(element, "vertical", "boolean", IsBoolean, owner)) {
                word.vertical = vertical->get<bool>();
            }
            if (auto row = Field(element, "rowIndex", "integer", IsInteger, owner)) word.row = *AsInt32(*row);
            if (auto col = Field(element, "colIndex", "integer", IsInteger, owner)) word.col = *AsInt32(*col);
            if (auto coins = Field(element, "coinIndices", "array", IsArray, owner)) {
                for (const json& coin : *coins) {
                    if (!IsInteger(coin)) {
                        Problem("\"coinIndices\"" + owner + " holds a value that is not an integer");
                        // The remaining indices are still read, so a list with several bad values
                        // yields a problem for each.
                        continue;
                    }
                    word.coinIndices.push_back(*AsInt32(coin));
                }
            }
        }
        words.push_back(std::move(word));
        return problemsBefore == report.problems.size();
    }

    void CheckDistinct() {
        std::set<std::string> seen;
        for (const Word& word : words) {
            // The comparison uses the ToLowerAscii form, while the message shows the text as
            // written. A word present three times gives two reports, one per repeat.
            if (!seen.insert(ToLowerAscii(word.text)).second) Problem("word " + Quote(word.text) + " appears twice");
        }
    }

    // Every word is measured against the full wheel, since words do not use up letters for one
    // another. With the wheel TEA, the word TEAT needs 2 of T where the letters hold 1. Characters
    // are compared exactly, so upper and lower case count as different letters.
    void CheckLetters() {
        std::map<std::string, int> available;
        for (const std::string& letter : wheel) ++available[letter];
        for (const Word& word : words) {
            std::map<std::string, int> needed;
            for (const std::string& letter : word.characters) ++needed[letter];
            for (const auto& [letter, count] : needed) {
                // Indexing adds a letter missing from the wheel with count 0, which is the number
                // the message needs.
                if (count > available[letter]) {
                    Problem("word " + Quote(word.text) + " needs " + std::to_string(count) + " of " + Quote(letter) +
                            " but the letters hold " + std::to_string(available[letter]));
                }
            }
        }
    }

    // Checks bounds first, then records which words lie on which cell and derives crossings,
    // contacts and connection from that record. Words that run off the board stay in the record,
    // so their other faults are listed as well.
    void CheckBoard() {
        for (const Word& word : words) {
            // Testing the first and last letters is enough because a word runs in a straight line.
            // Five letters starting at column 3 end at column 7, so the board needs at least 8
            // columns.
            if (word.row < 0 || word.col < 0 || word.RowAt(word.Length() - 1) >= boardRows ||
                word.ColAt(word.Length() - 1) >= boardCols) {
                Problem("word " + Quote(word.text) + " runs outside the " + std::to_string(boardRows) + "x" +
                        std::to_string(boardCols) + " board");
            }
            for (int index : word.coinIndices) {
                if (index < 0 || index >= word.Length()) {
                    Problem("coin index " + std::to_string(index) + " of word " + Quote(word.text) +
                            " is outside the word");
                }
            }
        }

        // Which words cover each cell; an ordered map keeps the report order stable.
        std::map<std::pair<int, int>, std::vector<std::size_t>> cover;
        for (std::size_t w = 0; w < words.size(); ++w) {
            // Words are added in index order, and a word covers a given cell at most once, so each
            // list is ascending and free of repeats.
            for (int i = 0; i < words[w].Length(); ++i) cover[{words[w].RowAt(i), words[w].ColAt(i)}].push_back(w);
        }
        // Looks up with find rather than operator[], so asking about a free cell does not add it
        // to the map. The pointers stay valid because cover is not changed after this point.
        auto coveringOf = [&](int row, int col) -> const std::vector<std::size_t>* {
            auto it = cover.find({row, col});
            return it == cover.end() ? nullptr : &it->second;
        };
        // The cell must be one that word w covers; otherwise the computed offset falls outside its
        // characters.
        auto letterOf = [&](std::size_t w, int row, int col) {
            const Word& word = words[w];
            return word.characters[static_cast<std::size_t>(word.vertical ? row - word.row : col - word.col)];
        };

        // Each fault is named once per pair of words, whichever word finds it.
        std::set<std::tuple<char, std::size_t, std::size_t>> reported;
        // Returns true the first time a fault is seen for a pair. Ordering the indices makes (4,
        // 1) and (1, 4) the same key, and the fault letter keeps different kinds of contact for
        // one pair separate.
        auto once = [&](char fault, std::size_t a, std::size_t b) {
            return reported.insert({fault, std::min(a, b), std::max(a, b)}).second;
        };

        // Disjoint sets of words: at the start each word is its own root, and sharing a cell
        // merges two sets.
        std::vector<std::size_t> parent(words.size());
        std::iota(parent.begin(), parent.end(), 0);
        // Follows parents to the root, pointing each visited entry at its grandparent on the way,
        // which shortens later searches.
        auto find = [&](std::size_t x) {
            while (parent[x] != x) x = parent[x] = parent[parent[x]];
            return x;
        };

        for (const auto& [cell, covering] : cover) {
            for (std::size_t i = 0; i < covering.size(); ++i) {
                for (std::size_t j = i + 1; j < covering.size(); ++j) {
                    std::size_t a = covering[i], b = covering[j];
                    // The words are joined before their letters are compared, so a pair that
                    // crosses wrongly is not also reported as unconnected for that reason.
                    parent[find(a)] = find(b);
                    if (words[a].vertical == words[b].vertical) {
                        // Words in the same direction can share several cells, and this keeps them
                        // to one message.
                        if (once('o', a, b)) {
                            Problem("words " + Quote(words[a].text) + " and " + Quote(words[b].text) +
                                    " overlap in the same direction");
                        }
                    } else if (letterOf(a, cell.first, cell.second) != letterOf(b, cell.first, cell.second)) {
                        // A horizontal and a vertical word share at most one cell, so this pair
                        // cannot come up again and needs no call to once.
                        Problem("words " + Quote(words[a].text) + " and " + Quote(words[b].text) +
                                " cross on different letters at " + Cell(cell.first, cell.second));
                    }
                }
            }
        }

        for (std::size_t w = 0; w < words.size(); ++w) {
            const Word& word = words[w];
            // One step along the word: (1, 0) when vertical, (0, 1) when horizontal. Swapping the
            // two gives the step across it.
            int dr = word.vertical ? 1 : 0;
            int dc = word.vertical ? 0 : 1;
            int last = word.Length() - 1;
            // The cells just before the first letter and just after the last must stay empty.
            for (auto [row, col] : {std::pair{word.row - dr, word.col - dc},
                                    std::pair{word.RowAt(last) + dr, word.ColAt(last) + dc}}) {
                // A horizontal word on row 1, columns 2 to 4, has (1, 1) and (1, 5) tested. Any
                // word covering such a cell counts, whatever its direction, because its letter
                // would read as part of this word.
                if (const auto* other = coveringOf(row, col)) {
                    for (std::size_t o : *other) {
                        if (once('e', w, o)) {
                            Problem("words " + Quote(word.text) + " and " + Quote(words[o].text) +
                                    " touch end to end at " + Cell(row, col));
                        }
                    }
                }
            }
            // A neighbour across the word is allowed only as part of a word crossing here.
            for (int i = 0; i <= last; ++i) {
                int row = word.RowAt(i), col = word.ColAt(i);
                for (int side : {-1, 1}) {
                    // For a horizontal word this gives the cells above and below; for a vertical
                    // one, the cells to the left and right.
                    int nRow = row + side * dc, nCol = col + side * dr;
                    const auto* neighbours = coveringOf(nRow, nCol);
                    if (neighbours == nullptr) continue;
                    const auto& here = cover.at({row, col});
                    // The neighbour is accepted when some word runs across this one and covers
                    // both cells. With CAT crossed at its A, the letters above and below the A
                    // pass, but a letter above the C from a word that does not cover the C is a
                    // fault.
                    bool joinedByCrossing = std::any_of(neighbours->begin(), neighbours->end(), [&](std::size_t o) {
                        return words[o].vertical != word.vertical &&
                               std::find(here.begin(), here.end(), o) != here.end();
                    });
                    if (joinedByCrossing) continue;
                    // No word on the neighbouring cell excuses the contact, so the first one
                    // listed stands for them in the message.
                    std::size_t o = neighbours->front();
                    // Two parallel words touching along five letters give one message, placed at
                    // the first contact found.
                    if (once('s', w, o)) {
                        Problem("words " + Quote(word.text) + " and " + Quote(words[o].text) +
                                " lie side by side at " + Cell(row, col) + " and " + Cell(nRow, nCol));
                    }
                }
            }
        }

        // Index 0 exists because a level without words is turned away earlier. Connection is
        // judged from the first word, so if that word stands alone, all the others are reported.
        std::size_t root = find(0);
        for (std::size_t w = 1; w < words.size(); ++w) {
            if (find(w) != root) Problem("word " + Quote(words[w].text) + " is not connected to " + Quote(words[0].text));
        }
    }

    LevelFileReport& report;
    bool isGrid = true;
    std::vector<std::string> wheel;
    int boardRows = 0;
    int boardCols = 0;
    std::vector<Word> words;
};

class CatalogueChecker {
public:
    explicit CatalogueChecker(std::string dir) : dir(std::move(dir)) {}

    // Stops early when the manifest cannot be read as an object or has no packs to walk. Faults in
    // the word file do not stop it, so the packs are still checked.
    std::vector<std::string> Run() {
        const std::string manifestName = "catalogue.json";
        auto text = ReadTextFile(Path(manifestName));
        if (!text) {
            Problem(manifestName, "cannot be read");
            return problems;
        }
        json root;
        try {
            root = json::parse(*text);
        } catch (const json::exception& e) {
            Problem(manifestName, std::string("not valid JSON: ") + e.what());
            return problems;
        }
        if (!root.is_object()) {
            Problem(manifestName, "not a JSON object");
            return problems;
        }
        CheckWordFile(root, manifestName);

        auto packs = root.find("packs");
        if (packs == root.end() || !packs->is_array() || packs->empty()) {
            Problem(manifestName, "\"packs\" is missing, not an array or empty");
            return problems;
        }
        for (std::size_t p = 0; p < packs->size(); ++p) CheckPack((*packs)[p], manifestName, p);
        return problems;
    }

private:
    std::string Path(const std::string& relative) const { return (std::filesystem::path(dir) / relative).string(); }

    void Problem(const std::string& file, const std::string& problem) { problems.push_back(file + ": " + problem); }

    // Unlike Field, this reports nothing itself. An absent key and a value of another type look
    // the same to the caller, which writes one message for both.
    static std::optional<std::string> Text(const json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    }

    void CheckWordFile(const json& root, const std::string& manifestName) {
        auto wordFile = Text(root, "wordFile");
        if (!wordFile || wordFile->empty()) {
            Problem(manifestName, "\"wordFile\" is missing or not a text");
            return;
        }
        auto words = ReadTextFile(Path(*wordFile));
        if (!words) {
            // Reported under the word file's own name, whereas a fault in the entry that names it
            // belongs to the manifest.
            Problem(*wordFile, "cannot be read");
            return;
        }
        // The game warns once per duplicate line; shipped content should give none.
        std::unordered_set<std::string> allWords;
        // The loaded set is dropped on return; the messages passed to the callback are what counts
        // here.
        LoadWordFile(*words, allWords, [&](int, const std::string& message) { Problem(*wordFile, message); });
    }

    void CheckPack(const json& pack, const std::string& manifestName, std::size_t p) {
        // The position, counted from 1, identifies the pack until its name is known, so "pack 2"
        // may become "pack 'Animals'" in later messages. Missing fields are noted without
        // stopping, so the categories are still reached.
        std::string where = "pack " + std::to_string(p + 1);
        if (!pack.is_object()) {
            Problem(manifestName, where + " is not a JSON object");
            return;
        }
        auto name = Text(pack, "packName");
        if (!name || name->empty()) Problem(manifestName, where + " has no \"packName\"");
        else where = "pack " + Quote(*name);
        auto color = Text(pack, "color");
        if (!color || !ParseHexColor(*color)) Problem(manifestName, where + " has no \"color\" of the form #RRGGBB");
        auto background = Text(pack, "background");
        if (!background || background->empty()) {
            Problem(manifestName, where + " has no \"background\"");
        } else if (!std::filesystem::is_regular_file(Path(*background))) {
            Problem(*background, "background of " + where + " is missing");
        }
        auto categories = pack.find("categories");
        if (categories == pack.end() || !categories->is_array() || categories->empty()) {
            Problem(manifestName, where + " has no categories");
            return;
        }
        for (std::size_t c = 0; c < categories->size(); ++c) CheckCategory((*categories)[c], manifestName, where, c);
    }

    void CheckCategory(const json& category, const std::string& manifestName, const std::string& packWhere,
                       std::size_t c) {
        // Built from the pack's label, so a message names both levels, as in "category 1 of pack
        // 'Animals'".
        std::string where = "category " + std::to_string(c + 1) + " of " + packWhere;
        if (!category.is_object()) {
            Problem(manifestName, where + " is not a JSON object");
            return;
        }
        auto name = Text(category, "displayName");
        if (!name || name->empty()) Problem(manifestName, where + " has no \"displayName\"");
        else where = "category " + Quote(*name) + " of " + packWhere;
        auto coins = category.find("coinsAwarded");
        // The order matters: end() must not be dereferenced, and get<double> throws on a value
        // that is not a number.
        if (coins == category.end() || !IsInteger(*coins) || coins->get<double>() < 0) {
            Problem(manifestName, where + " has no non-negative integer \"coinsAwarded\"");
        }
        auto files = category.find("levelFiles");
        if (files == category.end() || !files->is_array() || files->empty()) {
            Problem(manifestName, where + " has no level files");
            return;
        }
        for (const json& file : *files) {
            if (!file.is_string()) {
                Problem(manifestName, where + " names a level file that is not a text");
                // A bad entry is skipped so that the files after it are still checked.
                continue;
            }
            CheckLevel(file.get<std::string>());
        }
    }

    // Puts the file and the level's id before each problem, with "(no id)" where none could be
    // read.
    void CheckLevel(const std::string& file) {
        auto text = ReadTextFile(Path(file));
        if (!text) {
            Problem(file, "cannot be read");
            return;
        }
        LevelFileReport report = ValidateLevelFile(*text);
        std::string id = report.id.empty() ? "(no id)" : report.id;
        for (const std::string& problem : report.problems) problems.push_back(file + ": " + id + ": " + problem);
        // Levels without an id must not enter the map, or the second one would be reported as a
        // duplicate of the first.
        if (report.id.empty()) return;
        // emplace leaves an existing entry in place, so later clashes all name the first file that
        // used the id. The map spans the whole run, so ids must differ across packs too, and a
        // file listed twice clashes with itself.
        auto [it, inserted] = filesById.emplace(report.id, file);
        if (!inserted) problems.push_back(file + ": " + id + ": id already used by " + it->second);
    }

    std::string dir;
    std::vector<std::string> problems;
    std::unordered_map<std::string, std::string> filesById;
};

}  // namespace

// An empty problem list means the level passed these checks. The temporary checker writes into the
// local report, which outlives it.
LevelFileReport ValidateLevelFile(const std::string& text) {
    LevelFileReport report;
    LevelChecker(report).Check(text);
    return report;
}

// A new checker per call keeps problems and known ids from carrying over between runs.
std::vector<std::string> ValidateCatalogue(const std::string& dir) { return CatalogueChecker(dir).Run(); }

}  // namespace WordConnect
