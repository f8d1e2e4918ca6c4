/*
 * Turns the puzzle state into JSON text and back, judges whether a loaded state makes sense, and
 * puts text on disk. Reading has two stages: Read checks only kinds, ranges and syntax, while
 * PuzzleProblem and IndexProblem test how the values fit together and must be called separately,
 * since Read calls neither. One Reader is passed through the whole parse and its error text
 * decides at the end whether any data is returned. Problems travel as text, with empty meaning
 * none. The two disk functions know nothing of JSON and work on whatever path they are given.
 */
#include "wordsearch/core/WordSearchSave.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

namespace WordSearch {

namespace {

using Json = nlohmann::json;

// Field readers: a missing key is the zero value, a value of the wrong kind is an error.
struct Reader {
    // Empty means no failure so far. The field readers still return a usable value after a
    // failure, so callers must test this before they keep what was read.
    std::string error;

    // Keeps only the first failure, so a later one caused by it cannot hide the original reason.
    void Fail(const std::string& what) {
        if (error.empty()) error = what;
    }
    int Int(const Json& object, const char* key, int fallback = 0) {
        auto found = object.find(key);
        if (found == object.end()) return fallback;
        // The comma records the failure and then yields the fallback, so a bad field does not stop
        // the parse by itself.
        if (!found->is_number_integer()) return Fail(std::string("\"") + key + "\" is not an integer"), fallback;
        // Read as 64 bits first so the range check sees the real number: 3000000000 is reported
        // here instead of being narrowed to some other int.
        const auto value = found->get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return Fail(std::string("\"") + key + "\" is out of range"), fallback;
        return static_cast<int>(value);
    }
    float Number(const Json& object, const char* key) {
        auto found = object.find(key);
        if (found == object.end()) return 0;
        if (!found->is_number()) return Fail(std::string("\"") + key + "\" is not a number"), 0.0f;
        const double value = found->get<double>();
        // The finite test is needed beside the limit because a comparison with NaN is false and
        // would let it pass.
        if (!std::isfinite(value) || std::abs(value) > 1e9) return Fail(std::string("\"") + key + "\" is out of range"), 0.0f;
        return static_cast<float>(value);
    }
    // On a bad item the texts gathered before it are still returned; only the recorded error tells
    // that the list is incomplete.
    std::vector<std::string> Strings(const Json& object, const char* key) {
        std::vector<std::string> out;
        auto found = object.find(key);
        if (found == object.end()) return out;
        if (!found->is_array()) return Fail(std::string("\"") + key + "\" is not a list"), out;
        for (const auto& item : *found) {
            if (!item.is_string()) return Fail(std::string("\"") + key + "\" holds a value that is not a text"), out;
            out.push_back(item.get<std::string>());
        }
        return out;
    }
};

bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Requiring the parse to end at the end of the text refuses trailing characters, so "12x"
    // fails although 12 was read. A number too large for int fails through the error code.
    return problem == std::errc() && end == text.data() + text.size();
}

// "row-col"; the row is never negative on a board, so the first hyphen after the first digit splits.
bool ParseStartingPosition(const std::string& text, Position& out) {
    // Starting at index 1 skips a leading minus sign. "12-5" splits at index 2 into row 12 and
    // column 5; "3--1" gives column -1, which parses here and is left for BoardProblem to refuse.
    const auto hyphen = text.find('-', 1);
    if (hyphen == std::string::npos) return false;
    return ParseInt(std::string_view(text).substr(0, hyphen), out.row) &&
           ParseInt(std::string_view(text).substr(hyphen + 1), out.col);
}

// Builds a board from its JSON without checking that the parts agree: row lengths, word counts and
// spelling are left to BoardProblem. Each early return records a failure first, so an empty result
// always comes with an error in the reader.
std::optional<Board> ReadBoard(const Json& object, Reader& reader) {
    if (!object.is_object()) return reader.Fail("\"ActiveBoard\" is neither a board nor \"null\""), std::nullopt;
    Board board;
    board.rowSize = reader.Int(object, "rowSize");
    board.columnSize = reader.Int(object, "columnSize");
    board.usedWords = reader.Strings(object, "usedWords");
    if (auto rows = object.find("boardCharacters"); rows != object.end()) {
        if (!rows->is_array()) return reader.Fail("\"boardCharacters\" is not a list"), std::nullopt;
        for (const auto& row : *rows) {
            if (!row.is_array()) return reader.Fail("a row of \"boardCharacters\" is not a list"), std::nullopt;
            std::u16string letters;
            for (const auto& code : row) {
                // Each code must fit one char16_t, so 65 is accepted as a letter while 0 and 65536
                // are refused before the cast could cut them down.
                if (!code.is_number_integer() || code.get<std::int64_t>() <= 0 || code.get<std::int64_t>() > 0xFFFF)
                    return reader.Fail("\"boardCharacters\" holds a value that is no character code"), std::nullopt;
                letters += static_cast<char16_t>(code.get<std::int64_t>());
            }
            board.boardCharacters.push_back(std::move(letters));
        }
    }
    if (auto placements = object.find("wordPlacements"); placements != object.end()) {
        if (!placements->is_array()) return reader.Fail("\"wordPlacements\" is not a list"), std::nullopt;
        for (const auto& item : *placements) {
            if (!item.is_object()) return reader.Fail("a word placement is not an object"), std::nullopt;
            auto placement = std::make_shared<WordPlacement>();
            auto word = item.find("word");
            if (word != item.end() && !word->is_string())
                return reader.Fail("a word placement's \"word\" is not a text"), std::nullopt;
            if (word != item.end()) placement->word = word->get<std::string>();
            auto start = item.find("startingPosition");
            // The order matters: the key must exist and be a text before it is fetched and parsed.
            if (start == item.end() || !start->is_string() ||
                !ParseStartingPosition(start->get<std::string>(), placement->startingPosition))
                return reader.Fail("a word placement's \"startingPosition\" is not \"row-col\""), std::nullopt;
            // A missing direction reads as 0. One zero is normal for a straight line, but if both
            // are zero BoardProblem refuses the placement.
            placement->verticalDirection = reader.Int(item, "verticalDirection");
            placement->horizontalDirection = reader.Int(item, "horizontalDirection");
            board.wordPlacements.push_back(std::move(placement));
        }
    }
    // Catches failures from Int and Strings above, which do not return early on their own.
    if (!reader.error.empty()) return std::nullopt;
    return board;
}

// Returns the first problem found, or an empty text. The checks build on each other: sizes are
// confirmed against the actual rows before any placement is looked up on the board.
std::string BoardProblem(const Board& board) {
    if (board.rowSize <= 0 || board.columnSize <= 0 || board.rowSize > 100 || board.columnSize > 100)
        return "the board size " + std::to_string(board.rowSize) + "x" + std::to_string(board.columnSize) +
               " is not a board";
    if (board.boardCharacters.size() != static_cast<std::size_t>(board.rowSize))
        return "the board has " + std::to_string(board.boardCharacters.size()) + " rows, not " +
               std::to_string(board.rowSize);
    for (std::size_t row = 0; row < board.boardCharacters.size(); ++row)
        if (board.boardCharacters[row].size() != static_cast<std::size_t>(board.columnSize))
            return "row " + std::to_string(row) + " has " + std::to_string(board.boardCharacters[row].size()) +
                   " letters, not " + std::to_string(board.columnSize);
    if (board.usedWords.empty()) return "the board has no words";
    if (board.wordPlacements.size() != board.usedWords.size())
        return std::to_string(board.wordPlacements.size()) + " placements for " +
               std::to_string(board.usedWords.size()) + " words";
    // A multiset, so a word listed twice needs two placements. The counts are already equal and
    // each placement uses up one entry, so passing the loop pairs every word with exactly one
    // placement.
    std::multiset<std::string> used;
    for (const auto& word : board.usedWords) used.insert(RemoveSpaces(word));
    for (const auto& placement : board.wordPlacements) {
        const std::string where = "the placement of \"" + placement->word + "\"";
        if (std::abs(placement->verticalDirection) > 1 || std::abs(placement->horizontalDirection) > 1 ||
            (placement->verticalDirection == 0 && placement->horizontalDirection == 0))
            return where + " has no direction";
        const int length = placement->Length();
        if (length == 0) return where + " has no letters";
        // Both ends must be on the board before ReadLine is asked for the letters between them.
        if (!board.Contains(placement->startingPosition) || !board.Contains(placement->EndPosition()))
            return where + " runs off the board";
        auto read = ReadLine(board, placement->startingPosition, placement->EndPosition());
        if (!read || *read != placement->word) return where + " does not spell its word on the board";
        // The placement's word is compared as stored, while the listed words went through
        // RemoveSpaces, so placements must hold that reduced form.
        auto match = used.find(placement->word);
        if (match == used.end()) return where + " is not one of the board's words";
        used.erase(match);
    }
    return "";
}

}  // namespace

// Writes the layout that ReadBoard expects; the key names and value kinds of the two must change
// together.
nlohmann::ordered_json BoardToJson(const Board& board) {
    nlohmann::ordered_json out;
    out["rowSize"] = board.rowSize;
    out["columnSize"] = board.columnSize;
    out["usedWords"] = board.usedWords;
    auto rows = nlohmann::ordered_json::array();
    for (const auto& row : board.boardCharacters) {
        auto codes = nlohmann::ordered_json::array();
        // The cast stores each letter as a number, so 'A' becomes 65 and ReadBoard can turn it
        // back.
        for (char16_t letter : row) codes.push_back(static_cast<int>(letter));
        rows.push_back(std::move(codes));
    }
    out["boardCharacters"] = std::move(rows);
    auto placements = nlohmann::ordered_json::array();
    for (const auto& placement : board.wordPlacements) {
        // Four pairs that each start with a text make nlohmann build an object, not a nested list.
        // A start at row 3, column 7 is written as "3-7", the form ParseStartingPosition splits.
        placements.push_back({{"word", placement->word},
                              {"startingPosition", std::to_string(placement->startingPosition.row) + "-" +
                                                       std::to_string(placement->startingPosition.col)},
                              {"verticalDirection", placement->verticalDirection},
                              {"horizontalDirection", placement->horizontalDirection}});
    }
    out["wordPlacements"] = std::move(placements);
    return out;
}

// The ordered JSON type keeps keys in the order they are assigned here, so the output order is
// stable. Read looks up the same names.
nlohmann::ordered_json WordSearchSaveData::ToJson() const {
    nlohmann::ordered_json out;
    out["SelectedModeIndex"] = SelectedModeIndex;
    out["SelectedDifficultyIndex"] = SelectedDifficultyIndex;
    out["ActiveModeIndex"] = ActiveModeIndex;
    out["ActiveDifficultyIndex"] = ActiveDifficultyIndex;
    out["ActiveCategoryIndex"] = ActiveCategoryIndex;
    out["ActiveBoardState"] = static_cast<int>(ActiveBoardState);
    out["ActiveSeqIndex"] = ActiveSeqIndex;
    out["TimeLeft"] = TimeLeft;
    out["LevelsToStartBeforeAd"] = LevelsToStartBeforeAd;
    out["FoundWords"] = FoundWords;
    // Without a board the key holds the text "null", not a JSON null; Read accepts only the text
    // form as "no board".
    if (ActiveBoard) out["ActiveBoard"] = BoardToJson(*ActiveBoard);
    else out["ActiveBoard"] = "null";
    return out;
}

std::string WordSearchSaveData::ToText() const { return ToJson().dump(); }

WordSearchSaveRead WordSearchSaveData::Read(const std::string& text) {
    // The false argument turns off parse exceptions; bad syntax gives a discarded value, tested on
    // the next line.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return {std::nullopt, "it is not JSON"};
    if (!root.is_object()) return {std::nullopt, "it is not a JSON object"};
    Reader reader;
    WordSearchSaveData data;
    data.SelectedModeIndex = reader.Int(root, "SelectedModeIndex");
    data.SelectedDifficultyIndex = reader.Int(root, "SelectedDifficultyIndex");
    data.ActiveModeIndex = reader.Int(root, "ActiveModeIndex");
    data.ActiveDifficultyIndex = reader.Int(root, "ActiveDifficultyIndex");
    data.ActiveCategoryIndex = reader.Int(root, "ActiveCategoryIndex");
    const int state = reader.Int(root, "ActiveBoardState");
    // TimesUp serves as the upper bound, so a state with a larger value would be refused until
    // this check is changed. The number is tested before the cast so no undefined state is stored.
    if (state < 0 || state > static_cast<int>(BoardState::TimesUp)) reader.Fail("\"ActiveBoardState\" names no state");
    else data.ActiveBoardState = static_cast<BoardState>(state);
    data.ActiveSeqIndex = reader.Int(root, "ActiveSeqIndex");
    data.TimeLeft = reader.Number(root, "TimeLeft");
    data.LevelsToStartBeforeAd = reader.Int(root, "LevelsToStartBeforeAd");
    data.FoundWords = reader.Strings(root, "FoundWords");
    // An absent key and the text "null" both leave the board empty. Anything else goes to
    // ReadBoard, so a real JSON null is an error.
    if (auto board = root.find("ActiveBoard"); board != root.end() && !(board->is_string() && *board == "null"))
        data.ActiveBoard = ReadBoard(*board, reader);
    // A single failure anywhere rejects the whole save; no partly read data gets out.
    if (!reader.error.empty()) return {std::nullopt, reader.error};
    return {std::move(data), ""};
}

std::string WordSearchSaveData::PuzzleProblem() const {
    if (!ActiveBoard) {
        // Having no board is fine in the other states, and then the sequence index and found words
        // are not checked.
        if (ActiveBoardState == BoardState::BoardActive) return "the puzzle is active but there is no board";
        return "";
    }
    if (auto problem = BoardProblem(*ActiveBoard); !problem.empty()) return problem;
    const auto wordCount = static_cast<int>(ActiveBoard->usedWords.size());
    // The index may equal the word count: with 10 words, 0 to 10 pass and 11 fails.
    if (ActiveSeqIndex < 0 || ActiveSeqIndex > wordCount)
        return "the sequence index " + std::to_string(ActiveSeqIndex) + " is past the " + std::to_string(wordCount) +
               " words";
    std::set<std::string> letters;
    for (const auto& word : ActiveBoard->usedWords) letters.insert(RemoveSpaces(word));
    std::set<std::string> found;
    for (const auto& word : FoundWords) {
        if (!letters.count(word)) return "the found word \"" + word + "\" is not on the board";
        // The insert reports whether the word was new, so a repeated found word is caught while
        // the set is being filled.
        if (!found.insert(word).second) return "the found word \"" + word + "\" is listed twice";
    }
    return "";
}

std::string WordSearchSaveData::IndexProblem(std::size_t modeCount, std::size_t difficultyCount,
                                             std::size_t categoryCount) const {
    auto check = [](int index, std::size_t count, const char* key) -> std::string {
        // -1 is the unset value and passes. With 3 records, -1 to 2 pass; with none, only -1 does.
        // The count is cast to int because comparing a signed -1 with an unsigned count would turn
        // it into a huge number.
        if (index < -1 || index >= static_cast<int>(count))
            return std::string("\"") + key + "\" " + std::to_string(index) + " names none of the " +
                   std::to_string(count) + " records";
        return "";
    };
    // All five checks run before the loop starts, and the first problem in this order is the one
    // returned.
    for (auto problem : {check(SelectedModeIndex, modeCount, "SelectedModeIndex"),
                         check(SelectedDifficultyIndex, difficultyCount, "SelectedDifficultyIndex"),
                         check(ActiveModeIndex, modeCount, "ActiveModeIndex"),
                         check(ActiveDifficultyIndex, difficultyCount, "ActiveDifficultyIndex"),
                         check(ActiveCategoryIndex, categoryCount, "ActiveCategoryIndex")})
        if (!problem.empty()) return problem;
    return "";
}

std::string WriteFileAtomically(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    // A failure here is not reported directly; if the directory is missing, opening the temporary
    // file below fails instead.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    // The temporary file sits in the target's own directory because a rename generally cannot
    // cross file systems.
    const fs::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open " + temporary.string();
        out << text;
        // Stream output is buffered, so a full disk may only show up once it is flushed; the test
        // after it depends on that.
        out.flush();
        if (!out) return "cannot write " + temporary.string();
    }
    // The block above has closed the stream by now, which matters on Windows, where an open file
    // usually cannot be renamed.
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return "cannot replace " + path;
    }
    return "";
}

std::string KeepFileAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        const std::string aside = path + ".corrupt-" + std::to_string(n);
        // Skips names already taken, so earlier kept files are not overwritten: if "-1" exists,
        // "-2" is tried.
        if (fs::exists(aside, error)) continue;
        fs::rename(path, aside, error);
        // Only the first free name is tried. An empty result means failure here, unlike
        // WriteFileAtomically, where it means success.
        return error ? "" : aside;
    }
    // Reached when all 999 names are taken; the original file stays where it was.
    return "";
}

}  // namespace WordSearch
