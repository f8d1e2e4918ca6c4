// Judging a formed word: the outcome, the record, the character grid, crossing words and the
// board coins a word uncovers.
#include "CoreFixture.h"

using namespace wccore;

namespace {
struct JudgeCase {
    std::string name;
    std::vector<std::string> before;  // formed first
    std::string word;
    WordOutcome outcome;
    std::string levelWord;  // the level word named by the judgement, "" for none
    std::vector<std::string> foundAfter;
    int extraAfter;
};
}  // namespace

class JudgeTest : public CoreTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeTest, Outcome) {
    Build();
    Start(0, 0, 0);  // g1: adu, dua; word file: uda, dua, aud, kata
    Form(GetParam().before);
    WordJudgement judgement = core.JudgeWord(GetParam().word);
    EXPECT_EQ(judgement.outcome, GetParam().outcome);
    EXPECT_EQ(judgement.levelWord ? judgement.levelWord->Word() : "", GetParam().levelWord);
    EXPECT_EQ(Record().foundWords, GetParam().foundAfter);
    EXPECT_EQ(Record().extraWords, GetParam().extraAfter);
    EXPECT_EQ(judgement.extraWordsFound, GetParam().extraAfter);
    if (GetParam().outcome != WordOutcome::LevelWord) {
        EXPECT_TRUE(judgement.reveal.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Words, JudgeTest,
    ::testing::Values(JudgeCase{"LevelWord", {}, "adu", WordOutcome::LevelWord, "adu", {"adu"}, 0},
                      JudgeCase{"LevelWordCaseBlind", {}, "ADU", WordOutcome::LevelWord, "adu", {"adu"}, 0},
                      JudgeCase{"ExtraWord", {}, "uda", WordOutcome::ExtraWord, "", {"uda"}, 1},
                      JudgeCase{"ExtraWordKeepsTheWheelSpelling", {}, "UDA", WordOutcome::ExtraWord, "", {"UDA"}, 1},
                      JudgeCase{"LevelWordAgain", {"adu"}, "adu", WordOutcome::AlreadyFound, "adu", {"adu"}, 0},
                      JudgeCase{"ExtraWordAgain", {"uda"}, "uda", WordOutcome::AlreadyFound, "", {"uda"}, 1},
                      JudgeCase{"ExtraWordAgainOtherCaseIsNew", {"uda"}, "Uda", WordOutcome::ExtraWord, "", {"uda", "Uda"}, 2},
                      JudgeCase{"Invalid", {}, "ddd", WordOutcome::Invalid, "", {}, 0},
                      JudgeCase{"BothLevelWordAndInWordFileIsLevelWord", {}, "dua", WordOutcome::LevelWord, "dua", {"dua"}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(CoreTest, NoLevelJudgesNothing) {
    Build();
    WordJudgement judgement = core.JudgeWord("adu");
    EXPECT_EQ(judgement.outcome, WordOutcome::Invalid);
    EXPECT_TRUE(judgement.reveal.empty());
}

TEST_F(CoreTest, FoundWordFillsTheGridAndRevealsTheWord) {
    Build();
    Start(0, 0, 0);
    EXPECT_EQ(Grid(), "_##/_##/___/");
    WordJudgement judgement = core.JudgeWord("adu");
    EXPECT_EQ(Grid(), "_##/_##/adu/");
    ASSERT_EQ(judgement.reveal.steps.size(), 1u);
    EXPECT_EQ(judgement.reveal.steps[0], (RevealStep{RevealStep::Kind::Word, {&Word("adu"), 0}}));
    EXPECT_FALSE(judgement.completion);
}

TEST_F(CoreTest, CrossingWordCompletedByAnotherIsRevealedFirst) {
    // adu on row 0; dua down column 1 from (0,1): they share 'd'.
    Build({Pack("P", {Category("C", 5, {GridLevel("x", "aud", 3, 3, {{"adu", false, 0, 0}, {"dua", true, 0, 1}, {"au", false, 2, 1}}),
                                         LevelL1("y")})})});
    const ActiveLevel& level = Start(0, 0, 0);
    core.ShowLetterForHint(level, Word("dua"), 1);
    core.ShowLetterForHint(level, Word("dua"), 2);
    EXPECT_FALSE(Record().HasFoundWord("dua"));
    WordJudgement judgement = core.JudgeWord("adu");
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{"adu", "dua"}));
    EXPECT_EQ(Words(judgement.reveal, RevealStep::Kind::Word), (std::vector<std::string>{"dua", "adu"}));
    EXPECT_FALSE(core.IsBoardComplete(level));
    // Formed later, the crossing word counts as found.
    EXPECT_EQ(core.JudgeWord("dua").outcome, WordOutcome::AlreadyFound);
}

TEST_F(CoreTest, ListLevelKeepsNoGrid) {
    Build();
    Start(0, 0, 1);
    core.JudgeWord("ibu");
    EXPECT_TRUE(Record().characterGrid.empty());
    EXPECT_TRUE(Record().HasFoundWord("ibu"));
}

TEST_F(CoreTest, BoardCoinIsPaidOnceByHintAndNotAgainByTheWord) {
    Build();
    const ActiveLevel& level = Start(0, 0, 0);  // adu carries a coin on its letter 1, cell (2,1)
    core.PlayerSelectingHint = true;
    HintResult hint = core.OnWordGridCellClicked(2, 1);
    ASSERT_EQ(hint.reveal.coinCells.size(), 1u);
    EXPECT_EQ(hint.reveal.coinCells[0], (LetterRef{&Word("adu"), 1}));
    EXPECT_EQ(hint.reveal.coinsBefore, 475);
    EXPECT_EQ(hint.reveal.coinsAfter, 476);
    WordJudgement word = core.JudgeWord("adu");
    EXPECT_TRUE(word.reveal.coinCells.empty());
    EXPECT_EQ(core.Coins, 476);
    (void)level;
}

TEST_F(CoreTest, CoinCellsFollowTheBoardRules) {
    // A crossword coin pays with the multiplier and is paid once when two revealed words share it;
    // a completed crossword shows no coins; a list word awarding coins pays every letter, replayed too.
    Build({Pack("P", {Category("C", 5, {GridLevel("x", "aud", 3, 3, {{"adu", false, 0, 0, {1}}, {"dua", true, 0, 1, {0}}}),
                                         ListLevel("y", "apibu", {{"api", false, 0, 0, {}, true}, {"ibu"}})})})});
    core.settings.coinsMultiplier = 3;
    const ActiveLevel& grid = Start(0, 0, 0);
    core.PlaceLetterOnCharacterGrid(grid, Word("dua"), 1);
    core.PlaceLetterOnCharacterGrid(grid, Word("dua"), 2);
    WordJudgement both = core.JudgeWord("adu");  // reveals dua too: the shared cell (0,1) pays once
    EXPECT_EQ(Words(both.reveal, RevealStep::Kind::Word), (std::vector<std::string>{"dua", "adu"}));
    EXPECT_EQ(both.reveal.coinCells.size(), 1u);
    EXPECT_EQ(both.reveal.coinsAfter - both.reveal.coinsBefore, 3);
    ASSERT_TRUE(both.completion);
    Start(0, 0, 0);  // replay of a completed crossword: no coins
    EXPECT_TRUE(Form({"dua", "adu"}).reveal.coinCells.empty());

    Start(0, 0, 1);
    WordJudgement list = core.JudgeWord("api");
    EXPECT_EQ(list.reveal.coinCells.size(), 3u);
    Form({"ibu"});
    Start(0, 0, 1);
    EXPECT_EQ(core.JudgeWord("api").reveal.coinCells.size(), 3u);
}
