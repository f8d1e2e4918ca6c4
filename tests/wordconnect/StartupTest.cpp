// start-up, the next level and level start with the advert cadence.
#include "WcFixture.h"

using namespace wctest;

TEST_F(WcTest, FirstRunStartsWith500CoinsAndTheFirstLevel) {
    BuildScene();
    EXPECT_EQ(gc->Coins, 500);
    EXPECT_EQ(gc->GamePoints, 0);
    EXPECT_EQ(gc->NumLevelsTillAdShows, 0);
    EXPECT_EQ(gc->NextPackIndex, 0);
    EXPECT_EQ(gc->NextCategoryIndex, 0);
    EXPECT_EQ(gc->NextLevelIndex, 0);
    EXPECT_FALSE(gc->LastLevelCompleted);
    EXPECT_FALSE(gc->CurrentActiveLevel.has_value());
    EXPECT_EQ(coins->coinsText->text, "500");
    EXPECT_TRUE(gc->AllWords().count("dua"));  // lower-cased
    EXPECT_TRUE(gc->LevelSaveDatas().empty());
}

TEST_F(WcTest, CatalogueNumbersEveryLevel) {
    BuildScene();
    auto& packs = gc->PackInfos();
    EXPECT_EQ(packs[0].categoryInfos[1].LevelDatas[1].GameLevelNumber, 5);
    EXPECT_EQ(packs[0].categoryInfos[1].LevelDatas[1].PackLevelNumber, 5);
    EXPECT_EQ(packs[0].categoryInfos[1].LevelDatas[1].CategoryLevelNumber, 2);
    EXPECT_EQ(packs[1].categoryInfos[0].LevelDatas[0].GameLevelNumber, 6);
    EXPECT_EQ(packs[1].categoryInfos[0].LevelDatas[0].PackLevelNumber, 1);
    EXPECT_EQ(gc->GetLevelData(1, 0, 1), nullptr);
    EXPECT_EQ(gc->GetLevelData(2, 0, 0), nullptr);
    ASSERT_NE(gc->GetLevelData(0, 1, 0), nullptr);
    EXPECT_EQ(gc->GetLevelData(0, 1, 0)->Id(), "d1");
}

TEST_F(WcTest, OutOfRangePositionsStartNothing) {
    BuildScene();
    gc->StartLevel(5, 0, 0);
    gc->StartLevel(0, 7, 0);
    gc->StartLevel(0, 0, 9);
    EXPECT_FALSE(gc->CurrentActiveLevel.has_value());
    EXPECT_EQ(adRequests, 0);
}

struct AdCase {
    bool available;
    std::vector<int> counters;   // NumLevelsTillAdShows after each start
    std::vector<int> requests;   // advert requests so far after each start
};

class AdCadenceTest : public WcTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdCadenceTest, CounterFollowsLevelStarts) {
    BuildScene();
    adAvailable = GetParam().available;
    for (size_t i = 0; i < GetParam().counters.size(); ++i) {
        gc->StartLevel(0, 0, static_cast<int>(i % 2));  // replays count as level starts
        EXPECT_EQ(gc->NumLevelsTillAdShows, GetParam().counters[i]) << "start " << i + 1;
        EXPECT_EQ(adRequests, GetParam().requests[i]) << "start " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Adverts, AdCadenceTest,
                         ::testing::Values(
                             // Shown at the 1st, 4th and 7th start: 0 -> advert -> 2 -> 1 -> 0 -> advert -> 2 ...
                             AdCase{true, {2, 1, 0, 2, 1, 0, 2}, {1, 1, 1, 2, 2, 2, 3}},
                             // Never available: a request at every start, the counter keeps falling.
                             AdCase{false, {-1, -2, -3, -4}, {1, 2, 3, 4}}));

TEST_F(WcTest, GridLevelClearsTheListBoardAndBack) {
    BuildScene();
    gc->StartLevel(0, 0, 1);  // list
    EXPECT_GT(list->GetWordGridCells(Word("api")).size(), 0u);
    EXPECT_EQ(grid->CellAt(0, 0), nullptr);
    gc->StartLevel(0, 0, 0);  // grid
    EXPECT_NE(grid->CellAt(0, 0), nullptr);
    EXPECT_EQ(list->ColumnCount(), 0);
    EXPECT_EQ(wheel->LetterUIs().size(), 3u);
    EXPECT_EQ(gc->extraWords->extraWordsText->text, "0");
}

TEST_F(WcTest, SceneWithOnlyTheListBoardPlaysListLevels) {
    BuildScene();
    // A controller given no grid board: level start of a list level works, a grid level does not crash.
    GameController* c = gc;
    c->wordBoardGrid = nullptr;
    c->StartLevel(0, 0, 1);
    c->OnWordSelected("api");
    EXPECT_TRUE(c->CurrentActiveLevel->levelSaveData->HasFoundWord("api"));
    c->StartLevel(0, 0, 0);
    c->OnWordSelected("adu");
    EXPECT_TRUE(c->CurrentActiveLevel->levelSaveData->HasFoundWord("adu"));
}

TEST_F(WcTest, UnreadableLevelFileIsSkipped) {
    auto packs = DefaultPacks();
    packs[0].categoryInfos[0].levelFiles[0] = std::string("{ not json");
    BuildScene(packs);
    // The broken first level is passed over by the next-level search ...
    EXPECT_EQ(gc->NextLevelIndex, 1);
    EXPECT_TRUE(Engine::Log::Contains("is not valid JSON"));
    // ... and starting it starts nothing, with a log line; the level played before stays.
    gc->StartLevel(0, 0, 1);
    gc->StartLevel(0, 0, 0);
    ASSERT_TRUE(gc->CurrentActiveLevel.has_value());
    EXPECT_EQ(gc->CurrentActiveLevel->levelData->Id(), "l1");
    EXPECT_TRUE(Engine::Log::Contains("[GameController] Level 1 has no words"));
    EXPECT_EQ(gc->GetLevelSaveData(""), nullptr);
}

TEST_F(WcTest, AllBrokenLevelsStartNothingWithoutCrashing) {
    std::vector<PackInfo> packs = {Pack("P", {Category("C", 5, {"[]", "{\"id\": 5}"})})};
    BuildScene(packs);
    EXPECT_TRUE(gc->LastLevelCompleted);
    gc->StartLevel(0, 0, 0);
    EXPECT_FALSE(gc->CurrentActiveLevel.has_value());
    EXPECT_EQ(screens->CurrentScreenId(), "game");
}
