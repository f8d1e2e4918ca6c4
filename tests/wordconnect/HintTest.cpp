// the hint buttons and board touches as the scene shows them: board states, coin display, popups
// and sounds. The hint rules themselves are tested on the core.
#include "WcFixture.h"

using namespace wctest;

namespace {
std::string Flags(const LevelSaveData& r, const std::string& w) {
    std::string s;
    for (bool f : *r.HintFlags(w)) s += f ? '1' : '0';
    return s;
}
}  // namespace

TEST_F(WcTest, OneLetterHintsOnAListGoWordByWordThenLetterByLetter) {
    BuildScene();
    gc->StartLevel(0, 0, 1);  // api, ibu, buku
    for (int i = 0; i < 4; ++i) gc->ShowHint();
    EXPECT_EQ(Flags(Record(), "api"), "110");
    EXPECT_EQ(Flags(Record(), "ibu"), "100");
    EXPECT_EQ(Flags(Record(), "buku"), "1000");
    EXPECT_EQ(gc->Coins, 500 - 40);
    EXPECT_EQ(coins->coinsText->text, "460");
    EXPECT_EQ(list->GetWordGridCells(Word("api"))[1]->CurrentState, WordBoardCell::State::Hint);
    EXPECT_TRUE(PlayedSound("hint-used"));
}

TEST_F(WcTest, GridHintSkipsLettersShownByCrossingWords) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // dua down column 0, adu on row 2 sharing (2,0)
    gc->OnWordSelected("dua");
    gc->ShowHint();
    EXPECT_EQ(Grid(), "d##/u##/ad_/");
    EXPECT_EQ(grid->CellAt(2, 1)->CurrentState, WordBoardCell::State::Hint);
}

TEST_F(WcTest, HintThatRevealsTheLastLetterCompletesTheLevel) {
    BuildScene();
    gc->StartLevel(0, 0, 1);
    gc->OnWordSelected("api");
    gc->OnWordSelected("ibu");
    for (int i = 0; i < 3; ++i) gc->ShowHint();
    EXPECT_FALSE(gc->GetLevelSaveData("l1")->completed);
    gc->ShowHint();
    EXPECT_TRUE(gc->GetLevelSaveData("l1")->completed);
    Seconds(0.6f);
    EXPECT_EQ(OpenPopup(), "level_complete");
}

struct PriceCase {
    std::string name;
    int coins;
    int kind;  // 0 one letter, 1 multi, 2 target toggle
    bool refused;
    int coinsAfter;
};
class HintPriceTest : public WcTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(HintPriceTest, PaysOrShowsNotEnoughCoins) {
    BuildScene();
    gc->StartLevel(0, 0, 1);
    gc->Coins = GetParam().coins;
    if (GetParam().kind == 0) gc->ShowHint();
    else if (GetParam().kind == 1) gc->ShowMultiHint();
    else gc->TogglePlayerSelectingHint();
    EXPECT_EQ(gc->Coins, GetParam().coinsAfter);
    EXPECT_EQ(OpenPopup(), GetParam().refused ? "not_enough_coins" : "");
    if (GetParam().kind == 2) {
        EXPECT_EQ(gc->PlayerSelectingHint, !GetParam().refused);
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, HintPriceTest,
                         ::testing::Values(PriceCase{"OneLetterWith9", 9, 0, true, 9}, PriceCase{"OneLetterWith10", 10, 0, false, 0},
                                           PriceCase{"MultiWith49", 49, 1, true, 49}, PriceCase{"MultiWith50", 50, 1, false, 0},
                                           PriceCase{"TargetWith24", 24, 2, true, 24},
                                           PriceCase{"TargetWith25ChargesNothingYet", 25, 2, false, 25}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WcTest, MultiHintOnAGridRevealsEveryBlankAndCompletes) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("dua");  // 2 blanks left: (2,1), (2,2)
    gc->ShowMultiHint();
    EXPECT_EQ(gc->Coins, 450 + 1);  // the hint revealed the coin cell (2,1)
    EXPECT_TRUE(gc->GetLevelSaveData("g1")->completed);
    int played = 0;
    for (auto& s : Sounds()) played += s == "hint-used";
    EXPECT_EQ(played, 1);
}

TEST_F(WcTest, TouchingACellGivesTheTargetHint) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(30);
    // A touch without the mode does nothing.
    Tap(grid->CellAt(1, 0)->gameObject());
    EXPECT_EQ(Grid(), "_##/_##/___/");
    gc->TogglePlayerSelectingHint();
    Tap(grid->CellAt(1, 0)->gameObject());
    EXPECT_EQ(Grid(), "_##/u##/___/");
    EXPECT_EQ(gc->Coins, 475);
    EXPECT_FALSE(gc->PlayerSelectingHint);
    EXPECT_EQ(Flags(Record(), "dua"), "010");
    // A touch on a shown cell is ignored and costs nothing; the mode stays on.
    gc->TogglePlayerSelectingHint();
    Tap(grid->CellAt(1, 0)->gameObject());
    EXPECT_TRUE(gc->PlayerSelectingHint);
    EXPECT_EQ(gc->Coins, 475);
}

// Mend: the price is tested again when the touched cell would be paid for.
TEST_F(WcTest, TargetHintIsRefusedWhenTheCoinsRanOutMeanwhile) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->Coins = 25;
    gc->TogglePlayerSelectingHint();
    ASSERT_TRUE(gc->PlayerSelectingHint);
    gc->ShowHint();  // 10 coins: 15 left
    popupManager->CloseTopmost();
    std::string before = Grid();
    gc->OnWordGridCellClicked(0, 0);
    EXPECT_EQ(gc->Coins, 15);
    EXPECT_GE(gc->Coins, 0);
    EXPECT_EQ(OpenPopup(), "not_enough_coins");
    EXPECT_FALSE(gc->PlayerSelectingHint);
    EXPECT_EQ(Grid(), before);
}

TEST_F(WcTest, BoardCoinIsPaidOnceByHintAndNotAgainByTheWord) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // adu carries a coin on its letter 1, cell (2,1)
    WordBoardCell* cell = grid->CellAt(2, 1);
    ASSERT_TRUE(cell->HasCoin);
    EXPECT_TRUE(cell->coinObject->activeSelf());
    gc->TogglePlayerSelectingHint();
    gc->OnWordGridCellClicked(2, 1);
    EXPECT_EQ(gc->Coins, 500 - 25 + 1);
    EXPECT_FALSE(cell->coinObject->activeSelf());
    gc->OnWordSelected("adu");
    EXPECT_EQ(gc->Coins, 476);
    Seconds(1.0f);
    EXPECT_EQ(coins->coinsText->text, "476");
}
