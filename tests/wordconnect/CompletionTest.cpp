// completion as the scene shows it: the level-complete popup, its count-up and coins, and the
// moves it leads to. The reward rules themselves are tested on the core.
#include "WcFixture.h"

using namespace wctest;

// Plays whole levels through the game controller and checks what is paid, what the level-complete
// popup shows and where its buttons lead. Selecting the last board word completes the level:
// points and coins are booked at once, the popup opens half a second later and only then counts up
// to totals that already hold. Tests therefore compare coins right after the last word but advance
// the time before looking at the popup. The popup must be closed or left through its buttons
// before the same scene plays on.
TEST_F(WcTest, FirstCompletionPaysPointsAndExtraWordCoinsThenShowsThePopupAfterHalfASecond) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // g1, level 1, 3 letters
    gc->OnWordSelected("uda");
    gc->OnWordSelected("aud");
    // Read after both extra words but before any board word. The 2 in the sum below shows that
    // extra words are paid on completion, not when they are found.
    int K = gc->Coins;
    Corvane::PopupData seen;
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    EXPECT_TRUE(Engine::Log::Contains("[GameController] Level 1 complete"));
    EXPECT_EQ(gc->GamePoints, 3);
    EXPECT_EQ(gc->Coins, K + 2 + 1);  // two extra words, and the board coin of adu's cell (2,1)
    // Record reset and marked completed.
    LevelSaveData* r = gc->GetLevelSaveData("g1");
    EXPECT_TRUE(r->completed);
    EXPECT_TRUE(r->foundWords.empty());
    EXPECT_EQ(r->extraWords, 0);
    EXPECT_EQ(r->characterGrid[2], (std::vector<char16_t>{u' ', u' ', u' '}));
    for (auto& e : r->hintIndicesUsed)
        for (bool f : e.second) EXPECT_FALSE(f);
    // The next level moves on.
    EXPECT_EQ(gc->NextLevelIndex, 1);
    // The popup waits 0.5 s.
    Seconds(0.4f);
    EXPECT_EQ(OpenPopup(), "");
    Seconds(0.2f);
    EXPECT_EQ(OpenPopup(), "level_complete");
    EXPECT_EQ(levelComplete->levelText->text, "TAHAP 1 SELESAI");
    EXPECT_EQ(levelComplete->nextLevelButtonText->text, "MAIN TAHAP 2");
    EXPECT_EQ(levelComplete->packNameText->text, "Rumahku");
    EXPECT_EQ(levelComplete->categoryText->text, "Rumah 1 / 3");
    EXPECT_TRUE(levelComplete->extraWordsText->gameObject()->activeSelf());
    EXPECT_EQ(levelComplete->extraWordsText->text, "+ 2 PERKATAAN");
    EXPECT_NEAR(levelComplete->sliderStart, 0.095f, 1e-5);
    // The bar looks empty at 0.095, and the remaining 0.905 is shared among the levels of the
    // category. One of three levels done gives about 0.397.
    EXPECT_NEAR(levelComplete->sliderEnd, 0.095f + 0.905f / 3, 1e-5);
    EXPECT_EQ(levelComplete->gamePointsText->text, "0");
}

TEST_F(WcTest, CategoryCompletionPaysOnceWithMultiplier) {
    BuildScene();
    Corvane::PopupData captured;
    gc->StartLevel(0, 1, 0);  // d1, game level 4, 3 letters; category Dapur (30 coins) of 2 levels
    gc->GetLevelSaveData("d1");
    // Complete d2 first so that d1 finishes the category.
    gc->StartLevel(0, 1, 1);
    for (auto w : {"api", "ibu", "buku"}) gc->OnWordSelected(w);
    Seconds(0.6f);
    levelComplete->OnBackClicked();
    // Taken after d2 is finished, so only the points of d1 count in the comparison below.
    int pointsBefore = gc->GamePoints;
    gc->StartLevel(0, 1, 0);
    gc->OnWordSelected("uda");
    int K = gc->Coins;
    // Set before the last board words, because the multiplier applies to the category prize, the
    // extra word, the board coin and the points alike: 60 + 2 + 2 coins and 3 x 2 points.
    gc->coinsMultiplier = 2;
    // Spy on the popup's in-data through a popup shown with the same id: the real one shows it.
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    EXPECT_EQ(gc->Coins, K + 60 + 2 + 2);  // category 2 x 30, one extra word x 2, the board coin x 2
    EXPECT_EQ(gc->GamePoints, pointsBefore + 3 * 2);
    Seconds(0.6f);
    ASSERT_EQ(OpenPopup(), "level_complete");
    // This is the place of the level in its category, not the number completed: both levels are
    // done here and it still reads 1 / 2.
    EXPECT_EQ(levelComplete->categoryText->text, "Dapur 1 / 2");
    EXPECT_EQ(levelComplete->nextLevelButtonText->text, "MAIN TAHAP 5");
    (void)captured;
}

TEST_F(WcTest, ReplayPaysNothingAndHidesTheProgress) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    Seconds(0.6f);
    levelComplete->OnBackClicked();
    // Taken after the first completion, so the whole replay, including the extra word found in it,
    // must add nothing.
    int coinsBefore = gc->Coins, pointsBefore = gc->GamePoints;
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("uda");
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    EXPECT_EQ(gc->Coins, coinsBefore);
    EXPECT_EQ(gc->GamePoints, pointsBefore);
    Seconds(0.6f);
    ASSERT_EQ(OpenPopup(), "level_complete");
    EXPECT_FALSE(levelComplete->categoryText->gameObject()->activeSelf());
    EXPECT_FALSE(levelComplete->extraWordsText->gameObject()->activeSelf());
    EXPECT_FALSE(levelComplete->categoryProgressSlider->gameObject()->activeSelf());
    // 0 means that no popup animation is running. A replay has no gain to show, so none may be
    // started.
    EXPECT_EQ(levelComplete->animationEnumerator, 0u);
}

TEST_F(WcTest, CategoryAwardWithMultiplierThenExtraWordsOnTop) {
    std::vector<PackInfo> packs = {Pack("P", {Category("C", 50, {LevelG1("a"), LevelG1("b")}), Category("D", 5, {LevelG1("c")})})};
    BuildScene(packs, kWordFile, [](GameController& g) { g.coinsMultiplier = 2; });
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    // Level a has been paid by now, so its own board coin stays out of the sum for level b.
    int K = gc->Coins;
    Seconds(0.6f);
    levelComplete->OnPlayNextClicked();  // starts level b
    ASSERT_EQ(gc->CurrentActiveLevel->levelData->Id(), "b");
    gc->OnWordSelected("uda");
    gc->OnWordSelected("aud");
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    EXPECT_EQ(gc->Coins, K + 100 + 4 + 2);  // category 2 x 50, two extra words x 2, the board coin x 2
    // The popup counts up and flies 50 category coins, then 2 extra-word coins.
    levelComplete->nowMs = [] { return static_cast<int64_t>(Engine::Time::unscaledTime * 1000.0); };
    Seconds(0.55f);
    ASSERT_EQ(OpenPopup(), "level_complete");
    EXPECT_EQ(levelComplete->gamePointsText->text, std::to_string(gc->GamePoints - 3));
    Seconds(0.6f + 0.5f + 0.1f);
    EXPECT_EQ(levelComplete->gamePointsText->text, std::to_string(gc->GamePoints));
    EXPECT_TRUE(levelComplete->categoryCoinPrizeIcon->activeSelf());
    // Brings the time since completion from 1.75 s to 2.25 s. Between those two points the
    // category prize icon has to vanish and the bar has to be full.
    Seconds(0.5f);
    EXPECT_NEAR(levelComplete->categoryProgressSlider->value(), 1.0f, 1e-5);
    EXPECT_FALSE(levelComplete->categoryCoinPrizeIcon->activeSelf());
    EXPECT_TRUE(PlayedSound("coins-awarded"));
    Seconds(0.6f);
    EXPECT_FALSE(levelComplete->extraWordsCoinMarker->activeSelf());
    EXPECT_EQ(levelComplete->animationEnumerator, 0u);
    levelComplete->OnBackClicked();
    // The coin label is compared only after the popup is closed and the animation is over, when it
    // must agree with the amount booked earlier.
    EXPECT_EQ(coins->coinsText->text, std::to_string(gc->Coins));
}

TEST_F(WcTest, PlayNextWalksCategoriesAndPacksThenGoesHome) {
    BuildScene();
    struct Step {
        int p, c, l;
        std::string nextId;
    };
    // The last level of a category leads to the first of the next category, and the last level of
    // a pack to the first of the next pack. Neither level is solved first, as PlayNextLevel is
    // called directly.
    std::vector<Step> steps = {{0, 0, 2, "d1"}, {0, 1, 1, "k1"}};
    for (auto& s : steps) {
        gc->StartLevel(s.p, s.c, s.l);
        gc->PlayNextLevel(*gc->CurrentActiveLevel);
        EXPECT_EQ(gc->CurrentActiveLevel->levelData->Id(), s.nextId);
    }
    gc->StartLevel(1, 0, 0);
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    Seconds(0.6f);
    // Nothing follows k1, so the button offers the way home, and pressing it leaves k1 as the
    // active level instead of starting another.
    EXPECT_EQ(levelComplete->nextLevelButtonText->text, "HOME");
    levelComplete->OnPlayNextClicked();
    Frames(2);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    EXPECT_EQ(gc->CurrentActiveLevel->levelData->Id(), "k1");
}

TEST_F(WcTest, BackButtonLeavesTheFinishedBoardAndCancelGoesBack) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    Seconds(0.6f);
    // Back closes the popup but keeps the game screen and the solved board, unlike CloseTopmost
    // further down, which counts as a cancel and leaves for the main screen.
    levelComplete->OnBackClicked();
    EXPECT_EQ(OpenPopup(), "");
    EXPECT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(grid->CellAt(2, 1)->CurrentState, WordBoardCell::State::Found);
    EXPECT_EQ(gc->CurrentActiveLevel->levelData->Id(), "g1");
    // A cancelled popup sends the player one screen back.
    gc->StartLevel(0, 0, 1);
    for (auto w : {"api", "ibu", "buku"}) gc->OnWordSelected(w);
    Seconds(0.6f);
    ASSERT_EQ(OpenPopup(), "level_complete");
    popupManager->CloseTopmost();
    EXPECT_EQ(screens->CurrentScreenId(), "main");
}

TEST_F(WcTest, TenLevelCategorySliderRange) {
    std::vector<std::string> files;
    // The same board is used ten times, but each level needs its own id because save records are
    // looked up by id.
    for (int i = 0; i < 10; ++i) files.push_back(LevelG1("t" + std::to_string(i)));
    BuildScene({Pack("P", {Category("C", 5, files)})});
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    Seconds(0.6f);
    EXPECT_NEAR(levelComplete->sliderStart, 0.095f, 1e-6);
    // One of ten levels done: 0.095 + 0.905 / 10 = 0.1855.
    EXPECT_NEAR(levelComplete->sliderEnd, 0.1855f, 1e-6);
    // The popup has been open for only about 0.1 s, so the bar must still stand at its start
    // value.
    EXPECT_NEAR(levelComplete->categoryProgressSlider->value(), 0.095f, 1e-6);
}
