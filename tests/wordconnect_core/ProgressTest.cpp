// The next-level search, records made at level start, the advert count and the list locks.
#include "CoreFixture.h"

using namespace wccore;

namespace {
void Complete(GameCore& core, const std::vector<std::string>& ids) {
    for (auto& pack : core.packInfos)
        for (auto& category : pack.categoryInfos)
            for (auto& level : category.LevelDatas)
                if (std::find(ids.begin(), ids.end(), level.Id()) != ids.end())
                    core.MakeActiveLevel(pack, category, level)->levelSaveData->completed = true;
    core.SetNextLevelIndices();
}
}  // namespace

TEST_F(CoreTest, NextLevelIsTheFirstNotCompleted) {
    Build();
    EXPECT_EQ(core.next.packIndex, 0);
    EXPECT_EQ(core.next.levelIndex, 0);
    Complete(core, {"g1", "l1", "d1"});  // d1 lies after g3
    EXPECT_EQ(core.next.packIndex, 0);
    EXPECT_EQ(core.next.categoryIndex, 0);
    EXPECT_EQ(core.next.levelIndex, 2);
    EXPECT_FALSE(core.next.lastLevelCompleted);
}

TEST_F(CoreTest, EveryLevelCompletedPointsPastTheLast) {
    Build();
    Complete(core, {"g1", "l1", "g3", "d1", "d2", "k1"});
    EXPECT_TRUE(core.next.lastLevelCompleted);
    EXPECT_EQ(core.next.packIndex, 1);
    EXPECT_EQ(core.next.categoryIndex, 0);
    EXPECT_EQ(core.next.levelIndex, 1);
    EXPECT_EQ(GetLevelData(core.packInfos, core.next.packIndex, core.next.categoryIndex, core.next.levelIndex), nullptr);
}

TEST_F(CoreTest, EmptyLastCategoryIsNamedByTheNextPosition) {
    auto packs = DefaultPacks();
    packs[1].categoryInfos.push_back(Category("Kosong", 0, {}));
    Build(packs);
    Complete(core, {"g1", "l1", "g3", "d1", "d2", "k1"});
    EXPECT_TRUE(core.next.lastLevelCompleted);
    EXPECT_EQ(core.next.categoryIndex, 1);
}

TEST_F(CoreTest, UnreadableLevelsArePassedOver) {
    auto packs = DefaultPacks();
    packs[0].categoryInfos[0].levelFiles[0] = std::string("{ not json");
    Build(packs);
    EXPECT_EQ(core.next.levelIndex, 1);
    EXPECT_TRUE(Logged("is not valid JSON"));
    LevelData& broken = core.packInfos[0].categoryInfos[0].LevelDatas[0];
    EXPECT_FALSE(core.MakeActiveLevel(core.packInfos[0], core.packInfos[0].categoryInfos[0], broken));
    EXPECT_TRUE(core.levelSaveDatas.empty());
    // A category whose only readable levels are done counts as completed.
    Complete(core, {"l1", "g3"});
    EXPECT_TRUE(core.IsCategoryCompleted(core.packInfos[0].categoryInfos[0]));
}

TEST_F(CoreTest, StartingALevelMakesOrReusesItsRecord) {
    Build();
    const LevelSaveData* first = Start(0, 0, 0).levelSaveData;
    ASSERT_EQ(core.GetLevelSaveData("g1"), first);
    Start(0, 0, 1);
    EXPECT_EQ(Start(0, 0, 0).levelSaveData, first);
    ASSERT_EQ(core.levelSaveDatas.size(), 2u);
    EXPECT_EQ(core.levelSaveDatas.Entries()[0].first, "g1");
    EXPECT_EQ(core.levelSaveDatas.Entries()[1].first, "l1");
}

TEST_F(CoreTest, AStoredRecordThatNoLongerFitsIsRebuiltKeepingCompleted) {
    Build();
    LevelData& g1 = core.packInfos[0].categoryInfos[0].LevelDatas[0];
    auto stale = std::make_unique<LevelSaveData>(nlohmann::ordered_json::parse(
        R"({"completed": true, "foundWords": ["adu"], "hintIndicesUsed": [], "characterGrid": ["xx"]})"));
    core.levelSaveDatas.Put("g1", std::move(stale));
    auto level = core.MakeActiveLevel(core.packInfos[0], core.packInfos[0].categoryInfos[0], g1);
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->levelSaveData->completed);
    EXPECT_TRUE(level->levelSaveData->FitsLevel(g1));
    EXPECT_TRUE(Logged("does not fit the level"));
}

// The table through its growth, with and without room made first: every id found, a second put
// of an id replaces its record in its place, ids never put are not found, and a cleared table
// starts again.
TEST(ProgressTableTest, FindsEveryIdThroughGrowthAndReplacesInPlace) {
    for (size_t reserved : {size_t{0}, size_t{700}}) {
        ProgressTable table;
        table.Reserve(reserved);
        auto id = [](int number) { return "pack-" + std::to_string(number / 100) + "-level-" + std::to_string(number); };
        auto record = [](int extraWords) {
            auto made = std::make_unique<LevelSaveData>(nlohmann::ordered_json::object());
            made->extraWords = extraWords;
            return made;
        };
        for (int number = 0; number < 1000; ++number) table.Put(id(number), record(number));
        for (int number = 0; number < 1000; number += 7) table.Put(id(number), record(-number));
        ASSERT_EQ(table.size(), 1000u) << reserved;
        for (int number = 0; number < 1000; ++number) {
            ASSERT_EQ(table.Entries()[static_cast<size_t>(number)].first, id(number)) << "the order the ids came in";
            const LevelSaveData* found = table.Find(id(number));
            ASSERT_NE(found, nullptr) << id(number);
            EXPECT_EQ(found->extraWords, number % 7 ? number : -number) << id(number);
        }
        for (const std::string& absent : {std::string(), id(1000), id(-1), std::string("pack-0-level-0 ")})
            EXPECT_EQ(table.Find(absent), nullptr) << absent;
        table.Clear();
        EXPECT_EQ(table.Find(id(3)), nullptr);
        table.Put(id(3), record(3));
        ASSERT_NE(table.Find(id(3)), nullptr);
        EXPECT_EQ(table.size(), 1u);
    }
}

struct AdCase {
    std::vector<bool> shown;   // whether an advert was shown at each start it was due
    std::vector<int> counters; // NumLevelsTillAdShows after each start
    std::vector<bool> due;     // whether each start asked for an advert
};
class AdCountTest : public CoreTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdCountTest, CountsLevelStarts) {
    Build();
    for (size_t i = 0; i < GetParam().counters.size(); ++i) {
        bool due = core.IsAdvertDue();
        EXPECT_EQ(due, GetParam().due[i]) << "start " << i + 1;
        core.CountLevelStart(due && GetParam().shown[i]);
        EXPECT_EQ(core.NumLevelsTillAdShows, GetParam().counters[i]) << "start " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Adverts, AdCountTest,
    ::testing::Values(
        // Shown at the 1st, 4th and 7th start: 0 -> advert -> 2 -> 1 -> 0 -> advert -> 2 ...
        AdCase{{true, true, true, true, true, true, true}, {2, 1, 0, 2, 1, 0, 2}, {true, false, false, true, false, false, true}},
        // Never available: asked at every start, the counter keeps falling.
        AdCase{{false, false, false, false}, {-1, -2, -3, -4}, {true, true, true, true}}));

TEST(ListLocksTest, FollowTheNextLevelPosition) {
    // Next level at pack 1, category 2, level 3.
    NextLevelPosition next{1, 2, 3, false};
    auto state = [](ListItemState s) { return std::string(s.locked ? "L" : "") + (s.completed ? "C" : "") + (!s.locked && !s.completed ? "O" : ""); };
    EXPECT_EQ(state(PackItemState(next, 0)), "C");
    EXPECT_EQ(state(PackItemState(next, 1)), "O");
    EXPECT_EQ(state(PackItemState(next, 2)), "L");
    std::string categories;
    for (int pack = 0; pack < 3; ++pack) {
        for (int c = 0; c < 4; ++c) categories += state(CategoryItemState(next, PackItemState(next, pack), c));
        categories += "|";
    }
    EXPECT_EQ(categories, "CCCC|CCOL|LLLL|");

    std::string tiles;
    for (int i = 0; i < 6; ++i) {
        LevelData level;
        level.PackIndex = 1;
        level.CategoryIndex = 2;
        tiles += state(LevelItemState(next, level, i, nullptr));
    }
    EXPECT_EQ(tiles, "OOOOLL");
    LevelData earlier;  // a category before the current one: every tile open
    earlier.PackIndex = 1;
    earlier.CategoryIndex = 1;
    EXPECT_EQ(state(LevelItemState(next, earlier, 9, nullptr)), "O");
    LevelSaveData done(earlier);
    done.completed = true;
    EXPECT_EQ(state(LevelItemState(next, earlier, 0, &done)), "C");
    // Once the whole catalogue is done every pack, the last too, is marked completed.
    EXPECT_EQ(state(PackItemState({1, 0, 1, true}, 1)), "C");
}
