// The pack, category and level lists: locks and ticks from the controller's progress, the
// texts, choosing a category or a level, and pooled items set up again on reuse.
#include <cmath>

#include "MainGridFixture.h"

using namespace Engine;
using namespace WordConnect;

namespace {

// The three looks a category row can have. StateOf reads one of them from the icons, and Name
// turns it into a word for failure messages.
enum class Row { Play, Locked, Completed };

// Reads the state from the three icons' own active flags, adding them up so that no icon, or two
// at once, fails the test. The check is non-fatal, so a value is still returned: locked wins over
// completed, and play is the fallback even when no icon is active.
Row StateOf(const CategoryItemUI* row) {
    bool play = row->playIcon->activeSelf(), locked = row->lockedIcon->activeSelf(), done = row->completedIcon->activeSelf();
    EXPECT_EQ(int(play) + int(locked) + int(done), 1) << "exactly one icon per row";
    return locked ? Row::Locked : done ? Row::Completed : Row::Play;
}

const char* Name(Row r) { return r == Row::Play ? "play" : r == Row::Locked ? "locked" : "completed"; }

}  // namespace

// Next level at pack 1, category 2, level 3.
class ProgressListsTest : public MainGridTest {
protected:
    void SetUp() override {
        MainGridTest::SetUp();
        RestartWithProgress([](const LevelData& l) {
            if (l.PackIndex == 0) return true;
            if (l.PackIndex == 1 && l.CategoryIndex < 2) return true;
            // Levels 0 to 2 of this category leave level 3 as the first gap. The extra record for
            // level 6 lies beyond that gap: it must not move the next level forward, and it gives
            // the tile test a level that is both recorded and locked.
            return l.PackIndex == 1 && l.CategoryIndex == 2 && (l.LevelIndex < 3 || l.LevelIndex == 6);
        });
        // These indices count from zero. A fatal failure here keeps the test body from running
        // against the wrong progress.
        ASSERT_EQ(gc()->NextPackIndex, 1);
        ASSERT_EQ(gc()->NextCategoryIndex, 2);
        ASSERT_EQ(gc()->NextLevelIndex, 3);
    }
};

TEST_F(ProgressListsTest, PacksAndCategoriesLockAfterTheNextLevel) {
    screens()->Show("pack");  // the pack list is built when its screen shows
    Settle();
    auto packs = PackItems();
    ASSERT_EQ(packs.size(), gc()->PackInfos().size());
    for (size_t p = 0; p < packs.size(); ++p) {
        auto rows = CategoryRows(packs[p]);
        // Both sizes are asserted before indexing, because the loops use the same p and c for the
        // screen rows and for the controller's data.
        ASSERT_EQ(rows.size(), gc()->PackInfos()[p].categoryInfos.size());
        EXPECT_EQ(packs[p]->displayNameText->text, gc()->PackInfos()[p].packName);
        for (size_t c = 0; c < rows.size(); ++c) {
            // With the next level at pack 1, category 2, all of pack 0 is completed and packs from
            // 2 on are locked. Inside pack 1, categories 0 and 1 are completed, 2 is open to play,
            // and 3 onwards are locked.
            Row want = p == 0 ? Row::Completed
                     : p >= 2 ? Row::Locked
                     : c < 2  ? Row::Completed
                     : c == 2 ? Row::Play
                              : Row::Locked;
            Row got = StateOf(rows[c]);
            EXPECT_EQ(got, want) << "pack " << p << " category " << c << ": " << Name(got) << ", want " << Name(want);
            EXPECT_EQ(rows[c]->uiButton()->interactable, want != Row::Locked);
            EXPECT_EQ(rows[c]->Index, static_cast<int>(c));
        }
    }
}

TEST_F(ProgressListsTest, LevelTilesOpenUpToTheNextLevel) {
    PackInfo& pack1 = gc()->PackInfos()[1];
    ui()->OnCategorySelected(&pack1, 2);
    EngineLoop::Step(1);
    size_t count = pack1.categoryInfos[2].LevelDatas.size();
    // The number of tiles taken from the pool must match the category before Tile(i) is
    // dereferenced, since Tile returns null past the end.
    ASSERT_EQ(ui()->levelItemUIPool->Taken().size(), count);
    for (size_t i = 0; i < count; ++i) {
        LevelItemUI* tile = Tile(i);
        // Level 3 is the next one, so tiles 0 to 3 are open and tile 4 is the first locked one.
        // Only tile 3 is highlighted.
        bool locked = i > 3;
        EXPECT_EQ(tile->lockedIndicator->activeSelf(), locked) << "tile " << i;
        EXPECT_EQ(tile->levelPreview->gameObject()->activeSelf(), !locked) << "tile " << i;
        EXPECT_EQ(tile->uiButton()->interactable, !locked) << "tile " << i;
        // Tile 6 has a completed record but lies past the next level, so it expects no tick;
        // testing the record alone would fail here at i = 6.
        EXPECT_EQ(tile->completedIndicator->activeSelf(), i < 3) << "tile " << i << ": a locked record shows no tick";
        EXPECT_EQ(tile->IsHighlighted(), i == 3) << "tile " << i;
        EXPECT_EQ(tile->displayNameText->text, "TAHAP " + std::to_string(pack1.categoryInfos[2].LevelDatas[i].GameLevelNumber));
    }

    // Every tile of an earlier category is open.
    ui()->OnCategorySelected(&pack1, 0);
    EngineLoop::Step(1);
    for (size_t i = 0; i < ui()->levelItemUIPool->Taken().size(); ++i) {
        EXPECT_FALSE(Tile(i)->lockedIndicator->activeSelf()) << "tile " << i;
        EXPECT_FALSE(Tile(i)->IsHighlighted()) << "tile " << i;
        // Tile 3 was highlighted in the list shown just before. A scale of 1 on each tile here
        // shows that no highlight size is carried over through the pool.
        EXPECT_EQ(Tile(i)->gameObject()->rect.localScale, Vec2(1, 1));
    }
}

TEST_F(ProgressListsTest, PressingRowsAndTilesOpensAndStarts) {
    screens()->Show("pack");
    Settle();
    auto rows = CategoryRows(PackItems()[1]);
    // Category 3 comes after the next category, 2, so its row is locked. Going through the button
    // tests the refusal itself, which a direct call to OnButtonClicked would skip.
    rows[3]->uiButton()->Press();  // locked: the button refuses
    EngineLoop::Step(1);
    EXPECT_EQ(screens()->CurrentScreenId(), "pack");

    // The handler is called directly, and the screen id is expected to change within the call,
    // before another frame runs.
    rows[2]->OnButtonClicked();
    EXPECT_EQ(screens()->CurrentScreenId(), "level");
    PackInfo& pack1 = gc()->PackInfos()[1];
    // The addresses are compared, so the selection must point into the controller's own pack data
    // and not at a copy.
    EXPECT_EQ(ui()->selectedCategoryInfo, &pack1.categoryInfos[2]);
    Settle();

    Tile(2)->uiButton()->Press();  // a completed level replays
    EXPECT_EQ(screens()->CurrentScreenId(), "game");
    ASSERT_TRUE(gc()->CurrentActiveLevel);
    // Tile 2 must start level 2 itself. Falling back to the next level, 3, would give a different
    // address.
    EXPECT_EQ(gc()->CurrentActiveLevel->levelData, &pack1.categoryInfos[2].LevelDatas[2]);
}

// Runs on the plain fixture with no saved progress, which is why row 0 is the one to play and row
// 1 is already locked.
TEST_F(MainGridTest, CategoryRowsNameTheirLevelRange) {
    screens()->Show("pack");
    Settle();
    auto rows = CategoryRows(PackItems()[0]);
    const auto& cats = gc()->PackInfos()[0].categoryInfos;
    ASSERT_GE(rows.size(), 2u);
    for (size_t c = 0; c < rows.size(); ++c) {
        EXPECT_EQ(rows[c]->categoryNameText->text, cats[c].displayName);
        // The range comes from the first and last level of the category, so this loop needs each
        // category of pack 0 to hold at least one level.
        EXPECT_EQ(rows[c]->numberOfLevelsText->text,
                  Format("TAHAP {0} - {1}", cats[c].LevelDatas.front().GameLevelNumber, cats[c].LevelDatas.back().GameLevelNumber));
    }
    EXPECT_EQ(StateOf(rows[0]), Row::Play);
    EXPECT_EQ(StateOf(rows[1]), Row::Locked);

    // A category without levels reads the message; 21 to 40 reads as such.
    CategoryInfo empty;
    empty.displayName = "Kosong";
    // An existing row is set up again with made-up data. With no levels there is no first or last
    // number to print, so the message takes the place of the range.
    rows[1]->Setup(gc()->PackInfos()[0], empty, false, false);
    EXPECT_EQ(rows[1]->numberOfLevelsText->text, "THERE ARE NO LEVELS IN THIS CATEGORY!");
    CategoryInfo ranged;
    ranged.LevelDatas.resize(20);
    // k runs from 0 to 19, so the numbers go from 21 + 0 = 21 to 21 + 19 = 40.
    for (int k = 0; k < 20; ++k) ranged.LevelDatas[static_cast<size_t>(k)].GameLevelNumber = 21 + k;
    rows[1]->Setup(gc()->PackInfos()[0], ranged, false, true);
    EXPECT_EQ(rows[1]->numberOfLevelsText->text, "TAHAP 21 - 40");
    EXPECT_EQ(StateOf(rows[1]), Row::Completed);
}

TEST_F(MainGridTest, ListsAreRebuiltNotAppended) {
    screens()->Show("pack");  // the pack list is built when its screen shows
    Settle();
    size_t packs = ui()->packItemUIPool->Taken().size();
    size_t rows = ui()->categoryItemUIPool->Taken().size();
    // Three refreshes in a row: a list that added to itself instead of handing its items back to
    // the pool would show more taken items than were counted above.
    for (int i = 0; i < 3; ++i) ui()->UpdateUI();
    EXPECT_EQ(ui()->packItemUIPool->Taken().size(), packs);
    EXPECT_EQ(ui()->categoryItemUIPool->Taken().size(), rows);
    ui()->OnCategorySelected(&gc()->PackInfos()[0], 0);
    size_t tiles = ui()->levelItemUIPool->Taken().size();
    for (int i = 0; i < 3; ++i) ui()->UpdateUI();
    EXPECT_EQ(ui()->levelItemUIPool->Taken().size(), tiles);
    // Rebuilt again when the pack screen shows after the progress changed.
    screens()->Show("pack");
    Settle();
    EXPECT_EQ(ui()->packItemUIPool->Taken().size(), packs);
    EXPECT_EQ(ui()->categoryItemUIPool->Taken().size(), rows);
    // Comparing with the catalogue rules out counts that stay equal only because the list was
    // wrong from the start.
    EXPECT_EQ(packs, gc()->PackInfos().size());
}

TEST_F(MainGridTest, ReusedTileIsSetUpWhole) {
    ui()->OnCategorySelected(&gc()->PackInfos()[0], 0);
    EngineLoop::Step(1);
    LevelItemUI* tile = Tile(0);
    ASSERT_TRUE(tile->IsHighlighted()) << "level 1 is the one to play";
    const LevelData& level = gc()->PackInfos()[0].categoryInfos[0].LevelDatas[0];
    // The last two arguments are locked and completed. This call turns the highlighted, open tile
    // into a locked one, so highlight, scale, lock and button all have to change.
    tile->Setup(level, Engine::Color::White(), true, false);
    EXPECT_FALSE(tile->IsHighlighted());
    EXPECT_EQ(tile->gameObject()->rect.localScale, Vec2(1, 1));
    EXPECT_TRUE(tile->lockedIndicator->activeSelf());
    EXPECT_FALSE(tile->uiButton()->interactable);
    // The opposite state on the same tile: the lock must go away and the button must work again,
    // which fails if Setup only switches things on.
    tile->Setup(level, Engine::Color::White(), false, true);
    EXPECT_FALSE(tile->lockedIndicator->activeSelf());
    EXPECT_TRUE(tile->completedIndicator->activeSelf());
    EXPECT_TRUE(tile->uiButton()->interactable);
}

TEST_F(MainGridTest, PreviewSettingsByLetterCountElseTheDefaults) {
    ui()->OnCategorySelected(&gc()->PackInfos()[0], 0);
    LevelItemUI* tile = Tile(0);
    ASSERT_TRUE(tile->initialized);
    // As the checks below show, an entry holds the letter count, the radius, the font size and the
    // vertical position, so this one applies to four-letter levels only.
    tile->letterPreviewSettings = {{4, 70, 30, -12}};
    LevelData four(R"({"id":"t4","type":1,"letters":"kata","words":[]})");
    LevelData seven(R"({"id":"t7","type":1,"letters":"sepatuk","words":[]})");
    tile->Setup(four, Engine::Color::White(), false, false);
    EXPECT_EQ(tile->levelPreview->radius, 70);
    EXPECT_EQ(tile->levelPreview->fontSize, 30);
    EXPECT_EQ(tile->levelPreview->gameObject()->rect.anchoredPosition.y, -12);
    EXPECT_EQ(tile->levelPreview->text, "kata");
    // Seven letters match no entry. The defaults must be written back explicitly, or the tile
    // would keep 70, 30 and -12 from the setup before.
    tile->Setup(seven, Engine::Color::White(), false, false);
    EXPECT_EQ(tile->levelPreview->radius, tile->defaultRadius);
    EXPECT_EQ(tile->levelPreview->fontSize, static_cast<float>(tile->defaultFontSize));
    EXPECT_EQ(tile->levelPreview->gameObject()->rect.anchoredPosition.y, tile->defaultYPos);
}

TEST(LevelPreviewTextTest, LettersSitOnACircleFromTheTopCounterClockwise) {
    LevelPreviewText t;
    t.text = "abcd";
    t.radius = 50;
    auto c = t.GlyphCentres();
    ASSERT_EQ(c.size(), 4u);
    // Four letters are 360 / 4 = 90 degrees apart. The first sits at the top, (0, 50), and the
    // second a quarter turn to the left, (-50, 0), with y growing upwards.
    const Vec2 want[] = {{0, 50}, {-50, 0}, {0, -50}, {50, 0}};
    for (size_t i = 0; i < 4; ++i) {
        // A small tolerance is needed because sine and cosine in floating point do not give exact
        // zeros.
        EXPECT_NEAR(c[i].x, want[i].x, 1e-3) << i;
        EXPECT_NEAR(c[i].y, want[i].y, 1e-3) << i;
    }
    t.text = "";
    EXPECT_TRUE(t.GlyphCentres().empty());
}

TEST_F(MainGridTest, ListItemWithoutAButtonLogsAndNeverFires) {
    World::BeginBuild();
    GameObject* go = GameObject::Create("Bare", World::FindAnyByPath("Canvas"));
    // The object gets the list item but no Button, and the build is closed before the frame below,
    // in which the item starts and logs the problem.
    auto* item = go->AddComponent<LevelItemUI>();
    World::EndBuild();
    int fired = 0;
    item->OnListItemClicked = [&fired](int, const std::any&) { ++fired; };
    EngineLoop::Step(1);
    EXPECT_TRUE(Log::Contains("has no button")) << "the item's start reports it";
    EXPECT_EQ(item->uiButton(), nullptr);
    EXPECT_EQ(fired, 0);
}
