// Faults players saw around the menus: stale labels and locks after backing out of the popup, the
// back key passing through an advert, a level that cannot start still switching screens, and
// top bar and main screen layout at the far ends of the catalogue.
#include "MainGridFixture.h"
#include "wordconnect/LevelCompletePopup.h"

using namespace Engine;
using namespace WordConnect;

namespace {
const std::string kMainScreen = "Canvas/Screens/main/";

// Key down and key up are injected separately, each followed by its own frame, so the engine sees
// a full press and the key is not left held for the next call.
void PressKey(Key key) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    EngineLoop::Inject(e);
    EngineLoop::Frame();
    e.type = InputEvent::Type::KeyUp;
    EngineLoop::Inject(e);
    EngineLoop::Frame();
}

void FormEveryWord() {
    GameController* game = GameController::Instance();
    // Each word is handed to the controller as if the player had just selected it. A level must be
    // active, since CurrentActiveLevel is dereferenced unchecked.
    for (const WordData& w : game->CurrentActiveLevel->levelData->Words()) game->OnWordSelected(w.Word());
}

// Left and right edge of an object on the canvas.
std::pair<float, float> Span(GameObject* go) {
    // Only the object's own scale is applied, not that of its parents. A centre of 100, a width of
    // 80 and a scale of 0.5 give a half width of 20 and a span of 80 to 120.
    float centre = go->WorldCenter().x, half = go->Size().x * go->rect.localScale.x / 2;
    return {centre - half, centre + half};
}
}  // namespace

TEST_F(MainGridTest, BackingOutOfTheFinishedLevelRelabelsThePlayButtonAndTheLevelList) {
    Press(kMainScreen + "PlayButton");
    FormEveryWord();
    EngineLoop::Step(40);
    ASSERT_EQ(popups()->TopmostId(), "level_complete");
    // The popup's own back handler runs first, then the screen manager's Back, and no next level
    // is started in between. The labels therefore have to be refreshed by the way back itself.
    World::FindAnyByPath("Canvas/Popups/LevelCompletePopup")->GetComponent<LevelCompletePopup>()->OnBackClicked();
    screens()->Back();
    Settle();
    EXPECT_EQ(screens()->CurrentScreenId(), "main");
    EXPECT_EQ(Text(kMainScreen + "PlayButton/Text"), "ANAGRAM TAHAP 2");

    screens()->Show("level");
    Settle();
    ASSERT_NE(Tile(1), nullptr);
    EXPECT_TRUE(Tile(0)->lockedIndicator && !Tile(0)->lockedIndicator->activeSelf());
    EXPECT_TRUE(Tile(0)->completedIndicator && Tile(0)->completedIndicator->activeSelf()) << "level 1 is done";
    EXPECT_FALSE(Tile(1)->lockedIndicator->activeSelf()) << "level 2 is the one to play";
    // Finishing level 1 opens level 2 alone, so the third tile must still be locked.
    EXPECT_TRUE(Tile(2)->lockedIndicator->activeSelf());
}

TEST_F(MainGridTest, TheBackKeyBelongsToAnAdvertWhileItIsUp) {
    EngineLoop::Step(60);  // the first interstitial has loaded
    Press(kMainScreen + "PlayButton");
    ASSERT_TRUE(AdNetwork::Showing());
    ASSERT_EQ(screens()->CurrentScreenId(), "game");
    PressKey(Key::Back);
    EXPECT_EQ(screens()->CurrentScreenId(), "game") << "the screen underneath did not switch";
    EXPECT_TRUE(AdNetwork::Showing()) << "an interstitial closes only once its countdown ends";
    // Converts the countdown to frames at 60 per second, with ten to spare: a countdown of 5
    // seconds would give 310 frames.
    EngineLoop::Step(static_cast<int>(AdNetwork::interstitialSeconds * 60) + 10);
    PressKey(Key::Back);
    EXPECT_FALSE(AdNetwork::Showing()) << "then the back key closes it";
    EXPECT_EQ(screens()->CurrentScreenId(), "game");
    Settle();
    // A separate press after the advert has closed, showing that the earlier press was used up by
    // the advert and did not also switch the screen.
    PressKey(Key::Back);
    EXPECT_EQ(screens()->CurrentScreenId(), "main") << "with the advert gone the key is the screens' again";
}

TEST_F(MainGridTest, PickingALevelThatCannotStartStaysOnTheList) {
    PackInfo& pack = gc()->PackInfos()[0];
    CategoryInfo& category = pack.categoryInfos[0];
    LevelData& level = category.LevelDatas[0];
    LevelData broken("{ not json");
    // The broken level takes over the indices and number of the one it replaces, so it still sits
    // at the right place in the list and only its unreadable content can stop it from starting.
    broken.PackIndex = level.PackIndex;
    broken.CategoryIndex = level.CategoryIndex;
    broken.LevelIndex = level.LevelIndex;
    broken.GameLevelNumber = level.GameLevelNumber;
    // Assigned through the reference, so the controller's own catalogue changes and the list built
    // next uses the broken level.
    level = broken;
    ui()->OnCategorySelected(&pack, 0);
    Settle();
    ASSERT_EQ(screens()->CurrentScreenId(), "level");
    ui()->OnLevelSelected(0, {});
    Settle();
    EXPECT_EQ(screens()->CurrentScreenId(), "level");
    EXPECT_FALSE(gc()->CurrentActiveLevel.has_value());
    EXPECT_TRUE(Log::Contains("has no words"));
}

TEST_F(MainGridTest, LevelNumbersFromOneHundredClearTheStoreButton) {
    int started = 0;
    // The counter reaches 99 with the result still true, and the 100th call gives false. The first
    // 99 levels are completed and play resumes at the next one, the first with three digits.
    RestartWithProgress([&started](const LevelData&) { return ++started < 100; });
    Press(kMainScreen + "PlayButton");
    Settle();
    ASSERT_GE(gc()->CurrentActiveLevel->levelData->GameLevelNumber, 100);
    Engine::Text* level = ui()->topBarLevelText.get();
    ASSERT_EQ(level->text, "TAHAP " + std::to_string(gc()->CurrentActiveLevel->levelData->GameLevelNumber));
    auto [textLeft, textRight] = Span(level->gameObject());
    auto [storeLeft, storeRight] = Span(At("Canvas/TopBar/StoreButton"));
    auto [backLeft, backRight] = Span(At("Canvas/TopBar/BackButton"));
    // The text must lie strictly between the two buttons, so its left edge is checked against the
    // back button and its right edge against the store button.
    EXPECT_LT(textRight, storeLeft);
    EXPECT_GT(textLeft, backRight);
    // Four-digit numbers still fit the box at full size.
    float used = 0;
    level->text = "TAHAP 1000";
    // One returned line means the text did not wrap, and a used size equal to fontSize means it
    // was not shrunk to fit.
    EXPECT_EQ(level->Layout(level->gameObject()->Size().x, level->gameObject()->Size().y, used).size(), 1u);
    EXPECT_FLOAT_EQ(used, level->fontSize);
}

TEST_F(MainGridTest, NoGapWhereThePlayButtonWasOnceEveryLevelIsDone) {
    // The heights are stored as plain numbers because the objects they come from are gone after
    // the restart.
    float playY = At(kMainScreen + "PlayButton")->WorldCenter().y;
    float packsYWithPlay = At(kMainScreen + "PacksButton")->WorldCenter().y;
    RestartWithProgress([](const LevelData&) { return true; });
    Settle();
    ASSERT_FALSE(At(kMainScreen + "PlayButton")->activeSelf());
    float packsY = At(kMainScreen + "PacksButton")->WorldCenter().y;
    // World y grows upwards. The packs button must rise by more than 100 and end within 40 of the
    // play button's old centre, and the free coins button must share its row to within 1.
    EXPECT_GT(packsY, packsYWithPlay + 100) << "the row moved up";
    EXPECT_NEAR(packsY, playY, 40) << "into the play button's place";
    EXPECT_NEAR(At(kMainScreen + "FreeCoinsButton")->WorldCenter().y, packsY, 1);
}
