#include "wordconnect/core/LevelSaveData.h"

#include <cmath>
#include <limits>

namespace WordConnect {

std::u16string ToChars(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        size_t n = 1;
        if (c >= 0xF0) { cp = c & 0x07; n = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; n = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; n = 2; }
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(static_cast<char16_t>(cp & 0xFFFF));
        i += n;
    }
    return out;
}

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
const Json& Empty() {
    static const Json empty = Json::array();
    return empty;
}
const Json* Find(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
}  // namespace

int IntValue(const Json& v) {
    double d = 0;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                                  : static_cast<int>(u);
        }
        auto i = v.get<int64_t>();
        return static_cast<int>(std::clamp<int64_t>(i, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    if (!v.is_number_float()) return 0;
    d = v.get<double>();
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (d >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int>(d);
}
bool BoolValue(const Json& v) { return v.is_boolean() && v.get<bool>(); }
std::string TextValue(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
int Int(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v ? IntValue(*v) : 0;
}
bool Bool(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v && BoolValue(*v);
}
std::string Text(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v ? TextValue(*v) : std::string();
}
const Json& Array(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v && v->is_array() ? *v : Empty();
}
}  // namespace SaveRead

LevelSaveData::LevelSaveData(const LevelData& levelData) { Initialize(levelData); }

LevelSaveData::LevelSaveData(const Json& savedData) { LoadSave(savedData); }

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

void LevelSaveData::InitializeCharacterGrid(const LevelData& levelData) {
    int rows = std::max(0, levelData.BoardRows()), cols = std::max(0, levelData.BoardCols());
    for (int r = 0; r < rows; ++r) characterGrid.emplace_back(static_cast<size_t>(cols), u'\0');
    for (const WordData& w : levelData.Words()) {
        int row = w.BoardRowStartIndex(), col = w.BoardColStartIndex();
        while (row <= w.BoardRowEndIndex() && col <= w.BoardColEndIndex()) {
            if (row >= 0 && row < rows && col >= 0 && col < cols)  // words lie inside the board
                characterGrid[static_cast<size_t>(row)][static_cast<size_t>(col)] = u' ';
            if (w.IsVerticalOnBoard()) ++row;
            else ++col;
        }
    }
}

void LevelSaveData::Reset(const LevelData& levelData) {
    foundWords.clear();
    hintIndicesUsed.clear();
    characterGrid.clear();
    extraWords = 0;
    Initialize(levelData);
}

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

Json LevelSaveData::SaveCharacterGrid() const {
    Json list = Json::array();
    for (auto& row : characterGrid) {
        Json r = Json::array();
        for (char16_t c : row) r.push_back(static_cast<int>(c));
        list.push_back(std::move(r));
    }
    return list;
}

void LevelSaveData::LoadSave(const Json& json) {
    LoadSavedFoundWords(SaveRead::Array(json, "found_words"));
    LoadSavedHintIndices(SaveRead::Array(json, "hint_indices"));
    LoadSavedCharacterGrid(SaveRead::Array(json, "character_grid"));
    completed = SaveRead::Bool(json, "completed");
    extraWords = SaveRead::Int(json, "extra_words");
}

void LevelSaveData::LoadSavedFoundWords(const Json& array) {
    foundWords.clear();
    if (!array.is_array()) return;
    for (const Json& e : array) foundWords.push_back(SaveRead::TextValue(e));
}

void LevelSaveData::LoadSavedHintIndices(const Json& array) {
    hintIndicesUsed.clear();
    if (!array.is_array()) return;
    for (const Json& e : array) {
        std::string key = SaveRead::Text(e, "key");
        std::vector<bool> flags;
        for (const Json& f : SaveRead::Array(e, "value")) flags.push_back(SaveRead::BoolValue(f));
        // A repeated key (never written by the save writer) keeps its first entry.
        if (HintFlags(key)) continue;
        hintIndicesUsed.emplace_back(std::move(key), std::move(flags));
    }
}

void LevelSaveData::LoadSavedCharacterGrid(const Json& array) {
    characterGrid.clear();
    if (!array.is_array()) return;
    for (const Json& e : array) {
        auto& row = characterGrid.emplace_back();
        if (!e.is_array()) continue;  // an item that is not a row reads as an empty row
        for (const Json& c : e) row.push_back(static_cast<char16_t>(static_cast<uint32_t>(SaveRead::IntValue(c)) & 0xFFFFu));
    }
}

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
    LevelSaveData fresh(levelData);
    if (fresh.characterGrid.size() != characterGrid.size()) return fail("the character grid has another number of rows");
    for (size_t r = 0; r < characterGrid.size(); ++r) {
        if (characterGrid[r].size() != fresh.characterGrid[r].size())
            return fail("row " + std::to_string(r) + " of the character grid has another length");
        for (size_t c = 0; c < characterGrid[r].size(); ++c)
            if ((characterGrid[r][c] == u'\0') != (fresh.characterGrid[r][c] == u'\0'))
                return fail("cell " + std::to_string(r) + "," + std::to_string(c) + " of the character grid does not match the words");
    }
    return true;
}

std::string DisplayLetters(const std::string& text) {
    std::string out = text;
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

}  // namespace WordConnect
