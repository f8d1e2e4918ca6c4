/*
 * Supplies three level texts, two grids and a list, and a writer that lays them out in a scratch
 * folder with the catalogue, word list and background they belong to.
 */
#pragma once

#include <string>

#include "TestSupport.h"

namespace WordConnectTest {

// ikan across from (0,0); naik down from its n; kian across from naik's k.
inline const std::string kGridLevel = R"({"id":"t-1","type":0,"letters":"nkai","rowCount":4,"colCount":7,"words":[
    {"word":"ikan","awardCoins":false,"vertical":false,"rowIndex":0,"colIndex":0,"coinIndices":[0]},
    {"word":"naik","awardCoins":false,"vertical":true,"rowIndex":0,"colIndex":3,"coinIndices":[]},
    {"word":"kian","awardCoins":false,"vertical":false,"rowIndex":3,"colIndex":3}]})";

inline const std::string kListLevel = R"({"id":"t-2","type":1,"letters":"ipa","words":[
    {"word":"api","awardCoins":true},{"word":"pia","awardCoins":false}]})";

// aku fills row 0 and kau runs down column 1, sharing the k at (0, 1). awardCoins and coinIndices
// are left out here, unlike in the larger grid.
inline const std::string kSmallGridLevel = R"({"id":"t-3","type":0,"letters":"uka","rowCount":3,"colCount":3,"words":[
    {"word":"aku","vertical":false,"rowIndex":0,"colIndex":0},
    {"word":"kau","vertical":true,"rowIndex":0,"colIndex":1}]})";

// A catalogue of one pack with two categories (2 and 1 levels) that passes every check.
inline void WriteValidCatalogue(const ScratchDir& dir) {
    // The paths named in this text must match the files written below. The background is plain
    // text under a .png name, not image data.
    dir.Write("catalogue.json", R"({"wordFile":"words.txt","packs":[{"packName":"Uji","color":"#FF8000",
        "background":"bg/uji.png","categories":[
        {"displayName":"Satu","coinsAwarded":10,"levelFiles":["l/1.json","l/2.json"]},
        {"displayName":"Dua","coinsAwarded":20,"levelFiles":["l/3.json"]}]}]})");
    dir.Write("words.txt", "api\nibu\n");
    dir.Write("bg/uji.png", "picture");
    dir.Write("l/1.json", kGridLevel);
    dir.Write("l/2.json", kListLevel);
    dir.Write("l/3.json", kSmallGridLevel);
}

}  // namespace WordConnectTest
