// Faults players saw in the game screen: coin counts that ended off the balance or kept flying
// after their popup closed, "play next" stopping at a pack without categories, and a level start
// during the wheel's shuffle.
#include "WcFixture.h"

using namespace wctest;

namespace {
// A category of two crosswords that pays 50 coins, then a second category.
std::vector<PackInfo> AwardPacks() {
    return {Pack("P", {Category("C", 50, {LevelG1("a"), LevelG1("b")}), Category("D", 5, {LevelG1("c")})})};
}
}  // namespace

class CoinDisplayTest : public WcTest {
protected:
    // Finishes level a, then level b with one extra word: the category award and the extra-word
    // coin both fly in from the popup.
    void FinishTheCategoryWithAnExtraWord() {
        BuildScene(AwardPacks());
        gc->StartLevel(0, 0, 0);
        gc->OnWordSelected("adu");
        gc->OnWordSelected("dua");
        Seconds(0.6f);
        levelComplete->OnBackClicked();
        gc->StartLevel(0, 0, 1);
        gc->OnWordSelected("uda");
        gc->OnWordSelected("adu");
        gc->OnWordSelected("dua");
    }
    std::string Balance() const { return std::to_string(gc->Coins); }
};

TEST_F(CoinDisplayTest, CategoryAwardAndExtraWordCoinsEndOnTheBalance) {
    FinishTheCategoryWithAnExtraWord();
    Seconds(12);  // the whole count-up: 50 category coins, then the extra word's
    ASSERT_EQ(OpenPopup(), "level_complete");
    EXPECT_EQ(coins->FlyingCoins(), 0u);
    EXPECT_EQ(coins->coinsText->text, Balance());
}

TEST_F(CoinDisplayTest, QuickHintsEndOnTheBalance) {
    // api pays a coin per letter, ibu none: a paid letter still flying when the next hint is bought.
    BuildScene({Pack("P", {Category("C", 5, {ListLevel("q", "apibu", {{"api", false, 0, 0, {}, true}, {"ibu"}})})})});
    gc->StartLevel(0, 0, 0);
    gc->ShowHint();  // a of api, with its coin
    Frames(6);
    gc->ShowHint();  // i of ibu
    Seconds(1.5f);
    EXPECT_EQ(gc->Coins, 500 - 20 + 1);
    EXPECT_EQ(coins->coinsText->text, Balance());
}

struct CloseCase {
    std::string name;
    int how;  // 0 back key (cancel), 1 play next, 2 the popup's back button
};
class ClosedPopupTest : public CoinDisplayTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosedPopupTest, NothingKeepsFlyingAndTheDisplayStaysOnTheBalance) {
    FinishTheCategoryWithAnExtraWord();
    Seconds(0.6f + 0.6f + 1.0f + 0.5f);  // the popup is up and its category coins are flying in
    ASSERT_EQ(OpenPopup(), "level_complete");
    ASSERT_GT(coins->FlyingCoins(), 0u);
    if (GetParam().how == 0) popupManager->CloseTopmost();
    else if (GetParam().how == 1) levelComplete->OnPlayNextClicked();
    else levelComplete->OnBackClicked();
    EXPECT_EQ(coins->FlyingCoins(), 0u);
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Frames(1);
        ASSERT_EQ(coins->coinsText->text, Balance()) << "frame " << frame << " after the popup closed";
    }
    EXPECT_EQ(coins->FlyingCoins(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosedPopupTest,
                         ::testing::Values(CloseCase{"BackKey", 0}, CloseCase{"PlayNext", 1}, CloseCase{"BackButton", 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WcTest, PlayNextGoesOnPastAPackWithoutCategories) {
    BuildScene({Pack("A", {Category("C", 5, {LevelG1("a")})}), Pack("Kosong", {}),
                Pack("B", {Category("Tanpa", 5, {}), Category("D", 5, {LevelG1("b")})})});
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    gc->OnWordSelected("dua");
    Seconds(0.6f);
    EXPECT_EQ(levelComplete->nextLevelButtonText->text, "MAIN TAHAP 2");
    levelComplete->OnPlayNextClicked();
    Frames(2);
    ASSERT_TRUE(gc->CurrentActiveLevel);
    EXPECT_EQ(gc->CurrentActiveLevel->levelData->Id(), "b");
    EXPECT_EQ(screens->CurrentScreenId(), "game");
}

TEST_F(WcTest, LevelStartDuringTheShuffleLaysTheNewLettersOnTheirOwnCircle) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // 3 letters
    Frames(30);
    wheel->Scramble();
    Frames(3);                // the shuffle is moving the letters
    gc->StartLevel(0, 0, 1);  // 7 letters
    Frames(60);
    std::vector<Engine::Vec2> circle = wheel->GetLetterPositions(7);
    ASSERT_EQ(wheel->LetterUIs().size(), 7u);
    for (LetterUI* letter : wheel->LetterUIs()) {
        Engine::Vec2 at = wheel->LetterPosition(letter);
        bool onCircle = std::any_of(circle.begin(), circle.end(), [&](Engine::Vec2 p) {
            return std::abs(p.x - at.x) < 0.5f && std::abs(p.y - at.y) < 0.5f;
        });
        EXPECT_TRUE(onCircle) << letter->gameObject()->name << " at " << at.x << ", " << at.y;
    }
}
