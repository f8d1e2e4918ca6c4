// The three hints: the letter chosen, the prices, not enough coins, the selection mode and the
// random picks of the multi-letter hint.
#include "CoreFixture.h"

using namespace wccore;

TEST_F(CoreTest, OneLetterHintsOnAListGoWordByWordThenLetterByLetter) {
    Build();
    Start(0, 0, 1);  // word order: api, ibu, buku
    std::vector<std::string> hinted;
    // Each word gets its first letter before any gets a second, so the fourth hint comes back to
    // api. Four hints at 10 coins take 40 from the 500 that Build gives.
    for (int i = 0; i < 4; ++i) {
        HintResult result = core.ShowHint();
        EXPECT_EQ(result.outcome, HintOutcome::Given);
        for (auto& step : result.reveal.steps) hinted.push_back(step.letter.word->Word() + std::to_string(step.letter.letterIndex));
    }
    EXPECT_EQ(hinted, (std::vector<std::string>{"api0", "ibu0", "buku0", "api1"}));
    EXPECT_EQ(Flags("api"), "110");
    EXPECT_EQ(Flags("buku"), "1000");
    EXPECT_EQ(core.Coins, 500 - 40);
}

TEST_F(CoreTest, GridHintSkipsLettersShownByCrossingWords) {
    Build();
    const ActiveLevel& level = Start(0, 0, 0);  // dua down column 0, adu on row 2 sharing (2,0)
    core.JudgeWord("dua");
    // dua has already shown (2,0), which is adu's letter 0, so adu's next hint is letter 1; -1
    // means the word has no letter left to hint.
    EXPECT_EQ(core.GetHintIndex(level, Word("adu")), 1);
    EXPECT_EQ(core.GetHintIndex(level, Word("dua")), -1);
    HintResult result = core.ShowHint();
    EXPECT_EQ(Grid(), "d##/u##/ad_/");
    ASSERT_EQ(result.reveal.steps.size(), 1u);
    EXPECT_EQ(result.reveal.steps[0], (RevealStep{RevealStep::Kind::HintLetter, {&Word("adu"), 1}}));
}

TEST_F(CoreTest, HintThatRevealsTheLastLetterOfAListWordFindsItAndCompletes) {
    Build();
    Start(0, 0, 1);
    Form({"api", "ibu"});
    // buku has four letters and is the only word left, so three hints leave the level open and the
    // fourth ends it.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(core.ShowHint().completion);
    HintResult last = core.ShowHint();
    // The word is shown found before its last letter; then the level completes.
    ASSERT_EQ(last.reveal.steps.size(), 2u);
    EXPECT_EQ(last.reveal.steps[0].kind, RevealStep::Kind::Word);
    EXPECT_EQ(last.reveal.steps[1], (RevealStep{RevealStep::Kind::HintLetter, {&Word("buku"), 3}}));
    ASSERT_TRUE(last.completion);
    EXPECT_TRUE(core.GetLevelSaveData("l1")->completed);
}

struct PriceCase {
    std::string name;
    int coins;
    int kind;  // 0 one letter, 1 multi, 2 target toggle
    HintOutcome outcome;
    int coinsAfter;
};
class HintPriceTest : public CoreTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(HintPriceTest, PaysOrRefuses) {
    Build();
    // The list level's words award no coins, and five of its ten letters cannot finish it, so the
    // balance changes by the price alone.
    Start(0, 0, 1);
    core.Coins = GetParam().coins;
    HintResult result = GetParam().kind == 0   ? core.ShowHint()
                        : GetParam().kind == 1 ? core.ShowMultiHint()
                                               : core.TogglePlayerSelectingHint();
    EXPECT_EQ(result.outcome, GetParam().outcome);
    EXPECT_EQ(core.Coins, GetParam().coinsAfter);
    EXPECT_EQ(result.coinsAfterPrice, GetParam().coinsAfter);
    if (GetParam().outcome == HintOutcome::NotEnoughCoins) {
        EXPECT_TRUE(result.reveal.empty());
    }
    if (GetParam().kind == 2) {
        EXPECT_EQ(core.PlayerSelectingHint, GetParam().outcome == HintOutcome::SelectionOn);
    }
}

// Each price is tried one coin short and at the exact amount: 10, 50 and 25. Switching the target
// mode on needs 25 coins but leaves them; the touch on a cell takes them. The names become part of
// the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Prices, HintPriceTest,
                         ::testing::Values(PriceCase{"OneLetterWith9", 9, 0, HintOutcome::NotEnoughCoins, 9},
                                           PriceCase{"OneLetterWith10", 10, 0, HintOutcome::Given, 0},
                                           PriceCase{"MultiWith49", 49, 1, HintOutcome::NotEnoughCoins, 49},
                                           PriceCase{"MultiWith50", 50, 1, HintOutcome::Given, 0},
                                           PriceCase{"TargetWith24", 24, 2, HintOutcome::NotEnoughCoins, 24},
                                           PriceCase{"TargetWith25ChargesNothingYet", 25, 2, HintOutcome::SelectionOn, 25}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CoreTest, HintsWithoutALevelDoNothing) {
    Build();
    EXPECT_EQ(core.ShowHint().outcome, HintOutcome::Ignored);
    EXPECT_EQ(core.ShowMultiHint().outcome, HintOutcome::Ignored);
    EXPECT_EQ(core.TogglePlayerSelectingHint().outcome, HintOutcome::Ignored);
    EXPECT_EQ(core.Coins, 500);
}

TEST_F(CoreTest, MultiHintOnAGridRevealsEveryBlankAndCompletes) {
    Build();
    Start(0, 0, 0);
    core.JudgeWord("dua");  // 2 blanks left: (2,1), (2,2)
    // The full 50 is charged although just two blanks are left to reveal.
    HintResult result = core.ShowMultiHint();
    EXPECT_EQ(Words(result.reveal, RevealStep::Kind::HintLetter).size(), 2u);
    // Completion adds nothing more: no extra words were formed and the category still has open
    // levels.
    EXPECT_EQ(core.Coins - result.reveal.coinsAfter, 0);
    EXPECT_EQ(result.reveal.coinsAfter, 450 + 1);  // the hint revealed the coin cell (2,1)
    ASSERT_TRUE(result.completion);
    EXPECT_TRUE(core.GetLevelSaveData("g1")->completed);
}

TEST_F(CoreTest, MultiHintOnAListRevealsDifferentLettersAndStopsAtCompletion) {
    Build();
    Start(0, 0, 1);  // 10 letters in all
    core.ShowMultiHint();
    // Flags are counted rather than steps: a letter picked twice would set one flag and bring the
    // sum below 5.
    int shown = 0;
    for (auto& e : Record().hintIndicesUsed)
        for (bool f : e.second) shown += f;
    EXPECT_EQ(shown, 5);
    HintResult rest = core.ShowMultiHint();  // the other 5 finish the level
    ASSERT_TRUE(rest.completion);
    EXPECT_EQ(Words(rest.reveal, RevealStep::Kind::HintLetter).size(), 5u);
    EXPECT_TRUE(Record().foundWords.empty()) << "the completed level was reset and nothing was hinted after";
    for (auto& e : Record().hintIndicesUsed)
        for (bool f : e.second) EXPECT_FALSE(f);
}

TEST_F(CoreTest, TargetHintModeTogglesWithoutCharging) {
    Build();
    Start(0, 0, 0);
    EXPECT_EQ(core.TogglePlayerSelectingHint().outcome, HintOutcome::SelectionOn);
    EXPECT_EQ(core.TogglePlayerSelectingHint().outcome, HintOutcome::SelectionOff);
    EXPECT_FALSE(core.PlayerSelectingHint);
    EXPECT_EQ(core.Coins, 500);
}

TEST_F(CoreTest, TouchingACellGivesTheTargetHint) {
    Build();
    Start(0, 0, 0);
    EXPECT_EQ(core.OnWordGridCellClicked(1, 0).outcome, HintOutcome::Ignored) << "no mode, no hint";
    core.TogglePlayerSelectingHint();
    // The arguments are row and column: (1,0) is the u of dua, its letter 1, hence the flags 010.
    // That cell has no coin, so 500 - 25 = 475.
    HintResult result = core.OnWordGridCellClicked(1, 0);
    EXPECT_EQ(result.outcome, HintOutcome::Given);
    EXPECT_TRUE(result.selectionModeEnded);
    EXPECT_EQ(Grid(), "_##/u##/___/");
    EXPECT_EQ(core.Coins, 475);
    EXPECT_FALSE(core.PlayerSelectingHint);
    EXPECT_EQ(Flags("dua"), "010");
    // A touch on a shown cell is ignored and costs nothing; the mode stays on.
    core.TogglePlayerSelectingHint();
    EXPECT_EQ(core.OnWordGridCellClicked(1, 0).outcome, HintOutcome::Ignored);
    EXPECT_TRUE(core.PlayerSelectingHint);
    EXPECT_EQ(core.Coins, 475);
}

TEST_F(CoreTest, TargetHintOnAListLevelUsesWordAndLetterIndices) {
    Build();
    Start(0, 0, 1);  // word order: api, ibu, buku
    core.TogglePlayerSelectingHint();
    // On a list the first argument is the word's place in the order and the second the letter, so
    // (2,3) is the last letter of buku.
    core.OnWordGridCellClicked(2, 3);
    EXPECT_EQ(Flags("buku"), "0001");
    core.TogglePlayerSelectingHint();
    EXPECT_EQ(core.OnWordGridCellClicked(2, 3).outcome, HintOutcome::Ignored);  // already hinted
    EXPECT_EQ(core.OnWordGridCellClicked(7, 0).outcome, HintOutcome::Ignored);  // no such word
    EXPECT_TRUE(core.PlayerSelectingHint);
    // Both ignored touches were free: 475 is 500 less the one hint given.
    EXPECT_EQ(core.Coins, 475);
}

// The price is tested again when the touched cell would be paid for.
TEST_F(CoreTest, TargetHintIsRefusedWhenTheCoinsRanOutMeanwhile) {
    Build();
    Start(0, 0, 0);
    // 25 coins are just enough to switch the mode on, and the one-letter hint leaves it on while
    // taking the balance below the price.
    core.Coins = 25;
    core.TogglePlayerSelectingHint();
    core.ShowHint();  // 10 coins: 15 left
    std::string before = Grid();
    HintResult result = core.OnWordGridCellClicked(0, 0);
    EXPECT_EQ(result.outcome, HintOutcome::NotEnoughCoins);
    // A refusal ends the mode, unlike an ignored touch, which leaves it on.
    EXPECT_TRUE(result.selectionModeEnded);
    EXPECT_EQ(core.Coins, 15);
    EXPECT_FALSE(core.PlayerSelectingHint);
    EXPECT_EQ(Grid(), before);
}

TEST_F(CoreTest, ASeedReplaysTheRandomPicks) {
    auto picks = [](uint32_t seed) {
        // Each call uses a fresh run, so no record, balance or generator state carries over
        // between seeds; the seed is set before ShowMultiHint draws.
        CoreRun run;
        run.Build();
        run.core.random.Reseed(seed);
        run.Start(0, 0, 1);
        std::vector<std::string> out;
        for (auto& step : run.core.ShowMultiHint().reveal.steps)
            out.push_back(step.letter.word->Word() + std::to_string(step.letter.letterIndex));
        return out;
    };
    EXPECT_EQ(picks(11), picks(11));
    // This holds for these two seeds; different seeds do not guarantee different picks in general.
    EXPECT_NE(picks(11), picks(12));
}

TEST(RandomSourceTest, StaysInRangeAndCoversIt) {
    // The upper bound is excluded, so the values are 2 to 6. Over 1000 draws each is expected
    // about 200 times, and the fixed seed keeps the counts the same from run to run, so the limit
    // of 150 does not fail by chance.
    RandomSource random(3);
    std::vector<int> seen(5, 0);
    for (int i = 0; i < 1000; ++i) {
        int v = random.Range(2, 7);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 7);
        ++seen[static_cast<size_t>(v - 2)];
    }
    for (int count : seen) EXPECT_GT(count, 150);
    // An empty or reversed range gives back the lower bound.
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
}
