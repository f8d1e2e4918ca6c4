// Score, countdown, hint multiplier, high score and the end-of-level guard.
#include <gtest/gtest.h>

#include <cmath>

#include "scrambled/core/StageProgress.h"

namespace ScrambledWordGame {
namespace {

// Drives one stage through its life: the clock starts, a solved word scores, the shown score
// catches up and the level ends by time or by solving. The constructor takes the points per word,
// the time, the stored high score and whether the stage is timed. Score, hint multiplier and level
// end are shared state, so the order of calls decides what a solved word is worth. The later tests
// cover rounding, faulty content values and the advert choice.
TEST(StageProgress, SolvedWordScoresFullOrReducedByTheHintButtonOnce) {
    StageProgress stage(100, 20, 0, true);
    stage.StartClock();
    EXPECT_TRUE(stage.ScoreSolvedWord());
    EXPECT_FLOAT_EQ(stage.score(), 100);

    StageProgress hinted(100, 20, 0, true);
    // The multiplier applies to one word: 100 x 0.5 gives 50, then it returns to 1 and the next
    // word brings the score to 150.
    hinted.RevealHint(0.5f);
    EXPECT_TRUE(hinted.ScoreSolvedWord());
    EXPECT_FLOAT_EQ(hinted.score(), 50);
    EXPECT_FLOAT_EQ(hinted.hintMultiplier(), 1);  // the next word counts in full
    hinted.ScoreSolvedWord();
    EXPECT_FLOAT_EQ(hinted.score(), 150);
}

TEST(StageProgress, SwapFinishedAfterTheLevelEndedScoresNothing) {
    StageProgress stage(100, 5, 0, true);
    stage.StartClock();
    // Five seconds take about 300 frames of 1/60 s. The limit of 400 leaves room for that and
    // still ends the loop if time-up is never reported.
    for (int frame = 0; frame < 400 && !stage.Countdown(1.f / 60); ++frame) {}
    stage.EndLevel();  // time-up
    EXPECT_FALSE(stage.ScoreSolvedWord());
    EXPECT_FLOAT_EQ(stage.score(), 0);
    EXPECT_FALSE(stage.RaiseHighScore());
    EXPECT_FLOAT_EQ(stage.highScore(), 0);
    EXPECT_FALSE(stage.solved());
}

TEST(StageProgress, HighScoreRisesOnlyAboveTheStoredValue) {
    StageProgress lower(150, 20, 200, true);
    lower.ScoreSolvedWord();
    EXPECT_FALSE(lower.RaiseHighScore());
    EXPECT_FLOAT_EQ(lower.highScore(), 200);

    StageProgress higher(100, 20, 50, true);
    higher.ScoreSolvedWord();
    EXPECT_TRUE(higher.RaiseHighScore());
    EXPECT_FLOAT_EQ(higher.highScore(), 100);
}

TEST(StageProgress, ScoreCountsUpAndDisplaysRoundedUp) {
    StageProgress stage(100, 20, 0, true);
    stage.ScoreSolvedWord();
    int frames = 0;
    // The shown score is rounded up, so it reads 100 as soon as the count passes 99. The loop
    // tests the shown value because the count itself may still be short of 100.
    while (DisplayedScore(stage.scoreCount()) < 100 && frames < 1000) {
        stage.CountUp(1.f / 60);
        ++frames;
    }
    EXPECT_EQ(DisplayedScore(stage.scoreCount()), 100);
    EXPECT_GT(frames, 5);  // it counts, it does not jump
    EXPECT_LT(frames, 120);
    // A frame time of a tenth of a second or more closes the gap at once.
    StageProgress jump(100, 20, 0, true);
    jump.ScoreSolvedWord();
    jump.CountUp(0.5f);
    EXPECT_FLOAT_EQ(jump.scoreCount(), 100);
}

TEST(StageProgress, CountdownRunsOnlyWithTheClockAndReportsTimeUpOnce) {
    StageProgress stage(100, 1, 0, true);
    EXPECT_FALSE(stage.Countdown(0.5f));  // clock not started
    EXPECT_FLOAT_EQ(stage.timeLeft(), 1);
    stage.StartClock();
    EXPECT_FALSE(stage.Countdown(0));  // paused: frame time 0
    // Leaves about 0.4 s, so the next 0.6 s passes zero and ends near -0.2. That call alone
    // returns true; a repeat would end the level twice.
    EXPECT_FALSE(stage.Countdown(0.6f));
    EXPECT_TRUE(stage.Countdown(0.6f));
    EXPECT_LT(stage.timeLeft(), 0);  // may end below 0
    EXPECT_FALSE(stage.Countdown(0.6f));
    EXPECT_LE(stage.TimerFill(), 0);

    StageProgress untimed(100, 1, 0, false);
    untimed.StartClock();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(untimed.Countdown(1));
}

TEST(TimerText, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float seconds;
        int shown;
    } cases[] = {{10, 10}, {9.5f, 10}, {8.5f, 8}, {2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {-0.2f, 0}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfToEven(c.seconds), c.shown) << c.seconds;
}

TEST(ContentFaults, BadTimeAndVolumeAreClampedWithAReason) {
    // Shared by all the cases below, so the functions must also empty it when a value is good. The
    // volume 0.5 follows an infinite time that left a reason behind, and would fail otherwise.
    std::string problem;
    struct TimeCase {
        float given, used;
        bool fault;
    } times[] = {{25, 25, false}, {0, kDefaultLevelTime, true}, {-3, kDefaultLevelTime, true},
                 {std::nanf(""), kDefaultLevelTime, true}, {INFINITY, kDefaultLevelTime, true}};
    for (const TimeCase& c : times) {
        EXPECT_FLOAT_EQ(PlayableTime(c.given, problem), c.used) << c.given;
        EXPECT_EQ(!problem.empty(), c.fault) << c.given;
    }
    struct VolumeCase {
        float given, used;
        bool fault;
    } volumes[] = {{0.5f, 0.5f, false}, {0, 0, false}, {1, 1, false}, {1.5f, 1, true}, {-0.2f, 0, true},
                   {std::nanf(""), 1, true}};
    for (const VolumeCase& c : volumes) {
        EXPECT_FLOAT_EQ(PlayableVolume(c.given, problem), c.used) << c.given;
        EXPECT_EQ(!problem.empty(), c.fault) << c.given;
    }
}

TEST(Interstitial, EveryThirdLevelShowsALoadedAdvertOthersReload) {
    struct Case {
        int level;
        bool loaded;
        InterstitialStep step;
    } cases[] = {{3, true, InterstitialStep::Show},        {6, true, InterstitialStep::Show},
                 {1, true, InterstitialStep::LoadAnother}, {4, true, InterstitialStep::LoadAnother},
                 {3, false, InterstitialStep::Nothing},    {2, false, InterstitialStep::Nothing}};
    // Without a loaded advert the step is Nothing on any of these levels. With one, levels 3 and 6
    // show it, while 1 and 4 ask for another.
    for (const Case& c : cases) EXPECT_EQ(InterstitialOnSolve(c.level, c.loaded), c.step) << c.level;
}

}  // namespace
}  // namespace ScrambledWordGame
