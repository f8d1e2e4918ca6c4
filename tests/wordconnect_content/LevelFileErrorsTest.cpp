/*
 * Tests what happens when a level text can't be parsed or holds values of the wrong type. A broken
 * level must read as wholly empty and log one error that names its category, its position and the
 * reason. Parsing happens on first access, so the log is checked after the accessors have run. The
 * later tests mark the limits of the type checks: keys of the other level type are ignored, and
 * whole numbers written as decimals are accepted.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCatalogue.h"
#include "TestSupport.h"

using WordConnect::CategoryInfo;
using WordConnect::LevelData;
using WordConnect::PackInfo;
using WordConnectTest::LogCapture;

namespace {

// Plain pointers are enough here because the table holds only string literals.
struct BadFile {
    const char* name;
    const char* text;
    const char* reason;  // what the log line must say after naming the level
};

// Makes googletest show the case name instead of the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* os) { *os << file.name; }

class BrokenLevelFile : public ::testing::TestWithParam<BadFile> {};

// 4294967296 is 2 to the power 32. Cut down to 32 bits it would become 0 and pass for a grid
// level, so the range has to be checked first. Words are counted from 1 in messages, so the bad
// second entry is "word 2".
const BadFile kBadFiles[] = {
    {"Truncated", R"({"id":"a","words":[)", "is not valid JSON: "},
    {"Empty", "", "is not valid JSON: "},
    {"NotAnObject", R"(["id","a"])", "has a value of the wrong type: the file is not a JSON object"},
    {"IdNumber", R"({"id":5,"letters":"ab"})", "has a value of the wrong type: \"id\" is not a string"},
    {"TypeText", R"({"id":"a","type":"grid"})", "has a value of the wrong type: \"type\" is not a 32-bit integer"},
    {"TypeFraction", R"({"id":"a","type":0.5})", "has a value of the wrong type: \"type\" is not a 32-bit integer"},
    {"TypeTooLarge", R"({"id":"a","type":4294967296})", "\"type\" is not a 32-bit integer"},
    {"LettersArray", R"({"id":"a","letters":["a"]})", "\"letters\" is not a string"},
    {"WordsObject", R"({"id":"a","words":{"word":"ab"}})", "\"words\" is not an array"},
    {"WordNotObject", R"({"id":"a","words":["ab"]})", "word 1 is not a JSON object"},
    {"WordTextNumber", R"({"id":"a","words":[{"word":"ab"},{"word":12}]})", "\"word\" is not a string in word 2"},
    {"AwardCoinsText", R"({"id":"a","words":[{"word":"ab","awardCoins":"yes"}]})", "\"awardCoins\" is not a boolean"},
    {"RowIndexText", R"({"id":"a","type":0,"words":[{"word":"ab","rowIndex":"1"}]})", "\"rowIndex\" is not"},
    {"CoinIndexText", R"({"id":"a","type":0,"words":[{"word":"ab","coinIndices":[0,"1"]}]})",
     "an element of \"coinIndices\" is not a 32-bit integer"},
    {"CoinIndicesNumber", R"({"id":"a","type":0,"words":[{"word":"ab","coinIndices":1}]})",
     "\"coinIndices\" is not an array"},
    {"RowCountText", R"({"id":"a","type":0,"rowCount":"3"})", "\"rowCount\" is not a 32-bit integer"},
};

}  // namespace

TEST_P(BrokenLevelFile, IsLoggedWithCategoryAndPositionAndLeftEmpty) {
    CategoryInfo category;
    category.displayName = "Buah";
    // Two good levels come first, so the broken one is third and the log must say "Level file 3".
    category.levelFiles = {R"({"id":"ok1","type":1,"letters":"ab","words":[{"word":"ab"}]})",
                           R"({"id":"ok2","type":1,"letters":"ab","words":[{"word":"ab"}]})", GetParam().text};
    std::vector<PackInfo> packs(1);
    packs[0].categoryInfos.push_back(category);
    LogCapture log;
    WordConnect::CreateCategoryLevelDatas(packs, log.Logger());

    const LevelData& level = packs[0].categoryInfos[0].LevelDatas.at(2);
    // This first access parses the text and logs. Nothing that was readable may remain: the case
    // with a numeric id has valid letters "ab", yet Letters() must be empty.
    EXPECT_EQ(level.Id(), "");
    EXPECT_EQ(level.Letters(), "");
    EXPECT_TRUE(level.Words().empty());
    EXPECT_EQ(level.BoardRows(), 0);
    // One case holds a valid word "ab" ahead of a broken second entry, and even that word must not
    // be found.
    EXPECT_EQ(level.GetLevelWordData("ab"), nullptr);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, WordConnect::LogError);
    const std::string prefix = "[LevelData] Level file 3 of category 'Buah' ";
    // rfind with position 0 can match only at the start of the text, so this checks a prefix.
    EXPECT_EQ(log.lines[0].second.rfind(prefix, 0), 0u) << log.lines[0].second;
    EXPECT_NE(log.lines[0].second.find(GetParam().reason), std::string::npos) << log.lines[0].second;

    EXPECT_EQ(packs[0].categoryInfos[0].LevelDatas[1].Id(), "ok2") << "a broken file leaves its neighbours alone";
}

// The case names become part of the test names, so they need to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenLevelFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileTypes, ValuesOfTheOtherLevelTypeAreNotRead) {
    // A list level never reads board keys, so their types do not matter.
    LogCapture log;
    // "rowIndex" as an array would be an error on a grid level. Here type 1 means it is skipped,
    // and the word is still read.
    LevelData level(R"({"id":"l","type":1,"letters":"ab","rowCount":"x",
        "words":[{"word":"ab","vertical":"x","rowIndex":[],"coinIndices":"x"}]})",
                    log.Logger());
    EXPECT_EQ(level.Id(), "l");
    EXPECT_EQ(level.Words().size(), 1u);
    EXPECT_TRUE(log.lines.empty());
}

TEST(LevelFileTypes, WholeNumbersWrittenAsDecimalsAreAccepted) {
    // 3.0 reads as 3 and 1.0 as 1, while a real fraction such as 0.5 is refused in the table
    // above.
    LevelData level(R"({"id":"g","type":0.0,"rowCount":3.0,"colCount":2,"words":[{"word":"ab","rowIndex":1.0}]})");
    EXPECT_EQ(level.LevelType(), LevelData::Type::Grid);
    EXPECT_EQ(level.BoardRows(), 3);
    EXPECT_EQ(level.Words().at(0).BoardRowStartIndex(), 1);
}

TEST(LevelFileTypes, BrokenFileOutsideACatalogueNamesNoCategory) {
    LogCapture log;
    LevelData level("nope", log.Logger());
    // Parses directly, without going through an accessor. No catalogue has given this level a
    // category, so the message goes from "Level file" straight to the reason.
    level.ParseLevelFile();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].second.rfind("[LevelData] Level file is not valid JSON: ", 0), 0u) << log.lines[0].second;
}
