// Completing a level: points, category and extra-word coins, the reward record, the reset record,
// and where "play next" goes.
#include "CoreFixture.h"

using namespace wccore;

// One case for the points formula: the letter count times the square root of the level number,
// rounded to the nearest whole number.
struct PointsCase {
    int levelNumber;
    int letters;
    int points;
};
class GamePointsTest : public ::testing::TestWithParam<PointsCase> {};

TEST_P(GamePointsTest, LettersTimesRoundedRoot) {
    // Only the number of letters matters, so they are all 'a'; the level number is set by hand
    // because no catalogue is built here.
    LevelData level(ListLevel("p", std::string(static_cast<size_t>(GetParam().letters), 'a'), {{"aa"}}));
    level.GameLevelNumber = GetParam().levelNumber;
    EXPECT_EQ(CalculateGamePointsAwardedForLevel(level), GetParam().points);
}

// Neighbouring cases sit on either side of a rounding step: the root of 6 is about 2.45 and rounds
// to 2, giving 4 x 2 = 8, while the root of 7 is about 2.65 and rounds to 3, giving 6 x 3 = 18.
INSTANTIATE_TEST_SUITE_P(Points, GamePointsTest,
                         ::testing::Values(PointsCase{1, 3, 3}, PointsCase{2, 3, 3}, PointsCase{3, 4, 8}, PointsCase{6, 4, 8},
                                           PointsCase{7, 6, 18}, PointsCase{12, 5, 15}, PointsCase{13, 5, 20},
                                           PointsCase{20, 5, 20}, PointsCase{21, 2, 10}, PointsCase{30, 2, 10}));

TEST_F(CoreTest, FirstCompletionPaysPointsAndExtraWordCoins) {
    Build();
    const ActiveLevel level = Start(0, 0, 0);  // g1, level 1, 3 letters, category "Rumah" of 3 levels
    Form({"uda", "aud"});
    // K is read after the extra words are formed, so the step from K + 1 to K + 3 shows that their
    // two coins are paid at completion and not when formed.
    int K = core.Coins;
    WordJudgement last = Form({"adu", "dua"});
    ASSERT_TRUE(last.completion);
    EXPECT_TRUE(Logged("[GameController] Level 1 complete"));
    const LevelReward& reward = *last.completion;
    // adu's coin cell (2,1) paid 1 before the completion.
    LevelReward expected{level, false, 0, 3, 0, 0, 0, 2, K + 1, K + 3, false};
    EXPECT_EQ(reward, expected);
    EXPECT_EQ(core.GamePoints, 3);
    EXPECT_EQ(core.Coins, K + 3);
    // The record is reset and marked completed; the next level moves on.
    LevelSaveData* record = core.GetLevelSaveData("g1");
    EXPECT_TRUE(record->completed);
    EXPECT_TRUE(record->foundWords.empty());
    EXPECT_EQ(record->extraWords, 0);
    // Row 2 belongs wholly to adu, so after the reset it holds three spaces, the mark of a letter
    // not yet shown.
    EXPECT_EQ(record->characterGrid[2], (std::vector<char16_t>{u' ', u' ', u' '}));
    EXPECT_EQ(core.next.levelIndex, 1);
}

TEST_F(CoreTest, FirstCompletionOfLevelSevenMatchesTheRewardTable) {
    std::vector<std::string> files;
    for (int i = 0; i < 7; ++i) files.push_back(ListLevel("s" + std::to_string(i), "apibuk", {{"api"}}));
    // Category D keeps this level from being the catalogue's last. The word file supplies ibu and
    // buku as extra words; buku is accepted although the level's letters hold a single u.
    Build({Pack("P", {Category("C", 40, files), Category("D", 5, {LevelL1("z")})})}, "ibu\nbuku\n");
    Start(0, 0, 6);  // game level 7, 6 letters, in a category not yet complete
    int K = core.Coins;
    int G = core.GamePoints;
    WordJudgement last = Form({"ibu", "buku", "api"});
    ASSERT_TRUE(last.completion);
    const LevelReward& r = *last.completion;
    EXPECT_EQ(r.gamePointsBefore, G);
    EXPECT_EQ(r.gamePointsAwarded, 18);
    EXPECT_EQ(r.categoryCoins, 0);
    EXPECT_EQ(r.coinsBeforeCategoryAward, 0);
    EXPECT_EQ(r.extraWords, 2);
    EXPECT_EQ(r.coinsBeforeExtraWords, K);
    EXPECT_EQ(r.coinsAfterExtraWords, K + 2);
    EXPECT_FALSE(r.isLastLevel);
}

TEST_F(CoreTest, CategoryAwardWithMultiplierThenExtraWordsOnTop) {
    Build({Pack("P", {Category("C", 50, {LevelG1("a"), LevelG1("b")}), Category("D", 5, {LevelG1("c")})})});
    core.settings.coinsMultiplier = 2;
    Start(0, 0, 0);
    EXPECT_EQ(Form({"adu", "dua"}).completion->categoryCoins, 0) << "the category is not complete yet";
    Start(0, 0, 1);
    Form({"uda", "aud"});
    int K = core.Coins;
    WordJudgement last = Form({"adu", "dua"});
    ASSERT_TRUE(last.completion);
    const LevelReward& r = *last.completion;
    // The reward names the category's plain 50, while the balance moves by 50 x 2 = 100. The two
    // extra words are doubled as well, so the last step is 102 + 4 = 106.
    EXPECT_EQ(r.categoryCoins, 50);
    EXPECT_EQ(r.coinsBeforeCategoryAward, K + 2);  // after the board coin x 2
    EXPECT_EQ(r.coinsAfterCategoryAward, K + 2 + 100);
    EXPECT_EQ(r.extraWords, 2);
    EXPECT_EQ(r.coinsBeforeExtraWords, K + 102);
    EXPECT_EQ(r.coinsAfterExtraWords, K + 106);
    EXPECT_EQ(core.Coins, K + 106);
    // The award comes once: a replay of the category's levels pays nothing.
    Start(0, 0, 1);
    int before = core.Coins;
    EXPECT_EQ(Form({"adu", "dua"}).completion->categoryCoins, 0);
    EXPECT_EQ(core.Coins, before);
}

TEST_F(CoreTest, ReplayPaysNothing) {
    Build();
    const ActiveLevel level = Start(0, 0, 0);
    Form({"adu", "dua"});
    int coins = core.Coins, points = core.GamePoints;
    Start(0, 0, 0);
    // uda is formed as an extra word, yet the expected reward lists 0 extra words and 0 coins: a
    // replay reports only the points held before it.
    WordJudgement last = Form({"uda", "adu", "dua"});
    ASSERT_TRUE(last.completion);
    LevelReward expected{level, true, points, 0, 0, 0, 0, 0, 0, 0, false};
    EXPECT_EQ(*last.completion, expected);
    EXPECT_EQ(core.Coins, coins);
    EXPECT_EQ(core.GamePoints, points);
}

TEST_F(CoreTest, LastLevelOfTheCatalogue) {
    Build();
    EXPECT_TRUE(core.IsLastLevel(*GetLevelData(core.packInfos, 1, 0, 0)));
    // d2 ends its pack but not the catalogue, so it does not count.
    EXPECT_FALSE(core.IsLastLevel(*GetLevelData(core.packInfos, 0, 1, 1)));
    EXPECT_FALSE(core.IsLastLevel(*GetLevelData(core.packInfos, 0, 0, 0)));
    // No earlier level has been completed: being last is a matter of position, not of progress.
    Start(1, 0, 0);
    EXPECT_TRUE(Form({"adu", "dua"}).completion->isLastLevel);
}

TEST_F(CoreTest, NextLevelWalksCategoriesAndPacksThenEnds) {
    Build();
    struct Step {
        int pack, category, level;
        std::optional<std::string> nextId;
    };
    // The walk goes to the next level of the category, then to the next category (g3 to d1), then
    // to the next pack (d2 to k1), and after k1 there is none.
    for (const Step& step : std::vector<Step>{{0, 0, 0, "l1"}, {0, 0, 2, "d1"}, {0, 1, 1, "k1"}, {1, 0, 0, std::nullopt}}) {
        const ActiveLevel& level = Start(step.pack, step.category, step.level);
        std::optional<LevelPosition> next = GetNextLevel(core.packInfos, level);
        ASSERT_EQ(next.has_value(), step.nextId.has_value());
        if (next) {
            EXPECT_EQ(next->categoryInfo->LevelDatas[static_cast<size_t>(next->levelIndex)].Id(), *step.nextId);
        }
        EXPECT_EQ(GetNextPlayableLevel(core.packInfos, level).has_value(), step.nextId.has_value());
    }
}

TEST_F(CoreTest, NextPlayableLevelPassesOverEmptyPacksCategoriesAndBrokenLevels) {
    std::vector<PackInfo> packs = {Pack("A", {Category("C", 5, {LevelG1("a")})}), Pack("Empty", {}),
                                   Pack("B", {Category("None", 5, {}), Category("Broken", 5, {"{ not json"}),
                                              Category("D", 5, {LevelG1("b")})})};
    Build(packs);
    const ActiveLevel& level = Start(0, 0, 0);
    EXPECT_FALSE(GetNextLevel(core.packInfos, level)) << "the plain walk stops at the pack without categories";
    std::optional<LevelPosition> next = GetNextPlayableLevel(core.packInfos, level);
    ASSERT_TRUE(next);
    // The position points into the core's own packs, so addresses can be compared; the empty pack,
    // None and Broken were all passed over to reach D.
    EXPECT_EQ(next->packInfo, &core.packInfos[2]);
    EXPECT_EQ(next->categoryInfo->LevelDatas[static_cast<size_t>(next->levelIndex)].Id(), "b");
}
