/*
 * Holds one level's play record (found words, hint flags per word, letter grid, completion, extra
 * words) and moves it between memory and JSON. A record starts from the level's words through
 * Initialize, from saved JSON through LoadSave, or as kept text that FromStored holds until
 * LoadStored parses it. While that text is held, AppendSaveText writes it back unchanged, so
 * LoadStored has to run before fields are edited. A grid cell is zero where no word passes and a
 * space where a letter cell starts out blank, and FitsLevel relies on that difference to match a
 * record to its level.
 */
#include "wordconnect/core/LevelSaveData.h"

#include <cmath>
#include <limits>

namespace WordConnect {

namespace {
// Bytes of the UTF-8 sequence its lead byte starts; a stray byte counts alone.
size_t SequenceLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }
}  // namespace

// Gives one 16-bit unit per UTF-8 sequence, so positions in the result are letter indices and its
// size sets the length of a word's hint flags.
std::u16string ToChars(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n = SequenceLength(c);
        // The mask strips the length bits from the lead byte and each following byte adds six
        // bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        uint32_t cp = n == 4 ? c & 0x07u : n == 3 ? c & 0x0Fu : n == 2 ? c & 0x1Fu : c;
        // The bound on i + k keeps a sequence cut off at the end of the text from reading past it;
        // the bytes that are there still make one unit.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        // Code points above 0xFFFF keep only their low 16 bits rather than becoming a surrogate
        // pair, which would break the rule of one unit per letter.
        out.push_back(static_cast<char16_t>(cp & 0xFFFF));
        i += n;
    }
    return out;
}

// Steps exactly as ToChars does, so the count equals ToChars(s).size() without building the
// string.
size_t CharCount(const std::string& s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += SequenceLength(static_cast<unsigned char>(s[i]))) ++count;
    return count;
}

// Reverses ToChars for one unit, in one, two or three bytes: 0xE9 gives C3 A9. Four bytes are
// never needed, since a 16-bit unit ends at 0xFFFF.
std::string CharToUtf8(char16_t ch) {
    uint32_t c = ch;
    std::string out;
    if (c < 0x80) out.push_back(static_cast<char>(c));
    else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

namespace SaveRead {
namespace {
// Array returns a reference, so its empty result has to outlive the call; the static provides
// that.
const Json& Empty() {
    static const Json empty = Json::array();
    return empty;
}
// Null stands for both a missing key and a value that is not an object, so the readers below can
// be used on any JSON value.
const Json* Find(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
// Extends the path shown in issues: the prefix ends in its own space or is empty, and the key
// follows in quotes.
std::string Named(const std::string& where, const char* key) { return where + "\"" + key + "\""; }
}  // namespace

int IntValue(const Json& v, JsonText::ReadIssues* issues, const std::string& where) {
    return JsonText::IntValue(v, where, issues);
}
bool BoolValue(const Json& v, JsonText::ReadIssues* issues, const std::string& where) {
    return JsonText::BoolValue(v, where, issues);
}
std::string TextValue(const Json& v, JsonText::ReadIssues* issues, const std::string& where) {
    return JsonText::TextValue(v, where, issues);
}
// A missing key reads as 0 with no issue; only a value that is present goes through the checked
// conversion.
int Int(const Json& o, const char* key, JsonText::ReadIssues* issues, const std::string& where) {
    const Json* v = Find(o, key);
    return v ? IntValue(*v, issues, Named(where, key)) : 0;
}
bool Bool(const Json& o, const char* key, JsonText::ReadIssues* issues, const std::string& where) {
    const Json* v = Find(o, key);
    return v && BoolValue(*v, issues, Named(where, key));
}
std::string Text(const Json& o, const char* key, JsonText::ReadIssues* issues, const std::string& where) {
    const Json* v = Find(o, key);
    return v ? TextValue(*v, issues, Named(where, key)) : std::string();
}
// The result refers into o or to the shared empty array, so o must stay alive while it is used. A
// missing key is silent, while a value of another type is reported and read as empty.
const Json& Array(const Json& o, const char* key, JsonText::ReadIssues* issues, const std::string& where) {
    const Json* v = Find(o, key);
    if (!v) return Empty();
    if (v->is_array()) return *v;
    if (issues) issues->Add(Named(where, key) + " is " + v->type_name() + ", not an array; read as empty");
    return Empty();
}
}  // namespace SaveRead

LevelSaveData::LevelSaveData(const LevelData& levelData) { Initialize(levelData); }

LevelSaveData::LevelSaveData(const Json& savedData) { LoadSave(savedData); }

// Only completed is usable before LoadStored; the lists stay empty and the extra-word count is not
// read from the text yet.
LevelSaveData LevelSaveData::FromStored(JsonText::Document stored, bool completed) {
    LevelSaveData record;
    record.stored_ = std::move(stored);
    record.completed = completed;
    return record;
}

void LevelSaveData::LoadStored(JsonText::ReadIssues* issues, const std::string& where) {
    if (!stored_) return;
    // Kept texts were checked when the file was read: this parse succeeds and nests shallowly.
    LoadSave(Json::parse(stored_->Text(), nullptr, false), issues, where);
    // The text is dropped only after the parse has read it. From here on AppendSaveText writes the
    // fields, and a second LoadStored does nothing.
    stored_.reset();
}

// Adds to the lists without clearing them, so it expects an empty record, as in the constructor or
// after the clears in Reset.
void LevelSaveData::Initialize(const LevelData& levelData) {
    InitializeHintIndices(levelData);  // the accessors parse the file first if needed
    if (levelData.LevelType() == LevelData::Type::Grid) InitializeCharacterGrid(levelData);
}

void LevelSaveData::InitializeHintIndices(const LevelData& levelData) {
    for (const WordData& w : levelData.Words()) {
        if (HintFlags(w.Word())) continue;  // unique-key insert: level words are distinct
        hintIndicesUsed.emplace_back(w.Word(), std::vector<bool>(ToChars(w.Word()).size(), false));
    }
}

// Marks the cells that words cover. Letters are not stored here: a covered cell becomes a space,
// and where words cross the second one writes the same space again.
void LevelSaveData::InitializeCharacterGrid(const LevelData& levelData) {
    int rows = std::max(0, levelData.BoardRows()), cols = std::max(0, levelData.BoardCols());
    for (int r = 0; r < rows; ++r) characterGrid.emplace_back(static_cast<size_t>(cols), u'\0');
    for (const WordData& w : levelData.Words()) {
        int row = w.BoardRowStartIndex(), col = w.BoardColStartIndex();
        // Only one index moves, and the loop ends when it passes its end. A horizontal word on row
        // 2 from column 1 to 3 marks (2,1), (2,2) and (2,3), then stops at column 4.
        while (row <= w.BoardRowEndIndex() && col <= w.BoardColEndIndex()) {
            if (row >= 0 && row < rows && col >= 0 && col < cols)  // words lie inside the board
                characterGrid[static_cast<size_t>(row)][static_cast<size_t>(col)] = u' ';
            if (w.IsVerticalOnBoard()) ++row;
            else ++col;
        }
    }
}

// Puts the board back to its starting state but leaves completed as it was, so a finished level
// stays finished when replayed.
void LevelSaveData::Reset(const LevelData& levelData) {
    foundWords.clear();
    hintIndicesUsed.clear();
    characterGrid.clear();
    extraWords = 0;
    Initialize(levelData);
}

// Builds the tree from the fields alone and does not look at kept text, so a record from
// FromStored needs LoadStored first.
Json LevelSaveData::Save() const {
    Json out = Json::object();
    Json found = Json::array();
    for (auto& w : foundWords) found.push_back(w);
    out["found_words"] = std::move(found);
    out["hint_indices"] = SaveHintIndices();
    out["character_grid"] = SaveCharacterGrid();
    out["completed"] = completed;
    out["extra_words"] = extraWords;
    return out;
}

// Writes the same keys and values as Save straight into the text, without a JSON tree in between.
// A key added to one must be added to the other and to LoadSave.
void LevelSaveData::AppendSaveText(std::string& out) const {
    if (stored_) {
        out += stored_->Text();
        return;
    }
    using JsonText::AppendFlag;
    using JsonText::AppendInteger;
    using JsonText::AppendQuoted;
    out += "{\"found_words\":[";
    for (size_t i = 0; i < foundWords.size(); ++i) {
        if (i) out += ',';
        AppendQuoted(out, foundWords[i]);
    }
    out += "],\"hint_indices\":[";
    for (size_t i = 0; i < hintIndicesUsed.size(); ++i) {
        if (i) out += ',';
        out += "{\"key\":";
        AppendQuoted(out, hintIndicesUsed[i].first);
        out += ",\"value\":[";
        const std::vector<bool>& flags = hintIndicesUsed[i].second;
        for (size_t k = 0; k < flags.size(); ++k) {
            if (k) out += ',';
            AppendFlag(out, flags[k]);
        }
        out += "]}";
    }
    out += "],\"character_grid\":[";
    for (size_t r = 0; r < characterGrid.size(); ++r) {
        if (r) out += ',';
        out += '[';
        const std::vector<char16_t>& row = characterGrid[r];
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) out += ',';
            AppendInteger(out, row[c]);
        }
        out += ']';
    }
    out += "],\"completed\":";
    AppendFlag(out, completed);
    out += ",\"extra_words\":";
    AppendInteger(out, extraWords);
    out += '}';
}

Json LevelSaveData::SaveHintIndices() const {
    Json list = Json::array();
    for (auto& [key, flags] : hintIndicesUsed) {
        Json entry = Json::object();
        entry["key"] = key;
        Json value = Json::array();
        for (bool f : flags) value.push_back(f);
        entry["value"] = std::move(value);
        list.push_back(std::move(entry));
    }
    return list;
}

// Cells are written as numbers, so the zero and space markers survive: no cell, a blank and A
// become [0,32,65].
Json LevelSaveData::SaveCharacterGrid() const {
    Json list = Json::array();
    for (auto& row : characterGrid) {
        Json r = Json::array();
        for (char16_t c : row) r.push_back(static_cast<int>(c));
        list.push_back(std::move(r));
    }
    return list;
}

// Replaces every saved field, and a missing or mistyped part falls back to empty, false or zero. A
// value that is not an object takes the same path, since Find gives null for each key.
void LevelSaveData::LoadSave(const Json& json, JsonText::ReadIssues* issues, const std::string& where) {
    if (issues && !json.is_object()) issues->Add(where + " is " + json.type_name() + ", not an object; read as an empty record");
    using SaveRead::Array;
    foundWords.clear();
    for (const Json& e : Array(json, "found_words", issues, where))
        foundWords.push_back(SaveRead::TextValue(e, issues, where + "\"found_words\" item"));
    hintIndicesUsed.clear();
    for (const Json& e : Array(json, "hint_indices", issues, where)) {
        std::string entryWhere = where + "\"hint_indices\" entry ";
        if (!e.is_object() && issues) issues->Add(entryWhere + "is " + e.type_name() + ", not an object");
        std::string key = SaveRead::Text(e, "key", issues, entryWhere);
        std::vector<bool> flags;
        // The flags are read before the check for a repeated key, so bad items under a repeated
        // key are still reported.
        for (const Json& f : Array(e, "value", issues, entryWhere)) flags.push_back(SaveRead::BoolValue(f, issues, entryWhere + "\"value\" item"));
        // A repeated key (never written by the save writer) keeps its first entry.
        if (HintFlags(key)) continue;
        hintIndicesUsed.emplace_back(std::move(key), std::move(flags));
    }
    characterGrid.clear();
    for (const Json& e : Array(json, "character_grid", issues, where)) {
        // The row is added before its type is checked, so a bad row keeps its place and the rows
        // after it keep their indices.
        auto& row = characterGrid.emplace_back();
        if (!e.is_array()) {  // an item that is not a row reads as an empty row
            if (issues) issues->Add(where + "\"character_grid\" row is " + e.type_name() + ", not an array; read as empty");
            continue;
        }
        // Each cell keeps the low 16 bits of its number, so 65601 would read as 65.
        for (const Json& c : e)
            row.push_back(static_cast<char16_t>(static_cast<uint32_t>(SaveRead::IntValue(c, issues, where + "\"character_grid\" cell")) & 0xFFFFu));
    }
    completed = SaveRead::Bool(json, "completed", issues, where);
    extraWords = SaveRead::Int(json, "extra_words", issues, where);
}

void LevelSaveData::LoadSavedFoundWords(const Json& array) {
    foundWords.clear();
    if (!array.is_array()) return;
    for (const Json& e : array) foundWords.push_back(SaveRead::TextValue(e));
}

// Wraps the array in an object with one key and loads it into a temporary record, which reuses the
// checks of LoadSave while the other fields here stay untouched.
void LevelSaveData::LoadSavedHintIndices(const Json& array) {
    LevelSaveData read;
    read.LoadSave(Json{{"hint_indices", array}});
    hintIndicesUsed = std::move(read.hintIndicesUsed);
}

void LevelSaveData::LoadSavedCharacterGrid(const Json& array) {
    LevelSaveData read;
    read.LoadSave(Json{{"character_grid", array}});
    characterGrid = std::move(read.characterGrid);
}

// The pointer leads into hintIndicesUsed, so it must not be kept across a Reset or a load. Null
// means the word has no entry.
std::vector<bool>* LevelSaveData::HintFlags(const std::string& word) {
    for (auto& e : hintIndicesUsed)
        if (e.first == word) return &e.second;
    return nullptr;
}

const std::vector<bool>* LevelSaveData::HintFlags(const std::string& word) const {
    for (auto& e : hintIndicesUsed)
        if (e.first == word) return &e.second;
    return nullptr;
}

bool LevelSaveData::HasFoundWord(const std::string& word) const {
    for (auto& w : foundWords)
        if (w == word) return true;
    return false;
}

// Checks that a record can be indexed by this level's words and board. Hint entries for other
// words and the found words are not compared, and why is written only on failure.
bool LevelSaveData::FitsLevel(const LevelData& levelData, std::string* why) const {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    for (const WordData& w : levelData.Words()) {
        const std::vector<bool>* flags = HintFlags(w.Word());
        if (!flags) return fail("no hint entry for the word " + w.Word());
        if (flags->size() != ToChars(w.Word()).size()) return fail("the hint entry of " + w.Word() + " has the wrong length");
    }
    if (levelData.LevelType() != LevelData::Type::Grid) return true;
    // A new record built from the level supplies the expected grid. Row count and row length are
    // compared before the cells, which keeps the indexing below within both grids.
    LevelSaveData fresh(levelData);
    if (fresh.characterGrid.size() != characterGrid.size()) return fail("the character grid has another number of rows");
    for (size_t r = 0; r < characterGrid.size(); ++r) {
        if (characterGrid[r].size() != fresh.characterGrid[r].size())
            return fail("row " + std::to_string(r) + " of the character grid has another length");
        // Only zero against non-zero is compared, so a cell already filled with A still matches
        // the space in the new grid.
        for (size_t c = 0; c < characterGrid[r].size(); ++c)
            if ((characterGrid[r][c] == u'\0') != (fresh.characterGrid[r][c] == u'\0'))
                return fail("cell " + std::to_string(r) + "," + std::to_string(c) + " of the character grid does not match the words");
    }
    return true;
}

// Changes only a to z. The bytes of longer UTF-8 sequences fall outside that range, so accented
// letters pass through unchanged and the text stays valid.
std::string DisplayLetters(const std::string& text) {
    std::string out = text;
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

}  // namespace WordConnect
