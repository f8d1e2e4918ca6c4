// The daily puzzle on a local clock handed in by the test: choosing, keeping an unfinished
// puzzle all day, expiry at midnight, the hint it awards and the countdown.
#include "RulesFixture.h"

namespace {

using namespace WordGameTest;

class DailyPuzzleTest : public RulesFixture {};

TEST_F(DailyPuzzleTest, AnUnfinishedPuzzleKeepsItsProgressAllDayAndChangesAfterMidnight) {
    MakeAndLoad(Settings({1}, 5));
    randomValues = {3, 1};
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 23, 9, 0)));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), 3);
    EXPECT_EQ(rules->ActiveBoardState()->wordBoardId, "DailyPuzzle_3");
    EXPECT_EQ(FormatDate(rules->NextDailyPuzzleAt()), "20261224") << "fixed when chosen";
    ASSERT_TRUE(rules->OnWordFound("cat", kCat));
    rules->WordLanded(At(2026, 12, 23, 9, 1));
    EXPECT_TRUE(rules->IsDailyPuzzleAvailable(At(2026, 12, 23, 10, 0))) << "unfinished: it can be resumed";

    // The game restarts later the same day: the same puzzle with its progress.
    Make(Settings({1}, 5));
    rules->Load();
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 23, 23, 59, 59)));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), 3);
    EXPECT_TRUE(rules->ActiveBoardState()->foundWords[0]);

    // After midnight the old one is dropped and a new one chosen.
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 24, 0, 0, 0)));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), 1);
    EXPECT_FALSE(rules->SavedBoardStates().count("DailyPuzzle_3"));
    EXPECT_FALSE(rules->ActiveBoardState()->foundWords[0]);
    EXPECT_EQ(FormatDate(rules->NextDailyPuzzleAt()), "20261225");
}

TEST_F(DailyPuzzleTest, FinishingAwardsAHintAndWaitsForTheNextMidnight) {
    MakeAndLoad(Settings({1}, 5));
    randomValues = {2, 4};
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 23, 20, 0)));
    auto done = FinishBoard(At(2026, 12, 23, 20, 59, 55));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->hintAwarded);
    EXPECT_EQ(rules->CurrentHints(), 3);
    EXPECT_EQ(FormatDate(rules->NextDailyPuzzleAt()), "20261224");
    EXPECT_TRUE(rules->CompletedLevels().count("DailyPuzzle_2"));
    auto after = rules->CompletionShown();
    EXPECT_FALSE(after.startedNextLevel) << "a daily puzzle has no next level";
    EXPECT_EQ(after.targetScreen, "main");

    const LocalDateTime later = At(2026, 12, 23, 20, 59, 55);
    EXPECT_FALSE(rules->IsDailyPuzzleAvailable(later));
    EXPECT_EQ(FormatCountdown(rules->SecondsUntilNextDailyPuzzle(later)), "03:00:05");
    EXPECT_TRUE(rules->IsDailyPuzzleAvailable(At(2026, 12, 24, 0, 0, 0))) << "at exactly midnight";

    // Started again the same day: the same puzzle is replayed.
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 23, 22, 0)));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), 2);
    // The next day: a new random one, and the old completion mark is gone.
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 24, 8, 0)));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), 4);
    EXPECT_FALSE(rules->CompletedLevels().count("DailyPuzzle_2"));
}

TEST_F(DailyPuzzleTest, WithoutDailyPuzzlesNothingStartsAndTheButtonStaysOff) {
    MakeAndLoad(Settings({1}, 0));
    EXPECT_FALSE(rules->IsDailyPuzzleAvailable(At(2026, 12, 23)));
    EXPECT_FALSE(rules->StartDailyPuzzle(At(2026, 12, 23)));
    EXPECT_EQ(rules->ActiveCategory(), "");
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), -1);
    EXPECT_EQ(store.writes, 0);
}

TEST_F(DailyPuzzleTest, ASavedPuzzleIndexPastTheListIsChosenAgain) {
    store.text = R"({"ActiveDailyPuzzleIndex":12,"NextDailyPuzzleAt":"20991231"})";
    MakeAndLoad(Settings({1}, 3));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), -1);
    randomValues = {1};
    ASSERT_TRUE(rules->StartDailyPuzzle(At(2026, 12, 23)));
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), 1);
}

}  // namespace
