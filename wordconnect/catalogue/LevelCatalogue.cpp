/*
 * Turns a catalogue folder into records the game can play: the manifest becomes packs and
 * categories, and level texts become boards and sorted words. ReadCatalogueManifest builds the
 * packs first, then CreateCategoryLevelDatas makes one numbered level per file entry, and a level
 * parses its text when a parsed field is first read. Inside a level parse a wrong type travels as
 * an exception up to ParseLevelFile, which logs it and leaves the level empty. Other trouble is
 * logged and passed by, so one bad entry does not stop the rest from loading.
 */
#include "LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/JsonText.h"

namespace WordConnect {

using nlohmann::json;

namespace {

// A value of the wrong JSON type somewhere in a level file. Never leaves this
// file: ParseLevelFile reports it as a log line.
struct LevelFileTypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Absent keys and explicit nulls both read as the default.
const json* FindValue(const json& object, const char* key) {
    // The returned pointer refers into the object itself, so it is good only while that object
    // lives unchanged.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string Where(const char* key, const std::string& owner) {
    return "\"" + std::string(key) + "\"" + owner;
}

// A missing value reads as an empty string, while a value of another type throws instead of being
// converted, so a number in place of a word is reported.
std::string ReadString(const json& object, const char* key, const std::string& owner) {
    const json* value = FindValue(object, key);
    if (value == nullptr) return {};
    if (!value->is_string()) throw LevelFileTypeError(Where(key, owner) + " is not a string");
    return value->get<std::string>();
}

bool ReadBool(const json& object, const char* key, const std::string& owner) {
    const json* value = FindValue(object, key);
    if (value == nullptr) return false;
    if (!value->is_boolean()) throw LevelFileTypeError(Where(key, owner) + " is not a boolean");
    return value->get<bool>();
}


// AsInt32 judges the number, so 2.0 passes as 2, while 2.5 or 3000000000 throws. A missing value
// reads as 0, which makes a level without a "type" a Grid level.
int ReadInt(const json& object, const char* key, const std::string& owner) {
    const json* value = FindValue(object, key);
    if (value == nullptr) return 0;
    auto result = AsInt32(*value);
    if (!result) throw LevelFileTypeError(Where(key, owner) + " is not a 32-bit integer");
    return *result;
}

// A fixed list of characters keeps the result independent of the process locale, which
// std::isspace would follow.
bool IsAsciiSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// For a text of nothing but spaces the first loop runs begin up to end, the second loop then has
// nothing to do, and the result is empty.
std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsAsciiSpace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && IsAsciiSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Without a sink the message goes to standard error and its level is dropped, so load problems
// show up in tools that pass no logger.
void Emit(const Logger& logger, int level, const std::string& message) {
    if (logger) {
        logger(level, message);
    } else {
        std::cerr << message << '\n';
    }
}

}  // namespace

// Accepts any JSON number holding a whole value in the 32-bit range, so a
// writer that emits 2.0 for 2 is still understood.
std::optional<int> AsInt32(const json& value) {
    // The library counts unsigned numbers as integers too, so the unsigned case is split off
    // inside. Reading it as 64-bit unsigned keeps a value above the signed 64-bit range from
    // turning negative before the limit is tested.
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            return static_cast<int>(u);
        }
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(i);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // A NaN differs from itself and fails the first test; an infinity equals its own
        // truncation but fails a range test. Both must be turned away before the cast, which is
        // undefined for values that int cannot hold.
        if (std::trunc(d) != d || d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(d);
    }
    return std::nullopt;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "é" is stored as C3 A9: C3
// counts, A9 masks to 80 and does not, giving 1. Malformed text is not detected, only counted by
// the same rule.
int Utf8Length(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Bytes outside 'A' to 'Z' stay as they are, so the parts of multi-byte characters survive and the
// byte length never changes.
std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Two words rank as equal only when their bytes are identical, which gives the sort one fixed
// order whatever the order in the file, apart from exact repeats.
bool WordOrderLess(const std::string& a, const std::string& b) {
    int lengthA = Utf8Length(a);
    int lengthB = Utf8Length(b);
    if (lengthA != lengthB) return lengthA < lengthB;
    std::string foldedA = ToLowerAscii(a);
    std::string foldedB = ToLowerAscii(b);
    if (foldedA != foldedB) return foldedA < foldedB;
    // Equal folded texts have equal byte lengths, so b can be indexed by a's size. For "cat"
    // against "Cat" the first bytes are 99 and 67, so "cat" comes first.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return a[i] > b[i];  // 'a' > 'A' in ASCII: lower case first
    }
    return false;
}

// ---------------------------------------------------------------- WordData

WordData::WordData(const json& wordObject, bool isGridLevel) {
    // Builds one word from its JSON object. A word of a level that is not a Grid stops after the
    // text and the coin flag: its board position stays zero and coinIndices stays without a value.
    word = ReadString(wordObject, "word", "");
    awardCoins = ReadBool(wordObject, "awardCoins", "");
    if (!isGridLevel) return;

    isVerticalOnBoard = ReadBool(wordObject, "vertical", "");
    boardRowStartIndex = ReadInt(wordObject, "rowIndex", "");
    boardColStartIndex = ReadInt(wordObject, "colIndex", "");
    // The end cell is inclusive, hence the - 1: a horizontal "CAT" starting at column 2 ends at 2
    // + 3 - 1 = 4. An empty word ends one cell before its start, so ContainsCell is false for
    // every cell.
    int n = Utf8Length(word);
    if (isVerticalOnBoard) {
        boardRowEndIndex = boardRowStartIndex + n - 1;
        boardColEndIndex = boardColStartIndex;
    } else {
        boardRowEndIndex = boardRowStartIndex;
        boardColEndIndex = boardColStartIndex + n - 1;
    }

    // A Grid word always gets a list, empty when the file gives no coins; that keeps "no coins on
    // this word" apart from the missing list of a List level.
    coinIndices.emplace();
    if (const json* indices = FindValue(wordObject, "coinIndices")) {
        if (!indices->is_array()) throw LevelFileTypeError("\"coinIndices\" is not an array");
        for (const json& element : *indices) {
            auto index = AsInt32(element);
            if (!index) throw LevelFileTypeError("an element of \"coinIndices\" is not a 32-bit integer");
            coinIndices->push_back(*index);
        }
    }
}

// Start and end share the row of a horizontal word and the column of a vertical one, so this
// rectangle test covers a strip one cell wide and needs no look at the direction.
bool WordData::ContainsCell(int row, int col) const {
    return boardRowStartIndex <= row && row <= boardRowEndIndex && boardColStartIndex <= col &&
           col <= boardColEndIndex;
}

// ---------------------------------------------------------------- LevelData

LevelData::LevelData() : isLoaded(true) {}

// Leaves isLoaded false, so the text is parsed on the first accessor call; the default constructor
// sets it true and so never triggers a parse through an accessor.
LevelData::LevelData(std::string contents, Logger newLogger)
    : levelFileContents(std::move(contents)), logger(std::move(newLogger)) {}

// Stores only the path. A path that is not empty tells ParseLevelFile to read the file and replace
// the empty text kept here.
LevelData LevelData::FromFile(std::string path, Logger newLogger) {
    LevelData level(std::string(), std::move(newLogger));
    level.levelFilePath = std::move(path);
    return level;
}

// The index counts from zero; Describe adds one for the log. It has to be set before the first
// parsed field is read if a parse error is to name the category.
void LevelData::SetContext(std::string categoryDisplayName, int levelIndexInCategory) {
    contextCategoryName = std::move(categoryDisplayName);
    contextLevelIndex = levelIndexInCategory;
}

void LevelData::Log(int level, const std::string& message) const { Emit(logger, level, message); }

std::string LevelData::Describe() const {
    if (!contextCategoryName) return "Level file";
    return "Level file " + std::to_string(contextLevelIndex + 1) + " of category '" + *contextCategoryName + "'";
}

// Fills the cached fields behind const accessors without any lock, so the first read of a level
// must not happen on two threads at once. Calling it again parses again and, with a path set,
// reads the file again; references and word pointers handed out earlier then no longer hold.
void LevelData::ParseLevelFile() const {
    // Marked first so that an accessor reached during the parse does not parse again.
    isLoaded = true;

    // Old results go before anything can fail, so each early return below leaves an empty Grid
    // level and no remains of an earlier parse.
    id.clear();
    levelType = Type::Grid;
    letters.clear();
    words.clear();
    boardRows = 0;
    boardCols = 0;

    // An unreadable file counts as loaded too: the error is logged once and later accessors just
    // see the empty level.
    if (!levelFilePath.empty()) {
        auto contents = ReadTextFile(levelFilePath);
        if (!contents) {
            Log(LogError, "[LevelCatalogue] Cannot read level file " + levelFilePath);
            return;
        }
        levelFileContents = std::move(*contents);
    }

    json root;
    try {
        root = json::parse(levelFileContents);
    } catch (const json::exception& e) {
        Log(LogError, "[LevelData] " + Describe() + " is not valid JSON: " + e.what());
        return;
    }

    try {
        if (!root.is_object()) throw LevelFileTypeError("the file is not a JSON object");

        // Values are gathered in locals and moved into the fields only after the last check. If
        // word 5 has a bad type, the four words before it are dropped along with the id and
        // letters.
        std::string parsedId = ReadString(root, "id", "");
        // The cast accepts any integer, so a type other than 0 or 1 is kept as read. Such a level
        // is neither Grid nor List, and its words are read without board positions.
        auto parsedType = static_cast<Type>(ReadInt(root, "type", ""));
        std::string parsedLetters = ReadString(root, "letters", "");
        bool isGrid = parsedType == Type::Grid;

        std::vector<WordData> parsedWords;
        if (const json* wordArray = FindValue(root, "words")) {
            if (!wordArray->is_array()) throw LevelFileTypeError("\"words\" is not an array");
            parsedWords.reserve(wordArray->size());
            for (std::size_t i = 0; i < wordArray->size(); ++i) {
                const json& element = (*wordArray)[i];
                if (!element.is_object()) {
                    throw LevelFileTypeError("word " + std::to_string(i + 1) + " is not a JSON object");
                }
                // The word constructor knows the key but not its place in the array, so the error
                // is caught here and thrown again with the word number, counted from one.
                try {
                    parsedWords.push_back(WordData(element, isGrid));
                } catch (const LevelFileTypeError& e) {
                    throw LevelFileTypeError(std::string(e.what()) + " in word " + std::to_string(i + 1));
                }
            }
        }
        // The order fixed here is what the lookups mean by "first" and what a List level's rows
        // are numbered by. Sorting happens before anyone can hold a pointer to a word, so no
        // pointer is moved off its word.
        std::stable_sort(parsedWords.begin(), parsedWords.end(),
                         [](const WordData& a, const WordData& b) { return WordOrderLess(a.Word(), b.Word()); });

        int parsedRows = 0;
        int parsedCols = 0;
        if (isGrid) {
            parsedRows = ReadInt(root, "rowCount", "");
            parsedCols = ReadInt(root, "colCount", "");
        }

        id = std::move(parsedId);
        levelType = parsedType;
        letters = std::move(parsedLetters);
        words = std::move(parsedWords);
        boardRows = parsedRows;
        boardCols = parsedCols;
    } catch (const LevelFileTypeError& e) {
        Log(LogError, "[LevelData] " + Describe() + " has a value of the wrong type: " + e.what());
    }
}

const std::string& LevelData::Id() const {
    if (!isLoaded) ParseLevelFile();
    return id;
}

LevelData::Type LevelData::LevelType() const {
    if (!isLoaded) ParseLevelFile();
    return levelType;
}

const std::string& LevelData::Letters() const {
    if (!isLoaded) ParseLevelFile();
    return letters;
}

// The vector keeps its place until the level is parsed again; callers hold pointers to its
// elements across a whole game action.
const std::vector<WordData>& LevelData::Words() const {
    if (!isLoaded) ParseLevelFile();
    return words;
}

int LevelData::BoardRows() const {
    if (!isLoaded) ParseLevelFile();
    return boardRows;
}

int LevelData::BoardCols() const {
    if (!isLoaded) ParseLevelFile();
    return boardCols;
}

namespace {
// ToLowerAscii(a) == ToLowerAscii(b) without making either text.
bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    // Folding ASCII letters keeps the byte count, so texts of different size cannot match, and the
    // loop may index both by one size.
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
}  // namespace

// The pointer belongs to this level's word list and is null when no word matches.
const WordData* LevelData::GetLevelWordData(const std::string& word) const {
    for (const WordData& candidate : Words()) {
        if (SameIgnoringAsciiCase(candidate.Word(), word)) return &candidate;
    }
    return nullptr;
}

const WordData* LevelData::GetLevelWordData(bool isVertical, int row, int col) const {
    for (const WordData& candidate : Words()) {
        if (candidate.IsVerticalOnBoard() == isVertical && candidate.ContainsCell(row, col)) return &candidate;
    }
    return nullptr;
}

// The words are sorted shorter first, so where two words cross, the cell is answered with the
// shorter one. The index is the distance from the word's start along its direction: a vertical
// word starting at row 2 has its letter 2 at row 4.
const WordData* LevelData::GetLevelWordData(int row, int col, int& letterIndex) const {
    letterIndex = 0;
    for (const WordData& candidate : Words()) {
        if (!candidate.ContainsCell(row, col)) continue;
        letterIndex = candidate.IsVerticalOnBoard() ? row - candidate.BoardRowStartIndex()
                                                    : col - candidate.BoardColStartIndex();
        return &candidate;
    }
    return nullptr;
}

// ---------------------------------------------------------------- catalogue

void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos, const Logger& logger) {
    // The game counter runs through all packs, the pack counter starts again in each. With
    // categories of 3 and 2 levels in the first pack, the second category starts at 4 in both, and
    // the next pack starts at game number 6 and pack number 1.
    int gameCounter = 1;
    for (std::size_t p = 0; p < packInfos.size(); ++p) {
        int packCounter = 1;
        for (std::size_t c = 0; c < packInfos[p].categoryInfos.size(); ++c) {
            CategoryInfo& category = packInfos[p].categoryInfos[c];
            // Makes a second call rebuild the levels instead of adding to them. Every pointer to
            // an earlier LevelData of this category is lost by it, such as the one in an
            // ActiveLevel.
            category.LevelDatas.clear();
            category.LevelDatas.reserve(category.levelFiles.size());
            for (std::size_t k = 0; k < category.levelFiles.size(); ++k) {
                const std::optional<std::string>& entry = category.levelFiles[k];
                LevelData level;
                // The path is tested before the text, because an entry to be read on first use
                // also holds a present but empty text, which would otherwise be parsed as the
                // level.
                if (k < category.levelFilePaths.size() && !category.levelFilePaths[k].empty()) {
                    level = LevelData::FromFile(category.levelFilePaths[k], logger);
                } else if (entry) {
                    level = LevelData(*entry, logger);
                } else {
                    Emit(logger, LogError, "Null level file in category: " + category.displayName);
                }
                int index = static_cast<int>(k);
                level.SetContext(category.displayName, index);
                level.PackIndex = static_cast<int>(p);
                level.CategoryIndex = static_cast<int>(c);
                level.LevelIndex = index;
                level.GameLevelNumber = gameCounter + index;
                level.PackLevelNumber = packCounter + index;
                level.CategoryLevelNumber = index + 1;
                category.LevelDatas.push_back(std::move(level));
            }
            int count = static_cast<int>(category.levelFiles.size());
            gameCounter += count;
            packCounter += count;
        }
    }
}

// Pieces are trimmed and lower-cased before they are stored, so a lookup has to lower-case its
// word as well. The old set is emptied first, and the words of two files are never mixed.
void LoadWordFile(const std::string& text, std::unordered_set<std::string>& allWords, const Logger& logger) {
    allWords.clear();
    // A resource loader hands over the text without its byte-order mark.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // One piece follows each line feed and one precedes the first, so this is the largest number
    // of entries, and the set need not rehash while it fills.
    allWords.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        piece.erase(std::remove(piece.begin(), piece.end(), '\r'), piece.end());
        std::string word = ToLowerAscii(Trim(piece));
        // insert reports false when the word is already there. As the text is folded by now, "Cat"
        // after "cat" is logged as a duplicate.
        if (!allWords.insert(word).second) {
            Emit(logger, LogWarning, "[GameController] Word File contains a duplicate word: " + word);
        }
        // Leaving only after the piece is stored keeps a last word that has no line feed behind
        // it.
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// The stream opens at its end so that tellg gives the size, and in binary mode so that this size
// matches the bytes read. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string contents(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // A short read gives nullopt; otherwise the tail would be the zero bytes the string was filled
    // with.
    if (!in.read(contents.data(), size)) return std::nullopt;
    return contents;
}

// Each channel is two hex digits scaled to 0..1: "#FF8000" gives 255 / 255 = 1 for red, 8 * 16 + 0
// = 128 and so about 0.502 for green, and 0 for blue. One bad digit rejects the whole colour.
std::optional<Color> ParseHexColor(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    auto channel = [&](std::size_t at) -> std::optional<float> {
        int value = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            char c = text[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return std::nullopt;
            value = value * 16 + digit;
        }
        return static_cast<float>(value) / 255.0f;
    };
    Color color;
    auto r = channel(1), g = channel(3), b = channel(5);
    if (!r || !g || !b) return std::nullopt;
    color.r = *r;
    color.g = *g;
    color.b = *b;
    // With only six digits alpha keeps its default of 1, fully opaque.
    if (text.size() == 9) {
        auto a = channel(7);
        if (!a) return std::nullopt;
        color.a = *a;
    }
    return color;
}

namespace {
// A member of a manifest object; with the key repeated the last one counts, as in a parsed tree.
std::optional<JsonText::Value> Field(const JsonText::Value& object, std::string_view key) {
    std::optional<JsonText::Value> found;
    object.Members([&](std::string_view name, const JsonText::Value& value) {
        if (name == key) found = value;
    });
    return found;
}

// Text() is the raw JSON, so a leading quote marks a string. A missing key and a value of another
// type look the same to the caller.
std::optional<std::string> StringField(const JsonText::Value& object, std::string_view key) {
    auto value = Field(object, key);
    if (!value || value->Text()[0] != '"') return std::nullopt;
    return JsonText::Unquote(value->Text());
}

// The folder joined with a file name as std::filesystem joins them, without building paths: ten
// thousand level names are joined at every start.
std::string JoinPath(const std::string& folder, const std::string& file) {
    // A file name that starts with '/' replaces the folder, and a folder that already ends in '/'
    // gets no second one: "assets" and "a.json" give "assets/a.json".
    if (folder.empty() || (!file.empty() && file[0] == '/')) return file;
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}
}  // namespace

// Returns what could be read, at worst an empty manifest, and reports problems through the logger
// alone. A caller that must know whether the load went well has to look at the result or the log.
CatalogueManifest ReadCatalogueManifest(const std::string& assetsDir, const Logger& logger,
                                        LevelFileReading reading) {
    namespace fs = std::filesystem;
    CatalogueManifest manifest;
    const std::string manifestPath = (fs::path(assetsDir) / "catalogue.json").string();
    auto error = [&](const std::string& message) { Emit(logger, LogError, "[LevelCatalogue] " + message); };

    auto text = ReadTextFile(manifestPath);
    if (!text) {
        error("Cannot read the catalogue manifest " + manifestPath);
        return manifest;
    }
    // Checked and indexed in one pass down to the level file names; no tree is built.
    std::string why;
    auto document = JsonText::Document::Read(std::move(*text), 6, &why);
    if (!document) {
        error("The catalogue manifest " + manifestPath + " is " + why);
        return manifest;
    }
    const JsonText::Value root = document->Root();
    if (!root.IsObject()) {
        error("The catalogue manifest " + manifestPath + " is not a JSON object");
        return manifest;
    }

    // A missing word file does not end the read: the packs are still loaded and wordFile stays
    // empty.
    if (auto wordFile = StringField(root, "wordFile")) {
        manifest.wordFile = *wordFile;
    } else {
        error("The catalogue manifest names no word file");
    }

    auto packs = Field(root, "packs");
    if (!packs || !packs->IsArray()) {
        error("The catalogue manifest has no \"packs\" array");
        return manifest;
    }
    // Counts skipped entries too, so the number in a message is the pack's position in the
    // manifest, from one.
    std::size_t p = 0;
    packs->Elements([&](const JsonText::Value& packJson) {
        if (!packJson.IsObject()) {
            error("Pack " + std::to_string(++p) + " is not a JSON object; skipped");
            return;
        }
        ++p;
        // Built aside and added only at the end, so a pack skipped for want of categories leaves
        // nothing behind. Each return in here leaves just the callback for this element, and the
        // next pack still gets its turn.
        PackInfo pack;
        pack.packName = StringField(packJson, "packName").value_or("");
        // Without a colour text, or with one that cannot be read, the pack keeps the default
        // opaque white.
        if (auto colorText = StringField(packJson, "color")) {
            if (auto color = ParseHexColor(*colorText)) {
                pack.color = *color;
            } else {
                error("Pack '" + pack.packName + "' has an unreadable colour " + *colorText);
            }
        }
        pack.background = StringField(packJson, "background").value_or("");

        auto categories = Field(packJson, "categories");
        if (!categories || !categories->IsArray()) {
            error("Pack '" + pack.packName + "' has no \"categories\" array; skipped");
            return;
        }
        std::size_t c = 0;
        categories->Elements([&](const JsonText::Value& categoryJson) {
            ++c;
            if (!categoryJson.IsObject()) {
                error("Category " + std::to_string(c) + " of pack '" + pack.packName + "' is not a JSON object; skipped");
                return;
            }
            CategoryInfo category;
            category.displayName = StringField(categoryJson, "displayName").value_or("");
            if (auto coins = Field(categoryJson, "coinsAwarded")) {
                // Only this one value is turned into a JSON tree, so that AsInt32 can apply the
                // same number rule as in level files.
                if (auto value = AsInt32(json::parse(coins->Text()))) {
                    category.coinsAwarded = *value;
                } else {
                    error("Category '" + category.displayName + "' has an unreadable coinsAwarded");
                }
            }
            // A category without this key is kept, with no levels and no message.
            auto files = Field(categoryJson, "levelFiles");
            if (files && files->IsArray()) {
                files->Elements([&](const JsonText::Value& file) {
                    if (file.Text()[0] != '"') {
                        error("Category '" + category.displayName + "' names a level file that is not a text");
                        // The entry stays as a gap so that later levels keep their index. The path
                        // list gets an empty entry as well, since both lists are read by the same
                        // index.
                        category.levelFiles.emplace_back(std::nullopt);
                        if (reading == LevelFileReading::OnFirstUse) category.levelFilePaths.emplace_back();
                        return;
                    }
                    std::string path = JoinPath(assetsDir, JsonText::Unquote(file.Text()));
                    if (reading == LevelFileReading::OnFirstUse) {
                        // The empty text marks the entry as present; the path at the same index
                        // says where the real text is.
                        category.levelFiles.emplace_back(std::string());
                        category.levelFilePaths.push_back(std::move(path));
                        return;
                    }
                    auto contents = ReadTextFile(path);
                    if (!contents) error("Cannot read level file " + path);
                    category.levelFiles.push_back(std::move(contents));
                });
            } else if (files) {
                error("Category '" + category.displayName + "' has a \"levelFiles\" value that is not an array");
            }
            pack.categoryInfos.push_back(std::move(category));
        });
        manifest.packs.push_back(std::move(pack));
    });
    return manifest;
}

// Reads every level file at once, the default, and drops the word file name.
std::vector<PackInfo> LoadCatalogueManifest(const std::string& assetsDir, const Logger& logger) {
    return ReadCatalogueManifest(assetsDir, logger).packs;
}

}  // namespace WordConnect
