/*
 * Tests how levels are numbered, parsed and searched once a catalogue is in memory; no files are
 * involved. CreateCategoryLevelDatas turns the level texts of the packs into LevelData objects and
 * numbers them, but parses nothing. The first accessor call on a level parses its text, so tests
 * that look at IsLoaded or the log depend on the order of their calls. The last group looks words
 * up on a small board by text, by cell, and by direction and cell.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCatalogue.h"
#include "TestSupport.h"

using WordConnect::CategoryInfo;
using WordConnect::CreateCategoryLevelDatas;
using WordConnect::LevelData;
using WordConnect::PackInfo;
using WordConnect::WordData;
using WordConnectTest::LogCapture;

namespace {

// The id is pasted in without escaping. A list level with no words is enough, as the numbering
// does not depend on the content.
std::string LevelText(const std::string& id) { return R"({"id":")" + id + R"(","type":1,"letters":"abc","words":[]})"; }

// Ids are the category name plus a position counted from 0, so the third level of "Buah" is
// "Buah2".
CategoryInfo Category(const std::string& name, int levels) {
    CategoryInfo category;
    category.displayName = name;
    for (int i = 0; i < levels; ++i) category.levelFiles.emplace_back(LevelText(name + std::to_string(i)));
    return category;
}

PackInfo Pack(std::vector<CategoryInfo> categories) {
    PackInfo pack;
    pack.categoryInfos = std::move(categories);
    return pack;
}

// The first three fields are positions counted from 0, the last three are running numbers counted
// from 1.
struct Numbers {
    int pack, category, level, game, inPack, inCategory;
    // The vector comparisons in the tests need this operator.
    bool operator==(const Numbers&) const = default;
};

// Walks packs, categories and levels in stored order, so the rows line up with the expected
// tables.
std::vector<Numbers> AllNumbers(const std::vector<PackInfo>& packs) {
    std::vector<Numbers> all;
    for (const PackInfo& pack : packs) {
        for (const CategoryInfo& category : pack.categoryInfos) {
            for (const LevelData& level : category.LevelDatas) {
                all.push_back({level.PackIndex, level.CategoryIndex, level.LevelIndex, level.GameLevelNumber,
                               level.PackLevelNumber, level.CategoryLevelNumber});
            }
        }
    }
    return all;
}

// Shows positions and running numbers on either side of a bar in failure messages. It must share a
// namespace with Numbers for googletest to find it.
void PrintTo(const Numbers& n, std::ostream* os) {
    *os << "{" << n.pack << "," << n.category << "," << n.level << " | " << n.game << "," << n.inPack << ","
        << n.inCategory << "}";
}

}  // namespace

TEST(CatalogueNumbering, TwoPacksNumberOverGamePackAndCategory) {
    std::vector<PackInfo> packs{Pack({Category("A", 3), Category("B", 2)}), Pack({Category("C", 4)})};
    LogCapture log;
    CreateCategoryLevelDatas(packs, log.Logger());

    // The game number never restarts, the pack number restarts with a pack, and the category
    // number with a category. The first level of B is {0,1,0 | 4,4,1}: fourth in the game and the
    // pack, first in its category. The first level of C is {1,0,0 | 6,1,1}.
    const std::vector<Numbers> expected{
        {0, 0, 0, 1, 1, 1}, {0, 0, 1, 2, 2, 2}, {0, 0, 2, 3, 3, 3}, {0, 1, 0, 4, 4, 1}, {0, 1, 1, 5, 5, 2},
        {1, 0, 0, 6, 1, 1}, {1, 0, 1, 7, 2, 2}, {1, 0, 2, 8, 3, 3}, {1, 0, 3, 9, 4, 4},
    };
    EXPECT_EQ(AllNumbers(packs), expected);
    EXPECT_TRUE(log.lines.empty());
}

TEST(CatalogueNumbering, EmptyCategoryGetsNoLevelsAndDoesNotAdvanceCounters) {
    std::vector<PackInfo> packs{Pack({Category("A", 2), Category("Empty", 0), Category("B", 1)})};
    packs[0].categoryInfos[1].LevelDatas.resize(3);  // stale levels from an earlier build are dropped
    CreateCategoryLevelDatas(packs, {});

    EXPECT_TRUE(packs[0].categoryInfos[1].LevelDatas.empty());
    // B keeps category index 2 although the category before it is empty, while its game and pack
    // numbers go straight from 2 to 3.
    const std::vector<Numbers> expected{{0, 0, 0, 1, 1, 1}, {0, 0, 1, 2, 2, 2}, {0, 2, 0, 3, 3, 1}};
    EXPECT_EQ(AllNumbers(packs), expected);
}

TEST(CatalogueNumbering, MissingEntryIsLoggedAndKeepsItsPlace) {
    CategoryInfo category = Category("Buah", 3);
    // Leaves the same empty slot that the manifest reader leaves for a file it can't read.
    category.levelFiles[1].reset();
    std::vector<PackInfo> packs{Pack({category})};
    LogCapture log;
    CreateCategoryLevelDatas(packs, log.Logger());

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].second, "Null level file in category: Buah");
    EXPECT_EQ(log.lines[0].first, WordConnect::LogError);

    const auto& levels = packs[0].categoryInfos[0].LevelDatas;
    ASSERT_EQ(levels.size(), 3u);
    // The third level stays number 3. Skipping the gap would make it 2 and change the numbers of
    // the levels after it.
    EXPECT_EQ(levels[2].CategoryLevelNumber, 3);
    EXPECT_EQ(levels[2].Id(), "Buah2");
    EXPECT_EQ(levels[1].Id(), "");
    EXPECT_TRUE(levels[1].Words().empty());
    EXPECT_EQ(log.lines.size(), 1u) << "the stand-in level must not be reported again when read";
}

TEST(LevelParsing, BuildingTheCatalogueParsesNothingAndReadingParsesOnce) {
    std::vector<PackInfo> packs{Pack({Category("A", 1)})};
    // Broken text is accepted here without complaint, since it is looked at only when the level is
    // read.
    packs[0].categoryInfos[0].levelFiles.emplace_back("{ broken");
    LogCapture log;
    CreateCategoryLevelDatas(packs, log.Logger());
    const auto& levels = packs[0].categoryInfos[0].LevelDatas;
    // These checks must come before the first accessor call, which would parse the level.
    EXPECT_FALSE(levels[0].IsLoaded());
    EXPECT_FALSE(levels[1].IsLoaded());
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(levels[0].Id(), "A0");
    EXPECT_TRUE(levels[0].IsLoaded());

    // A broken file reports itself once, on first read, however often it is read.
    levels[1].Id();
    // A failed parse is not tried again. If it were, the three calls would log three lines instead
    // of one.
    levels[1].Words();
    levels[1].GetLevelWordData("x");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(LevelParsing, WordsFollowLengthThenAlphabeticalOrder) {
    // The file order is kata, ibu, api, buku. The three-letter words come first as api and ibu,
    // then the four-letter ones as buku and kata.
    LevelData level(R"({"id":"l","type":1,"letters":"kataibupu","words":[
        {"word":"kata"},{"word":"ibu"},{"word":"api"},{"word":"buku"}]})");
    std::vector<std::string> order;
    for (const WordData& word : level.Words()) order.push_back(word.Word());
    EXPECT_EQ(order, (std::vector<std::string>{"api", "ibu", "buku", "kata"}));
}

TEST(LevelParsing, AlphabeticalStepIsCaseBlindWithLowerCaseFirstOnTies) {
    struct Case {
        const char* a;
        const char* b;
        bool aFirst;
    };
    // "zz" comes before "aaa" because length is compared first. "apa" comes before "Api" on the
    // third letter, with case ignored. "api" and "Api" tie until the lower-case one wins. A word
    // is not less than itself, as a sort comparison requires.
    const Case cases[] = {
        {"api", "Api", true}, {"Api", "api", false}, {"apa", "Api", true},
        {"Api", "apa", false}, {"zz", "aaa", true},  {"api", "api", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WordConnect::WordOrderLess(c.a, c.b), c.aFirst) << c.a << " vs " << c.b;
    }
}

TEST(LevelParsing, GridWordsGetEndCellsAndCoinLists) {
    LevelData level(R"({"id":"g","type":0,"letters":"kakiapi","rowCount":5,"colCount":6,"words":[
        {"word":"kaki","rowIndex":2,"colIndex":1,"coinIndices":[3,0]},
        {"word":"api","vertical":true,"rowIndex":0,"colIndex":3,"awardCoins":true}]})");
    ASSERT_EQ(level.Words().size(), 2u);
    // api is second in the file but shorter than kaki, so it is sorted to the front.
    const WordData& api = level.Words()[0];
    const WordData& kaki = level.Words()[1];

    EXPECT_FALSE(kaki.IsVerticalOnBoard());
    EXPECT_EQ(std::pair(kaki.BoardRowStartIndex(), kaki.BoardColStartIndex()), std::pair(2, 1));
    // The end cell is start plus length minus one along the word's direction: kaki starts at
    // column 1 and ends at 1 + 4 - 1 = 4, in the same row.
    EXPECT_EQ(std::pair(kaki.BoardRowEndIndex(), kaki.BoardColEndIndex()), std::pair(2, 4));
    // Coin indices keep the order of the file and are not sorted.
    EXPECT_EQ(kaki.CoinIndices(), (std::vector<int>{3, 0}));

    EXPECT_TRUE(api.IsVerticalOnBoard());
    EXPECT_EQ(std::pair(api.BoardRowEndIndex(), api.BoardColEndIndex()), std::pair(2, 3));
    // On a grid level, a word without "coinIndices" gets an empty list, not an unset optional. The
    // unset state is what words on a list level have.
    ASSERT_TRUE(api.CoinIndices().has_value());
    EXPECT_TRUE(api.CoinIndices()->empty());
    EXPECT_TRUE(api.AwardCoins());

    EXPECT_EQ(level.BoardRows(), 5);
    EXPECT_EQ(level.BoardCols(), 6);
}

TEST(LevelParsing, ListLevelIgnoresBoardKeys) {
    // awardCoins is the one optional word key here that a list level honours. The board keys hold
    // proper values, so the zeros below show they were skipped, not rejected.
    LevelData level(R"({"id":"l","type":1,"letters":"api","rowCount":4,"colCount":7,"words":[
        {"word":"api","awardCoins":true,"vertical":true,"rowIndex":2,"colIndex":3,"coinIndices":[1]}]})");
    EXPECT_EQ(level.LevelType(), LevelData::Type::List);
    EXPECT_EQ(level.BoardRows(), 0);
    EXPECT_EQ(level.BoardCols(), 0);
    const WordData& word = level.Words().at(0);
    EXPECT_TRUE(word.AwardCoins());
    EXPECT_FALSE(word.IsVerticalOnBoard());
    EXPECT_EQ(word.BoardRowStartIndex(), 0);
    EXPECT_EQ(word.BoardColStartIndex(), 0);
    EXPECT_FALSE(word.CoinIndices().has_value());
}

TEST(LevelParsing, AbsentAndNullKeysReadAsDefaults) {
    // A null value reads like an absent key, and an absent type means a grid. An entry without
    // text still yields a word, with empty text.
    LevelData level(R"({"letters":null,"words":[{"rowIndex":null}]})");
    EXPECT_EQ(level.Id(), "");
    EXPECT_EQ(level.LevelType(), LevelData::Type::Grid);
    EXPECT_EQ(level.Letters(), "");
    ASSERT_EQ(level.Words().size(), 1u);
    EXPECT_EQ(level.Words()[0].Word(), "");
    EXPECT_FALSE(level.Words()[0].AwardCoins());
    EXPECT_EQ(level.BoardRows(), 0);
}

// api across from (0,0); ikan down from (0,2), crossing api's i; nasi across
// from (3,2), crossing ikan's n. Word order: api, ikan, nasi.
class WordLookup : public ::testing::Test {
protected:
    // The file lists the words in the reverse of their sorted order, so a lookup that returns api
    // before ikan must follow the sorted order.
    LevelData level{R"({"id":"w","type":0,"letters":"apiknas","rowCount":4,"colCount":6,"words":[
        {"word":"nasi","rowIndex":3,"colIndex":2},
        {"word":"ikan","vertical":true,"rowIndex":0,"colIndex":2},
        {"word":"api","rowIndex":0,"colIndex":0}]})"};

    // Turns a null result into text, so a miss can be compared and printed like a word.
    std::string Text(const WordData* word) { return word == nullptr ? "(none)" : word->Word(); }
};

TEST_F(WordLookup, ByTextIgnoresCase) {
    EXPECT_EQ(Text(level.GetLevelWordData("IKAN")), "ikan");
    EXPECT_EQ(Text(level.GetLevelWordData("Api")), "api");
    // Only whole words match; letters taken from a word are not enough.
    EXPECT_EQ(Text(level.GetLevelWordData("ikn")), "(none)");
}

TEST_F(WordLookup, ByCellGivesEarliestWordAndLetterPosition) {
    struct Case {
        int row, col;
        const char* word;
        int letterIndex;
    };
    // The letter index is the distance from the word's start. Cell (3,5) is 5 - 2 = 3 letters into
    // nasi. Cell (3,2) is letter 3 of ikan and letter 0 of nasi, and ikan wins because it sorts
    // first.
    const Case cases[] = {
        {0, 0, "api", 0},   {0, 2, "api", 2},  // crossing: api precedes ikan
        {1, 2, "ikan", 1},  {3, 2, "ikan", 3},  // crossing: ikan precedes nasi
        {3, 5, "nasi", 3},  {1, 0, "(none)", 0}, {0, 3, "(none)", 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a miss has to write 0 and can't pass by leaving
        // the variable alone.
        int letterIndex = 99;
        const WordData* found = level.GetLevelWordData(c.row, c.col, letterIndex);
        EXPECT_EQ(Text(found), c.word) << "cell " << c.row << "," << c.col;
        EXPECT_EQ(letterIndex, c.letterIndex) << "cell " << c.row << "," << c.col;
    }
}

TEST_F(WordLookup, ByDirectionAndCell) {
    // The first argument selects vertical words, which settles crossings: (0,2) gives ikan going
    // down and api going across. The cell may lie anywhere in the word, as it is the last letter
    // of api.
    EXPECT_EQ(Text(level.GetLevelWordData(true, 0, 2)), "ikan");
    EXPECT_EQ(Text(level.GetLevelWordData(false, 0, 2)), "api");
    EXPECT_EQ(Text(level.GetLevelWordData(false, 3, 2)), "nasi");
    // Cell (1,2) belongs only to the vertical ikan, so asking for a horizontal word finds nothing.
    EXPECT_EQ(Text(level.GetLevelWordData(false, 1, 2)), "(none)");
    EXPECT_EQ(Text(level.GetLevelWordData(true, 0, 0)), "(none)");
}
