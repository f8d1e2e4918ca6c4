#pragma once
// the progress record of one word-connect level, its stored form in both
// directions, and the check that a stored record still fits its level.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/JsonText.h"
#include "wordconnect/catalogue/LevelCatalogue.h"

namespace WordConnect {

using Json = nlohmann::ordered_json;

// Characters of a UTF-8 text as 16-bit units (one per code point; the content is Latin).
std::u16string ToChars(const std::string& text);
// ToChars(text).size(), without making the characters.
size_t CharCount(const std::string& text);
// One 16-bit character as UTF-8.
std::string CharToUtf8(char16_t c);
// Letters as the player sees them: upper case, while files and judging keep their own case.
std::string DisplayLetters(const std::string& text);

class LevelSaveData {
public:
    using HintEntry = std::pair<std::string, std::vector<bool>>;

    // From a level: empty collections, not completed, 0 extra words, then Initialize.
    explicit LevelSaveData(const LevelData& levelData);
    // From a stored record (the "data" object of the save file); never throws.
    explicit LevelSaveData(const Json& savedData);
    // A record read from the save file keeps its stored text (checked JSON, shared with the
    // section it was read from) until its level starts: only `completed` is known before
    // LoadStored. Loading and saving then cost nothing for the levels not played, and such a
    // record is written back exactly as it was read.
    static LevelSaveData FromStored(JsonText::Document stored, bool completed);
    bool IsStored() const { return stored_.has_value(); }
    // Reads the kept text into the fields (values it cannot take go to issues, named under
    // `where`) and drops the text. Nothing for a record not stored.
    void LoadStored(JsonText::ReadIssues* issues = nullptr, const std::string& where = "");

    std::vector<std::string> foundWords;
    std::vector<HintEntry> hintIndicesUsed;  // table in insertion order
    std::vector<std::vector<char16_t>> characterGrid;
    bool completed = false;
    int extraWords = 0;

    void Initialize(const LevelData& levelData);
    void InitializeHintIndices(const LevelData& levelData);
    void InitializeCharacterGrid(const LevelData& levelData);
    // Clears found words, hints and grid, extraWords = 0, Initialize again; keeps completed.
    void Reset(const LevelData& levelData);

    Json Save() const;
    // The stored form as save text, the same bytes as Save() turned into text.
    void AppendSaveText(std::string& out) const;
    Json SaveHintIndices() const;
    Json SaveCharacterGrid() const;

    void LoadSave(const Json& json, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
    void LoadSavedFoundWords(const Json& array);
    void LoadSavedHintIndices(const Json& array);
    void LoadSavedCharacterGrid(const Json& array);

    // The flags of a word, or null when the table has no entry for it.
    std::vector<bool>* HintFlags(const std::string& word);
    const std::vector<bool>* HintFlags(const std::string& word) const;
    bool HasFoundWord(const std::string& word) const;

    // Mend: true when the record matches its level (every level word has a flag list of the
    // word's length; a Grid level's grid is boardRows x boardCols with 0 exactly off the
    // words). When false, `why` says what does not fit.
    bool FitsLevel(const LevelData& levelData, std::string* why = nullptr) const;

    bool operator==(const LevelSaveData&) const = default;

private:
    LevelSaveData() = default;
    std::optional<JsonText::Document> stored_;
};

// Reading conventions: a missing value reads as 0, false, "" or []; a mistyped one the same,
// and with issues given it is named there (as where + key); integers saturate at 32 bits.
namespace SaveRead {
int Int(const Json& object, const char* key, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
bool Bool(const Json& object, const char* key, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
std::string Text(const Json& object, const char* key, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
const Json& Array(const Json& object, const char* key, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
int IntValue(const Json& value, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
bool BoolValue(const Json& value, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
std::string TextValue(const Json& value, JsonText::ReadIssues* issues = nullptr, const std::string& where = "");
}  // namespace SaveRead

}  // namespace WordConnect
