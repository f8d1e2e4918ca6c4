// Level numbers from scene names and the level menu's unlocking rule.
#include <gtest/gtest.h>

#include <map>

#include "scrambled/core/LevelNaming.h"

namespace ScrambledWordGame {
namespace {

// Pins down how a scene name yields a level number, label and score key, and how stored scores
// decide which levels are open. HighestOpenLevel gets its scores through a callback, so the tests
// can supply any set of scores and also see which levels it asks for.
TEST(LevelNaming, NumberLabelAndKeysComeFromTheFirstDigits) {
    EXPECT_EQ(LevelNumberOf("CS_Game7"), 7);
    EXPECT_EQ(LevelNumberOf("CS_Game12"), 12);
    EXPECT_EQ(LevelNumberOf("Level3Part4"), 3);
    EXPECT_FALSE(LevelNumberOf("CS_LevelMenu"));
    EXPECT_FALSE(LevelNumberOf("CS_Game99999999999999"));  // does not fit: no number
    EXPECT_EQ(LevelLabel("CS_Game7"), "Q : 7");
    EXPECT_EQ(LevelLabel("Practice"), "Q : ");
    EXPECT_EQ(HighScoreKey("CS_Game7"), "CS_Game7HighScore");
    EXPECT_EQ(LevelSceneName(13), "CS_Game13");
}

TEST(LevelUnlock, TheHighestLevelAtTheThresholdOpensEverythingUpToTheNext) {
    struct Case {
        const char* what;
        std::map<int, float> scores;
        int open;
    } cases[] = {
        {"fresh installation", {}, 1},
        {"level 1 scored 100", {{1, 100}}, 2},
        {"level 1 scored 50 after the hint", {{1, 50}}, 1},
        {"only level 30", {{30, 100}}, 31},
        {"level 49", {{49, 120}}, 50},
        {"just below", {{1, 99.5f}}, 1},
        {"lower levels do not matter", {{10, 100}, {3, 0}}, 11},
    };
    for (const Case& c : cases) {
        // A level with no stored score reads as 0. With 100 for level 10 and 0 for level 3, the
        // scan from the top meets level 10 first and opens 11.
        auto scoreOf = [&](int level) {
            EXPECT_LT(level, 50) << "level 50's score is never read";
            auto it = c.scores.find(level);
            return it == c.scores.end() ? 0.f : it->second;
        };
        EXPECT_EQ(HighestOpenLevel(scoreOf), c.open) << c.what;
    }
}

// Records the calls instead of the result: 49 and 48 give 0, 47 gives 100, and no lower level may
// be read.
TEST(LevelUnlock, StopsReadingAtTheFirstQualifyingLevelFromTheTop) {
    std::vector<int> read;
    HighestOpenLevel([&](int level) {
        read.push_back(level);
        return level == 47 ? 100.f : 0.f;
    });
    EXPECT_EQ(read, (std::vector<int>{49, 48, 47}));
}

}  // namespace
}  // namespace ScrambledWordGame
