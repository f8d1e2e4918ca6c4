// The main screen, the hub buttons, the top bar's fades and the background cross-fade, driven
// through the real menus controller in the real scene.
#include "MainGridFixture.h"

using namespace Engine;
using namespace WordConnect;

namespace {
const std::string kMain = "Canvas/Screens/main/";
}

// With an empty data folder, this pins down what a new player sees before touching anything: the
// first level on the button, no points, the hint prices and 500 coins.
TEST_F(MainGridTest, StartLabelsThePlayButtonPointsAndPrices) {
    EXPECT_EQ(screens()->CurrentScreenId(), "main");
    EXPECT_EQ(Text(kMain + "PlayButton/Text"), "ANAGRAM TAHAP 1");
    EXPECT_TRUE(At(kMain + "PlayButton")->activeSelf());
    EXPECT_EQ(Text(kMain + "GamePoints/Text"), "0");
    EXPECT_EQ(ui()->coinsPerHintText->text, "10");
    EXPECT_EQ(ui()->coinsPerMultiHintText->text, "50");
    EXPECT_EQ(ui()->coinsPerTargetHintText->text, "25");
    for (const char* name : {"pack_item_pool_container", "category_item_pool_container", "level_item_pool_container"})
        EXPECT_NE(At(std::string("Canvas/UIController/") + name), nullptr);
    EXPECT_EQ(ui()->selectedPackInfo, nullptr) << "no level was current at start";

    nlohmann::ordered_json state = MainGridState();
    EXPECT_EQ(state["coins"], 500);
    EXPECT_EQ(state["screen"], "main");
    EXPECT_EQ(state["popup"], "");
}

TEST_F(MainGridTest, PlayButtonStartsTheNextLevelOnTheGameScreen) {
    Press(kMain + "PlayButton");
    ASSERT_TRUE(gc()->CurrentActiveLevel.has_value());
    EXPECT_EQ(gc()->CurrentActiveLevel->levelData->GameLevelNumber, 1);
    EXPECT_EQ(screens()->CurrentScreenId(), "game");
    // Pressing play skips the pack and category lists, so the selection has to be filled in from
    // the level that started.
    EXPECT_EQ(ui()->selectedPackInfo, &gc()->PackInfos()[0]);
    EXPECT_EQ(ui()->selectedCategoryInfo, &gc()->PackInfos()[0].categoryInfos[0]);
    EXPECT_EQ(ui()->topBarLevelText->text, "TAHAP 1");
}

TEST_F(MainGridTest, TopBarFadesFollowTheScreenSwitches) {
    // The raw pointers stay usable through the whole test because the scene is not restarted.
    GameObject* back = ui()->topBarBackButton.get();
    Engine::Text* pack = ui()->topBarPackText.get();
    Engine::Text* category = ui()->topBarCategoryText.get();
    Engine::Text* level = ui()->topBarLevelText.get();
    // Reads the four alphas afresh on each call, in the order back button, pack, category, level,
    // which is the order of the expected lists below.
    auto alphas = [&] { return std::vector<float>{GroupAlpha(back), GroupAlpha(pack), GroupAlpha(category), GroupAlpha(level)}; };
    ASSERT_EQ(alphas(), (std::vector<float>{0, 0, 0, 0})) << "the scene starts with the bar empty";

    // main -> pack: only the back button fades in, from its start value applied at once.
    screens()->Show("pack");
    EXPECT_EQ(GroupAlpha(back), 0.f);
    // Six frames are 0.1 s at 60 frames per second, well inside a 0.35 s fade, so the alpha must
    // be strictly between its two ends.
    EngineLoop::Step(6);
    EXPECT_GT(GroupAlpha(back), 0.f);
    EXPECT_LT(GroupAlpha(back), 1.f);
    Settle();
    EXPECT_EQ(alphas(), (std::vector<float>{1, 0, 0, 0}));
    // Parts that are hidden on both screens must not start a fade at all; checking the alpha alone
    // would miss a pointless fade from 0 to 0.
    EXPECT_FALSE(Tween::IsTweening(pack->gameObject()) || Tween::IsTweening(level->gameObject()));

    // pack -> level: the names are filled in and fade in.
    PackInfo& pack1 = gc()->PackInfos()[1];
    ui()->OnCategorySelected(&pack1, 2);
    EXPECT_EQ(screens()->CurrentScreenId(), "level");
    EXPECT_EQ(pack->text, pack1.packName);
    EXPECT_EQ(category->text, pack1.categoryInfos[2].displayName);
    // The text is filled in at once while the alpha is still 0, so the old wording is not seen
    // during the fade.
    EXPECT_EQ(GroupAlpha(pack), 0.f);
    Settle();
    EXPECT_EQ(alphas(), (std::vector<float>{1, 1, 1, 0}));

    // level -> game: the names fade out while "TAHAP n" fades in, together.
    Tile(0)->uiButton()->Press();
    EXPECT_EQ(screens()->CurrentScreenId(), "game");
    int number = pack1.categoryInfos[2].LevelDatas[0].GameLevelNumber;
    // The label is set in the same call that switches the screen, before any frame has run.
    EXPECT_EQ(level->text, "TAHAP " + std::to_string(number));
    EngineLoop::Step(6);
    EXPECT_GT(GroupAlpha(level), 0.f);
    EXPECT_LT(GroupAlpha(pack), 1.f);
    Settle();
    EXPECT_EQ(alphas(), (std::vector<float>{1, 0, 0, 1}));

    // game -> main (home): the back button and the level number fade out.
    screens()->Home();
    // The fade out must begin at 1. A jump to the end value would show here as 0.
    EXPECT_EQ(GroupAlpha(back), 1.f);
    Settle();
    EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(MainGridTest, BackgroundCrossFadesOverTheOldPicture) {
    Image* base = ui()->backgroundImage.get();
    SpritePtr main = ui()->mainBackgroundSprite;
    ASSERT_EQ(base->sprite, main);

    ui()->SetBackground(main);
    EXPECT_FALSE(ui()->backgroundCopy) << "the picture already shown starts nothing";

    PackInfo& pack1 = gc()->PackInfos()[1];
    SpritePtr packSprite = ui()->PackBackground(&pack1);
    // The fade is only exercised if the two pictures differ, since setting the one already shown
    // does nothing.
    ASSERT_NE(packSprite, main);
    ui()->OnCategorySelected(&pack1, 0);
    // The copy is created by the first real change of picture; until then the handle was empty.
    Image* copy = ui()->backgroundCopy.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->parent(), base->gameObject()) << "drawn over the base, at the same place";
    EXPECT_EQ(copy->sprite, packSprite);
    EXPECT_EQ(base->sprite, main) << "the old picture stays underneath";
    // White with zero alpha: the new picture begins fully transparent and ends as plain white,
    // which leaves its colours untouched.
    EXPECT_EQ(copy->color, Engine::Color(1, 1, 1, 0));
    EngineLoop::Step(10);
    EXPECT_GT(copy->color.a, 0.f);
    EXPECT_LT(copy->color.a, 1.f);
    Settle();
    EXPECT_EQ(copy->color, Engine::Color::White());

    // The same picture again: no new fade.
    ui()->SetBackground(packSprite);
    // The picture now shown is held by the copy, not the base, so comparing the new sprite with
    // the base alone would start a needless fade.
    EXPECT_FALSE(Tween::IsTweening(copy->gameObject()));
    EXPECT_EQ(copy->color.a, 1.f);

    // Home restores the main picture: the shown one moves to the base, the copy fades the main in.
    screens()->Home();
    // On the second change the two images hand over: the base takes the pack picture the copy was
    // showing, and the copy drops to alpha 0 with the next one. The swap is not visible because
    // both show the same picture at that moment.
    EXPECT_EQ(ui()->backgroundCopy.get(), copy) << "one copy, reused";
    EXPECT_EQ(base->sprite, packSprite);
    EXPECT_EQ(copy->sprite, main);
    EXPECT_EQ(copy->color.a, 0.f);
    Settle();
    EXPECT_EQ(copy->color.a, 1.f);

    // The pack screen finds the main picture already shown.
    screens()->Show("pack");
    // The base still holds the pack picture underneath, so this passes only if the copy's picture
    // counts as the one shown.
    EXPECT_FALSE(Tween::IsTweening(copy->gameObject()));
}

TEST_F(MainGridTest, LevelStartShowsThePacksBackground) {
    PackInfo& pack2 = gc()->PackInfos()[2];
    // The controller is called directly, with no list or button involved, so the background, the
    // selection and the label must all follow from the level start itself.
    gc()->StartLevel(&pack2, &pack2.categoryInfos[1], 3);
    ASSERT_TRUE(ui()->backgroundCopy);
    EXPECT_EQ(ui()->backgroundCopy->sprite, ui()->PackBackground(&pack2));
    EXPECT_EQ(ui()->selectedCategoryInfo, &pack2.categoryInfos[1]);
    EXPECT_EQ(ui()->topBarLevelText->text, "TAHAP " + std::to_string(pack2.categoryInfos[1].LevelDatas[3].GameLevelNumber));
}

TEST_F(MainGridTest, HubButtonsLoadTheirScenesOrStayWhenUnknown) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {{"CariButton", "WordSearch"}, {"BinaButton", "WordGame"}, {"TekaButton", "CS_LevelMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A scene registered earlier in the same process would load, and the failure expected
        // below would not occur, so that case is skipped.
        if (SceneManager::IsRegistered(c.scene)) continue;  // registrations outlive a test
        // Clears the messages of the previous case, so the one found below belongs to this button.
        Log::Clear();
        Press(kMain + "Hub/" + c.button);
        EngineLoop::Step(2);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Main_Grid");
        EXPECT_TRUE(Log::Contains(std::string("Scene '") + c.scene + "' couldn't be loaded")) << c.scene;
        EXPECT_NE(World::FindByPath(kMain + "PlayButton"), nullptr) << "the hub stays";
    }

    // Once the scene exists the same button replaces the hub with it.
    SceneManager::Register("WordSearch", [] { GameObject::Create("WordSearchRoot"); });
    Press(kMain + "Hub/CariButton");
    EngineLoop::Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "WordSearch");
    EXPECT_NE(World::FindByPath("WordSearchRoot"), nullptr);
    // Inactive objects are found by this lookup as well, so null means the hub is gone and not
    // merely hidden.
    EXPECT_EQ(World::FindAnyByPath("Canvas/UIController"), nullptr);
    EXPECT_TRUE(FileExists(dataDir + "/save.json")) << "the save is written as the scene ends";
}

TEST_F(MainGridTest, StoreLinksAndExit) {
    Press(kMain + "Buttons/RateButton");
    Press(kMain + "Buttons/MoreAppsButton");
    const auto& urls = Application::OpenedUrls();
    ASSERT_GE(urls.size(), 2u);
    // Only the last two entries are compared, in the order of the presses, so links opened earlier
    // do not matter.
    EXPECT_EQ(urls[urls.size() - 2], ui()->rateUrl);
    EXPECT_EQ(urls.back(), ui()->moreAppsUrl);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with this prefix.
    EXPECT_EQ(ui()->rateUrl.rfind("https://", 0), 0u);
    EXPECT_FALSE(Application::quitRequested());
    Press(kMain + "Buttons/ExitButton");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MainGridTest, PlayButtonHiddenOnEveryVisitAfterTheLastLevel) {
    auto& packs = gc()->PackInfos();
    const LevelData* last = &packs.back().categoryInfos.back().LevelDatas.back();
    // The id is copied because the pack data behind the pointer does not survive the restart,
    // while the callback needs the id to leave just this level unfinished.
    std::string lastId = last->Id();
    RestartWithProgress([&lastId](const LevelData& l) { return l.Id() != lastId; });
    // Fetched after the restart, so it belongs to the new scene. It stays valid until the second
    // restart near the end.
    GameObject* play = At(kMain + "PlayButton");
    ASSERT_TRUE(play->activeSelf());
    int lastNumber = gc()->PackInfos().back().categoryInfos.back().LevelDatas.back().GameLevelNumber;
    EXPECT_EQ(Text(kMain + "PlayButton/Text"), "ANAGRAM TAHAP " + std::to_string(lastNumber));

    Press(kMain + "PlayButton");
    ASSERT_TRUE(gc()->CurrentActiveLevel);
    // Works on a copy, so the calls below do not depend on the controller keeping its current
    // level in place while it completes it and moves on.
    ActiveLevel level = *gc()->CurrentActiveLevel;
    gc()->CompleteLevel(level);
    // Guards the next step: only when the last level counts as completed does PlayNextLevel have
    // nowhere to go and return to the main screen.
    ASSERT_TRUE(gc()->LastLevelCompleted);
    gc()->PlayNextLevel(level);  // no next level: home, and the menus refresh
    EXPECT_EQ(screens()->CurrentScreenId(), "main");
    EXPECT_FALSE(play->activeSelf());
    EXPECT_EQ(Text(kMain + "PlayButton/Text"), "ANAGRAM TAHAP " + std::to_string(lastNumber))
        << "the label is left as it was";

    // Each screen is visited twice, since showing one refreshes the menus and could bring the
    // button back.
    for (const char* id : {"pack", "main", "pack", "main"}) {
        screens()->Show(id);
        Settle();
        EXPECT_FALSE(play->activeSelf()) << "after showing " << id;
    }
    // Every pack, the last one included, reads completed.
    auto items = PackItems();
    ASSERT_EQ(items.size(), gc()->PackInfos().size());
    for (auto* p : items)
        for (auto* row : CategoryRows(p)) {
            EXPECT_TRUE(row->completedIcon->activeSelf()) << row->categoryNameText->text;
            EXPECT_FALSE(row->lockedIcon->activeSelf());
        }

    // A later start reads the same from the save.
    Restart();
    // The button is looked up again because the earlier pointer belongs to the scene that was shut
    // down.
    EXPECT_FALSE(At(kMain + "PlayButton")->activeSelf());
}

TEST_F(MainGridTest, TargetHintIndicatorFollowsTheSelectionMode) {
    Press(kMain + "PlayButton");
    ASSERT_TRUE(ui()->hintSelectIcon && ui()->hintSelectOverlay);
    // Two rounds show that switching off restores the starting state completely, so that switching
    // on works the same the second time.
    for (int round = 0; round < 2; ++round) {
        gc()->TogglePlayerSelectingHint();
        EXPECT_TRUE(gc()->PlayerSelectingHint);
        EXPECT_EQ(ui()->hintSelectIcon->color, ui()->hintSelectIconActiveColor);
        EXPECT_TRUE(ui()->hintSelectOverlay->activeSelf());
        gc()->TogglePlayerSelectingHint();
        EXPECT_EQ(ui()->hintSelectIcon->color, ui()->hintSelectIconNormalColor);
        EXPECT_FALSE(ui()->hintSelectOverlay->activeSelf());
    }
    EXPECT_EQ(gc()->Coins, 500) << "switching the mode costs nothing";
}
