#pragma once
// Small catalogues built in the test: level files as JSON text, categories and packs.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "wordconnect/catalogue/LevelCatalogue.h"

namespace wcbuild {

using namespace WordConnect;

// A record's character grid as one line: '#' for a cell outside the words, '_' for one not yet
// shown, rows ended by '/'.
inline std::string GridText(const std::vector<std::vector<char16_t>>& grid) {
    std::string out;
    for (const auto& row : grid) {
        for (char16_t cell : row) out += cell == u'\0' ? '#' : cell == u' ' ? '_' : static_cast<char>(cell);
        out += '/';
    }
    return out;
}

struct W {
    std::string word;
    bool vertical = false;
    int row = 0, col = 0;
    std::vector<int> coins = {};
    bool awardCoins = false;
};

inline std::string GridLevel(const std::string& id, const std::string& letters, int rows, int cols, const std::vector<W>& words) {
    nlohmann::json j;
    j["id"] = id;
    j["type"] = 0;
    j["letters"] = letters;
    j["rowCount"] = rows;
    j["colCount"] = cols;
    j["words"] = nlohmann::json::array();
    for (auto& w : words)
        j["words"].push_back({{"word", w.word}, {"awardCoins", w.awardCoins}, {"vertical", w.vertical}, {"rowIndex", w.row},
                              {"colIndex", w.col}, {"coinIndices", w.coins}});
    return j.dump();
}

inline std::string ListLevel(const std::string& id, const std::string& letters, const std::vector<W>& words) {
    nlohmann::json j;
    j["id"] = id;
    j["type"] = 1;
    j["letters"] = letters;
    j["words"] = nlohmann::json::array();
    for (auto& w : words) j["words"].push_back({{"word", w.word}, {"awardCoins", w.awardCoins}});
    return j.dump();
}

inline CategoryInfo Category(const std::string& name, int coins, std::vector<std::string> files) {
    CategoryInfo c;
    c.displayName = name;
    c.coinsAwarded = coins;
    for (auto& f : files) c.levelFiles.emplace_back(f);
    return c;
}

inline PackInfo Pack(const std::string& name, std::vector<CategoryInfo> cats) {
    PackInfo p;
    p.packName = name;
    p.color = {1.0f, 0.44f, 0.35f, 1};
    p.categoryInfos = std::move(cats);
    return p;
}

// Crossword "adu" (row 2) and "dua" (column 0) sharing the cell (2,0).
inline std::string LevelG1(const std::string& id = "g1") {
    return GridLevel(id, "aud", 3, 3, {{"adu", false, 2, 0, {1}}, {"dua", true, 0, 0}});
}
// List of api, ibu, buku.
inline std::string LevelL1(const std::string& id = "l1") {
    return ListLevel(id, "apibuku", {{"buku"}, {"api"}, {"ibu"}});
}

// Two packs: pack 0 with "Rumah" (g1, l1, g3) and "Dapur" (d1, d2); pack 1 with "Kebun" (k1).
inline std::vector<PackInfo> DefaultPacks() {
    return {Pack("Rumahku", {Category("Rumah", 25, {LevelG1("g1"), LevelL1("l1"), LevelG1("g3")}),
                             Category("Dapur", 30, {LevelG1("d1"), LevelL1("d2")})}),
            Pack("Kebun", {Category("Taman", 40, {LevelG1("k1")})})};
}

inline const std::string kWordFile = "uda\nDua\naud\nkata\n";

}  // namespace wcbuild
