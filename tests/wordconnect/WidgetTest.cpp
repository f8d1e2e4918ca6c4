// wheel places and shuffle, the line mesh, the selected-letters display, the
// boards' layout and cells, the extra-words counter and the coin display.
#include <cmath>

#include "WcFixture.h"

using namespace wctest;
using Engine::Vec2;

namespace {
std::vector<PackInfo> PacksWithLetters(const std::string& letters, int listWords) {
    std::vector<W> words;
    // The first letter cycles through a to z and the tail grows by one z per cycle, so no word
    // repeats: 0 gives "az", 25 gives "zz", 26 gives "azz". The words need not be spelled from the
    // given letters.
    for (int i = 0; i < listWords; ++i) words.push_back({std::string(1, static_cast<char>('a' + i % 26)) + std::string(static_cast<size_t>(1 + i / 26), 'z')});
    return {Pack("P", {Category("C", 5, {ListLevel("w", letters, words)})})};
}
}  // namespace

class WheelPlacesTest : public WcTest, public ::testing::WithParamInterface<int> {};

TEST_P(WheelPlacesTest, PlacesAreEvenlySpacedCounterClockwiseFromTheTop) {
    int n = GetParam();
    BuildScene(PacksWithLetters(std::string(static_cast<size_t>(n), 'k'), 1));
    auto P = wheel->GetLetterPositions(n);
    // Half the shorter side, so the expected circle fits a wheel that is not square.
    float r = std::min(wheel->gameObject()->Size().x, wheel->gameObject()->Size().y) / 2;
    ASSERT_EQ(P.size(), static_cast<size_t>(n));
    EXPECT_NEAR(P[0].x, 0, 1e-3);
    EXPECT_NEAR(P[0].y, r, 1e-3);
    for (int k = 0; k < n; ++k) {
        float theta = 2 * 3.14159265f * static_cast<float>(k) / static_cast<float>(n);
        // The minus sign makes the order counter-clockwise. With 5 letters, place 1 is at 72
        // degrees, about (-0.95r, 0.31r), left of the top; with 2 letters it is straight down at
        // (0, -r).
        EXPECT_NEAR(P[static_cast<size_t>(k)].x, -r * std::sin(theta), 1e-2);
        EXPECT_NEAR(P[static_cast<size_t>(k)].y, r * std::cos(theta), 1e-2);
    }
}
INSTANTIATE_TEST_SUITE_P(Counts, WheelPlacesTest, ::testing::Values(1, 2, 3, 5, 8));

TEST_F(WcTest, WheelSizeFollowsTheScaleRules) {
    BuildScene();
    gc->StartLevel(0, 0, 1);  // 7 letters
    EXPECT_EQ(wheel->gameObject()->rect.sizeDelta, (Vec2{430, 430}));
    EXPECT_NEAR(wheel->LetterUIs()[0]->gameObject()->rect.localScale.x, 0.88f, 1e-6);
    wheel->scaleInfos.clear();
    EXPECT_EQ(wheel->GetScaleInfo(7), nullptr);
}

// A shuffle that must move letter zero has nowhere to put it when there is a single place, so this
// case checks that the call still returns and leaves the letter where it was.
TEST_F(WcTest, OneLetterStaysOnTop) {
    BuildScene(PacksWithLetters("a", 1));
    gc->StartLevel(0, 0, 0);
    wheel->Scramble(false);
    Vec2 p = wheel->LetterPosition(wheel->LetterUIs()[0]);
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_GT(p.y, 0);
}

TEST_F(WcTest, ShuffleAlwaysMovesLetterZero) {
    BuildScene();
    gc->StartLevel(0, 0, 1);
    // One shuffle could pass by luck. If all 7 places were equally likely, letter zero would stay
    // put once in 7, and 25 moves in a row would happen only about 2% of the time.
    for (int i = 0; i < 25; ++i) {
        Vec2 before = wheel->LetterPosition(wheel->LetterUIs()[0]);
        wheel->Scramble(false);
        Vec2 after = wheel->LetterPosition(wheel->LetterUIs()[0]);
        EXPECT_GE((after - before).Length(), 1.0f);
    }
}

TEST_F(WcTest, AnimatedShuffleBlocksDragsAndShuffles) {
    BuildScene();
    gc->StartLevel(0, 0, 1);
    wheel->Scramble();
    EXPECT_TRUE(wheel->isAnimatingLetters());
    std::vector<Vec2> targets;
    wheel->Scramble();  // refused
    // The point lies right on a letter, so an empty selection can only come from the running
    // animation.
    wheel->UpdateDrag(wheel->LetterUIs()[0]->gameObject()->WorldCenter());
    EXPECT_TRUE(wheel->SelectedLetterUIs().empty());
    Seconds(0.4f);
    EXPECT_FALSE(wheel->isAnimatingLetters());
    // Pressing during a gesture blocks the shuffle button.
    Engine::PointerEventData e;
    // Far from the letters, so the gesture is open without having picked one. OnPointerDown is
    // called directly, which leaves the wheel pressed while Tap sends its own press to the button.
    e.position = {-5000, -5000};
    wheel->OnPointerDown(e);
    Vec2 before = wheel->LetterPosition(wheel->LetterUIs()[0]);
    Tap(gameScreen->Find("ShuffleButton"));
    Seconds(0.4f);
    EXPECT_EQ(wheel->LetterPosition(wheel->LetterUIs()[0]), before);
    wheel->OnPointerUp(e);
    // The same tap after the release has to work, which shows that the open gesture was what held
    // it back. The comparison below is not left to chance because a shuffle always moves letter
    // zero.
    Tap(gameScreen->Find("ShuffleButton"));
    Seconds(0.4f);
    EXPECT_NE(wheel->LetterPosition(wheel->LetterUIs()[0]), before);
}

TEST_F(WcTest, LineMeshHasSegmentsCapsAndBends) {
    BuildScene();
    UILine* line = wheel->uiLine.get();
    line->thickness = 10;
    line->lineRoundness = 4;
    line->cubicSpline = false;
    // SetPoints filters the points at once, as the check before RebuildMesh shows; the indices are
    // read only after RebuildMesh.
    line->SetPoints({{0, 0}, {0, 0}, {100, 0}});
    EXPECT_EQ(line->LinePoints().size(), 2u);  // the repeated point is dropped
    line->RebuildMesh();
    // Two caps of 4 triangles and one segment of 2.
    EXPECT_EQ(line->indices.size(), (4u + 4u + 2u) * 3u);
    for (auto& v : line->vertices) EXPECT_LE(std::abs(v.pos.y), 10.001f);
    line->SetPoints({{0, 0}, {100, 0}, {100, 100}});
    line->RebuildMesh();
    // 16 triangles, 48 indices: two caps of 4, two segments of 2 and a fan of 4 at the corner.
    EXPECT_EQ(line->indices.size(), (4u + 4u + 2u + 2u + 4u) * 3u);  // plus a bend fan
    line->lineRoundness = 0;
    line->RebuildMesh();
    // Roundness 0 leaves out both caps and the bend fan, so just the two segments of 2 triangles
    // remain.
    EXPECT_EQ(line->indices.size(), 4u * 3u);
    line->cubicSpline = true;
    line->cubicSplinePoints = 2;
    line->SetPoints({{0, 0}, {100, 0}, {100, 100}});
    // The requested 2 is raised to 3, the number of points given.
    EXPECT_EQ(line->cubicSplinePoints, 3);
    EXPECT_EQ(line->LinePoints().size(), 3u);
    EXPECT_NEAR(line->LinePoints().back().y, 100, 1e-3);
    line->SetPoints({});
    line->RebuildMesh();
    EXPECT_TRUE(line->indices.empty());
}

TEST_F(WcTest, SelectedLettersShakeThenFadeAndANewTextStopsIt) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->OnSelectedLettersUpdated("dd");
    EXPECT_TRUE(selected->container->activeSelf());
    EXPECT_EQ(selected->selectedLettersText->text, "DD");
    EXPECT_EQ(selected->backgroundImage->color, ToEngineColor(gc->CurrentActiveLevel->packInfo->color));
    gc->OnWordSelected("ddd");  // invalid: shake
    // Two frames are enough for the shake to have begun, and its first swing goes left.
    Frames(2);
    EXPECT_LT(selected->container->rect.anchoredPosition.x, 0);
    gc->OnSelectedLettersUpdated("a");
    // About a third of a second passes. A fade left over from the shake would have lowered the
    // alpha by now, so full alpha shows that the new text cancelled it.
    Frames(20);
    EXPECT_EQ(selected->Group()->alpha, 1.f);
    EXPECT_EQ(selected->selectedLettersText->color.a, 1.f);
    gc->OnWordSelected("ddd");
    Seconds(0.6f);
    EXPECT_EQ(selected->container->rect.anchoredPosition.x, 0);
    EXPECT_NEAR(selected->Group()->alpha, 0.f, 1e-4);
}

TEST_F(WcTest, GridCellSizeFollowsTheArea) {
    std::vector<PackInfo> packs = {Pack("P", {Category("C", 5, {GridLevel("five", "abcde", 5, 5, {{"abcde", false, 0, 0}})})})};
    BuildScene(packs);
    // With both anchors on one point, sizeDelta is the full size and not a margin. It is set
    // before StartLevel so that the cells are sized for this area.
    grid->gameObject()->rect.SetAnchor({0.5f, 0.5f});
    grid->gameObject()->rect.sizeDelta = {700, 700};
    gc->StartLevel(0, 0, 0);
    EXPECT_FLOAT_EQ(grid->gridCellSize, 132);
    EXPECT_EQ(grid->BoardContainer()->childCount(), 25u);
    // Children are laid out row by row, blanks included: index 7 in 5 columns is row 1, column 2.
    // The blank places have children too, yet CellAt returns null for them, as (1, 0) shows.
    EXPECT_EQ(grid->BoardContainer()->GetChild(7)->name, "cell_1_2");
    EXPECT_EQ(grid->CellAt(1, 0), nullptr);
}

TEST_F(WcTest, CrossingWordsShareACell) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    // Both entries are the letter a at (2, 0): the first of adu, which runs across row 2, and the
    // last of dua, which runs down column 0.
    EXPECT_EQ(grid->GetWordGridCells(Word("adu"))[0], grid->GetWordGridCells(Word("dua"))[2]);
    gc->OnWordSelected("adu");
    WordBoardCell* shared = grid->CellAt(2, 0);
    EXPECT_EQ(shared->CurrentState, WordBoardCell::State::Found);
    EXPECT_TRUE(shared->letterBackground->isActiveAndEnabled());
    // dua is not found: its own first letter shows no tile.
    EXPECT_FALSE(grid->GetWordGridCells(Word("dua"))[0]->letterBackground->isActiveAndEnabled());
}

TEST_F(WcTest, HintedCellLaterFoundFadesTheBackgroundWithoutScaleIn) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(40);
    WordBoardCell* cell = grid->CellAt(1, 0);
    gc->TogglePlayerSelectingHint();
    gc->OnWordGridCellClicked(1, 0);  // dua's letter 1
    EXPECT_EQ(cell->letterText->gameObject()->rect.localScale, (Vec2{0, 0}));  // scale-in starts at 0
    Seconds(0.6f);
    EXPECT_EQ(cell->letterText->gameObject()->rect.localScale, (Vec2{1, 1}));
    gc->OnWordSelected("dua");
    EXPECT_EQ(cell->letterText->gameObject()->rect.localScale, (Vec2{1, 1}));  // no scale-in from Hint
    // Read before another frame runs, so this is the starting value of the fade.
    EXPECT_EQ(cell->letterBackground->color.a, 0.f);                            // background fade starts at 0
}

TEST_F(WcTest, ResumingShowsProgressWithoutAnimationOrCoins) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("dua");
    gc->TogglePlayerSelectingHint();
    gc->OnWordGridCellClicked(2, 1);  // adu's letter 1
    // Taken after the word and the hint, so whatever they did to the total is already included and
    // only the resume can change it.
    int coinsNow = gc->Coins;
    gc->StartLevel(0, 0, 1);
    // Cleared after the other level has started, so the sound check at the end covers the resume
    // alone.
    Engine::Audio::History().clear();
    gc->StartLevel(0, 0, 0);
    EXPECT_EQ(gc->Coins, coinsNow);
    EXPECT_EQ(grid->CellAt(0, 0)->CurrentState, WordBoardCell::State::Found);
    EXPECT_EQ(grid->CellAt(2, 1)->CurrentState, WordBoardCell::State::Hint);
    EXPECT_EQ(grid->CellAt(2, 2)->CurrentState, WordBoardCell::State::Blank);
    EXPECT_FALSE(Engine::Tween::IsTweening(grid->CellAt(0, 0)->gameObject()));
    EXPECT_FALSE(Engine::Tween::IsTweening(grid->CellAt(0, 0)->letterText->gameObject()));
    EXPECT_FALSE(PlayedSound("coins-awarded"));
}

struct ColumnCase {
    int words;
    std::vector<size_t> perColumn;
};
class ListColumnsTest : public WcTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ListColumnsTest, WordsFillColumnAfterColumn) {
    BuildScene(PacksWithLetters("abcdefghijklmnop", GetParam().words));
    gc->StartLevel(0, 0, 0);
    GameObject* bc = list->BoardContainer();
    ASSERT_EQ(bc->childCount(), GetParam().perColumn.size());
    for (size_t c = 0; c < bc->childCount(); ++c) EXPECT_EQ(bc->GetChild(c)->childCount(), GetParam().perColumn[c]);
    EXPECT_EQ(bc->GetChild(0)->GetChild(0)->name, "word_0");
}
// Columns differ by at most one word and the earlier ones take the extra: 16 words in 3 columns is
// 5 each with 1 left over, giving 6, 5, 5.
INSTANTIATE_TEST_SUITE_P(Lists, ListColumnsTest,
                         ::testing::Values(ColumnCase{3, {3}}, ColumnCase{7, {4, 3}}, ColumnCase{16, {6, 5, 5}}, ColumnCase{10, {5, 5}}));

TEST_F(WcTest, ListCoinsShowAgainOnAReplayButGridCoinsDoNot) {
    std::vector<PackInfo> packs = {Pack("P", {Category("C", 5, {ListLevel("l", "apibuk", {{"api", false, 0, 0, {}, true}, {"ibu"}}), LevelG1("g")})})};
    BuildScene(packs);
    for (int l = 0; l < 2; ++l) {
        gc->StartLevel(0, 0, l);
        // Marks the level as finished without playing it, so the next start is a replay.
        Record().completed = true;
        gc->StartLevel(0, 0, l);
    }
    // The loop ends on the grid level, so the list level has to be started again before Word and
    // the list cells can be read.
    gc->StartLevel(0, 0, 0);
    EXPECT_TRUE(list->GetWordGridCells(Word("api"))[0]->HasCoin);
    EXPECT_FALSE(list->GetWordGridCells(Word("ibu"))[0]->HasCoin);
    gc->StartLevel(0, 0, 1);
    EXPECT_FALSE(grid->CellAt(2, 1)->HasCoin);
}

TEST_F(WcTest, ShakingAWordMovesItsCellsAcrossItsDirection) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(40);
    gc->OnWordSelected("adu");
    Frames(40);
    gc->OnWordSelected("adu");  // already found: shake
    Frames(3);
    // adu runs across, so its cells must shake up and down while x stays untouched.
    EXPECT_NE(grid->CellAt(2, 1)->gameObject()->rect.anchoredPosition.y, 0);
    EXPECT_EQ(grid->CellAt(2, 1)->gameObject()->rect.anchoredPosition.x, 0);
    Seconds(0.4f);
    EXPECT_EQ(grid->CellAt(2, 1)->gameObject()->rect.anchoredPosition, (Vec2{0, 0}));
}

TEST_F(WcTest, ExtraWordsCounterCountsAndShakes) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    GameObject* counter = gc->extraWords->gameObject();
    // The resting x is whatever the layout gave the counter, so the shake is measured from it and
    // must return to exactly this value.
    float x0 = counter->rect.anchoredPosition.x;
    gc->OnWordSelected("uda");
    EXPECT_EQ(gc->extraWords->extraWordsText->text, "1");
    gc->OnWordSelected("uda");
    Frames(2);
    EXPECT_NE(counter->rect.anchoredPosition.x, x0);
    Seconds(0.4f);
    EXPECT_EQ(counter->rect.anchoredPosition.x, x0);
}

TEST_F(WcTest, FlyingCoinsStartOnTheirIconsAndLandOnTheDisplayCoin) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(2);
    Engine::UILayout::Rebuild();
    // Icons at different depths and in different branches, one of them scaled down.
    GameObject* boardCell = grid->CellAt(2, 0)->gameObject();
    boardCell->rect.localScale = {0.5f, 0.5f};
    std::vector<GameObject*> icons = {gameScreen->Find("HintButton/Icon"), boardCell, gameScreen->Find("ExtraWords/Icon")};
    // 3 coins for 3 icons, one for each arrival.
    coins->AnimateCoins(100, 103, icons);
    GameObject* layer = coins->animationContainer.get();
    std::vector<GameObject*> flying;
    for (size_t i = 0; i < layer->childCount(); ++i)
        if (layer->GetChild(i)->activeSelf()) flying.push_back(layer->GetChild(i));
    ASSERT_EQ(flying.size(), icons.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        // Compared in world space because the coins hang from the animation layer while the icons
        // have other parents, one of them scaled.
        Vec2 start = flying[i]->WorldCenter(), icon = icons[i]->WorldCenter();
        EXPECT_NEAR(start.x, icon.x, 0.01f) << "coin " << i;
        EXPECT_NEAR(start.y, icon.y, 0.01f) << "coin " << i;
        EXPECT_EQ(flying[i]->rect.localScale, icons[i]->rect.localScale) << "coin " << i;
    }
    Seconds(1.2f);
    EXPECT_EQ(coins->FlyingCoins(), 0u);
    Vec2 target = coins->animateTo->WorldCenter();
    // The landed coins are still read here, after FlyingCoins has dropped to 0, so landing must
    // not destroy the objects.
    for (GameObject* coin : flying) {
        EXPECT_NEAR(coin->WorldCenter().x, target.x, 0.01f);
        EXPECT_NEAR(coin->WorldCenter().y, target.y, 0.01f);
    }
    EXPECT_EQ(coins->coinsText->text, "103");
}

TEST_F(WcTest, CoinDisplayStepsUpAsCoinsArrive) {
    BuildScene();
    std::vector<GameObject*> rects(5, gameScreen->Find("HintButton"));
    coins->animationDuration = 0.5f;
    coins->delayBetweenCoins = 0.1f;
    // 10 coins over 5 icons is 2 per arrival. With 0.1 s between coins and 0.5 s of flight, the
    // last lands after about 0.9 s, or 54 frames, well within the 80 below.
    coins->AnimateCoins(100, 110, rects);
    std::vector<std::string> seen;
    for (int f = 0; f < 80; ++f) {
        Frames(1);
        // Only changes are recorded, so a skipped, merged or repeated step would alter the list.
        if (seen.empty() || seen.back() != coins->coinsText->text) seen.push_back(coins->coinsText->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "102", "104", "106", "108", "110"}));
    EXPECT_TRUE(PlayedSound("coins-awarded"));
}
