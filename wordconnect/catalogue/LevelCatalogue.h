#pragma once

// Records of the word-connect level catalogue: packs own categories, categories
// own their levels, a level owns its words. Nothing here depends on the engine,
// so the tools and tests can load and check the same content the game plays.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace WordConnect {

// Log sink shared with the game: level 0 information, 1 warning, 2 error.
using Logger = std::function<void(int level, const std::string& message)>;

inline constexpr int LogInfo = 0;
inline constexpr int LogWarning = 1;
inline constexpr int LogError = 2;

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// Number of characters (UTF-8 code points) of a text. Board cells and the word
// order count characters, not bytes.
int Utf8Length(const std::string& text);

// ASCII lower-casing; the content is plain Latin letters.
std::string ToLowerAscii(std::string text);

// Word order of a level: shorter words first, equal lengths alphabetically.
// The alphabetical step compares case-blind first and lets lower case precede
// upper case only to break a tie, as a culture-aware comparison would; bytes
// beyond ASCII compare by value.
bool WordOrderLess(const std::string& a, const std::string& b);

class WordData {
public:
    WordData() = default;

    const std::string& Word() const { return word; }
    bool AwardCoins() const { return awardCoins; }
    bool IsVerticalOnBoard() const { return isVerticalOnBoard; }
    int BoardRowStartIndex() const { return boardRowStartIndex; }
    int BoardColStartIndex() const { return boardColStartIndex; }
    int BoardRowEndIndex() const { return boardRowEndIndex; }
    int BoardColEndIndex() const { return boardColEndIndex; }
    // Absent on List levels, which carry no coin positions at all.
    const std::optional<std::vector<int>>& CoinIndices() const { return coinIndices; }

    bool ContainsCell(int row, int col) const;

private:
    friend class LevelData;
    // Only a level parse builds words from JSON: it throws on a value of the
    // wrong type, which the parse turns into a log line.
    WordData(const nlohmann::json& wordObject, bool isGridLevel);

    std::string word;
    bool awardCoins = false;
    bool isVerticalOnBoard = false;
    int boardRowStartIndex = 0;
    int boardColStartIndex = 0;
    int boardRowEndIndex = 0;
    int boardColEndIndex = 0;
    std::optional<std::vector<int>> coinIndices;
};

class LevelData {
public:
    enum class Type : std::int32_t { Grid = 0, List = 1 };

    // An empty level that needs no parsing: the stand-in for a missing file.
    LevelData();
    // Keeps the text; parsing waits until a parsed field is first read.
    explicit LevelData(std::string levelFileContents, Logger logger = {});
    // Reads the file only when a parsed field is first read; a file that cannot be read then
    // is logged and leaves the level empty.
    static LevelData FromFile(std::string levelFilePath, Logger logger = {});

    // Parsed fields. Reading any of them parses the file first if needed; the
    // parse result is a cache, hence const access to a lazily filled record.
    const std::string& Id() const;
    Type LevelType() const;
    const std::string& Letters() const;
    const std::vector<WordData>& Words() const;
    int BoardRows() const;
    int BoardCols() const;

    bool IsLoaded() const { return isLoaded; }
    const std::string& LevelFileContents() const { return levelFileContents; }

    // Never throws: a file that is not JSON, or holds a value of the wrong
    // type, is logged and leaves the level empty.
    void ParseLevelFile() const;

    // Case-blind match on the word text; the first in word order wins.
    const WordData* GetLevelWordData(const std::string& word) const;
    // The word of the given direction whose span holds the cell.
    const WordData* GetLevelWordData(bool isVertical, int row, int col) const;
    // The first word of either direction whose span holds the cell, and the
    // cell's position in it; letterIndex is 0 when no word covers the cell.
    const WordData* GetLevelWordData(int row, int col, int& letterIndex) const;

    // Where the level sits in the catalogue; names it in log lines.
    void SetContext(std::string categoryDisplayName, int levelIndexInCategory);
    void SetLogger(Logger newLogger) { logger = std::move(newLogger); }

    int PackIndex = 0;
    int CategoryIndex = 0;
    int LevelIndex = 0;
    int GameLevelNumber = 0;
    int PackLevelNumber = 0;
    int CategoryLevelNumber = 0;

private:
    void Log(int level, const std::string& message) const;
    std::string Describe() const;

    mutable std::string levelFileContents;
    std::string levelFilePath;  // still to be read when not empty
    Logger logger;
    std::optional<std::string> contextCategoryName;
    int contextLevelIndex = 0;

    mutable bool isLoaded = false;
    mutable std::string id;
    mutable Type levelType = Type::Grid;
    mutable std::string letters;
    mutable std::vector<WordData> words;
    mutable int boardRows = 0;
    mutable int boardCols = 0;
};

struct CategoryInfo {
    std::string displayName;
    std::int32_t coinsAwarded = 0;
    // Whole texts of the level files; nullopt marks an entry the content lacks. When the files
    // are read on first use these texts stay empty until then and levelFilePaths says where
    // each file is (empty for an entry that names no file).
    std::vector<std::optional<std::string>> levelFiles;
    std::vector<std::string> levelFilePaths;
    std::vector<LevelData> LevelDatas;
};

struct PackInfo {
    std::string packName;
    Color color;
    // Path of the background picture, relative to the catalogue folder.
    std::string background;
    std::vector<CategoryInfo> categoryInfos;
};

// Numbers every level over the whole game, its pack and its category. Files are
// not parsed. A missing entry keeps an empty level in its place so the numbers
// of the levels after it stay right.
void CreateCategoryLevelDatas(std::vector<PackInfo>& packInfos, const Logger& logger);

// Rebuilds the set of acceptable extra words from the word file's text, one word
// per line-feed separated piece.
void LoadWordFile(const std::string& text, std::unordered_set<std::string>& allWords,
                  const Logger& logger);

struct CatalogueManifest {
    // Word file path relative to the catalogue folder; empty when not named.
    std::string wordFile;
    std::vector<PackInfo> packs;
};

// A JSON number holding a whole value in the 32-bit range (2.0 counts as 2); none otherwise.
std::optional<int> AsInt32(const nlohmann::json& value);

// When the level files are read: all with the manifest, or each when its level is first used
// (a large catalogue then starts without reading thousands of files).
enum class LevelFileReading { WithManifest, OnFirstUse };

// Reads "catalogue.json" of a catalogue folder and the level files it names.
// Problems are logged; a bad pack or category entry is skipped, and a level
// file that cannot be read becomes a missing entry (read on first use, it is
// logged then and its level stays empty).
CatalogueManifest ReadCatalogueManifest(const std::string& assetsDir, const Logger& logger,
                                        LevelFileReading reading = LevelFileReading::WithManifest);
std::vector<PackInfo> LoadCatalogueManifest(const std::string& assetsDir, const Logger& logger);

// Whole contents of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path);

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(const std::string& text);

}  // namespace WordConnect
