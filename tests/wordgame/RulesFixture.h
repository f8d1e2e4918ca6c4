/*
 * Runs GameRules without a disk, a system clock or real randomness. A test builds the rules with
 * Make or MakeAndLoad, acts on them and then looks at their state, the store and the logs. The
 * callbacks consult missingBoards, boardOverrides and randomValues at each call, so a test can
 * change these in the middle of a game. The store outlives the rules object, so Make followed by
 * Load on the same fixture acts as a restart from the last saved text.
 */
#pragma once
// A GameRules over boards made on the fly, a save file in memory and a scripted random source.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "wordgame/core/GameRules.h"

namespace WordGameTest {

using namespace Corvane::WordGame;

// Every 3x3 board reads "cat" across the top, "dog" backwards in the middle and "pig" below.
inline std::string BoardText(const std::string& id) { return id + ",3,cat_dog_pig,11c11a11t11g11o11d11p11i11g"; }
// Both g tiles touch the o and the i, so "dog" and "pig" could each end on either. These lists
// settle on one choice in which the three words share no tile and use all nine.
const std::vector<int> kCat{0, 1, 2}, kDog{5, 4, 3}, kPig{6, 7, 8};

// An unset text stands for no save file. Only successful writes are counted, and a failed one
// leaves the previous text in place.
struct MemoryStore : SaveStore {
    std::optional<std::string> text;
    int writes = 0;
    std::vector<std::string> keptAside;
    bool failWrites = false;
    std::optional<std::string> Read() override { return text; }
    bool Write(const std::string& newText, std::string& error) override {
        if (failWrites) {
            error = "disk full";
            return false;
        }
        text = newText;
        ++writes;
        return true;
    }
    std::string KeepAside() override {
        if (!text) return {};
        keptAside.push_back(*text);
        // The text is moved away, not copied, so a test can tell whether a new save was written
        // afterwards.
        text.reset();
        return "save.dat.corrupt-1";
    }
};

// Settings({2, 3}) gives "Buah Buahan" two levels and "Hewan" three. There are four names, so at
// most four counts may be passed.
inline GameSettings Settings(std::vector<int> levelCounts, int dailyPuzzles = 3) {
    GameSettings settings;
    settings.adLevelCompleteAmount = 3;
    settings.startingHints = 2;
    const char* names[] = {"Buah Buahan", "Hewan", "Alam", "Tubuh"};
    for (size_t c = 0; c < levelCounts.size(); ++c) {
        CategoryInfo category;
        category.name = names[c];
        category.displayName = names[c];
        category.levelInfos.assign(static_cast<size_t>(levelCounts[c]), LevelInfo{{"cat", "dog", "pig"}});
        settings.categoryInfos.push_back(category);
    }
    settings.dailyPuzzles.assign(static_cast<size_t>(dailyPuzzles), LevelInfo{{"cat", "dog", "pig"}});
    return settings;
}

inline LocalDateTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return {{year, month, day}, hour, minute, second};
}

class RulesFixture : public ::testing::Test {
protected:
    void Make(GameSettings settings) {
        rules = std::make_unique<GameRules>(
            std::move(settings),
            [this](const std::string& path) -> std::optional<std::string> {
                // Keeps what follows the first slash: "WordGameBoardFiles/Hewan_2" becomes
                // "Hewan_2".
                std::string id = path.substr(path.find('/') + 1);
                if (missingBoards.count(id)) return std::nullopt;
                if (auto it = boardOverrides.find(id); it != boardOverrides.end()) return it->second;
                return BoardText(id);
            },
            store,
            [this](int minInclusive, int maxInclusive) {
                // With the script used up, the lowest allowed value is returned, so a test only
                // lists the draws it cares about.
                int value = randomValues.empty() ? minInclusive : randomValues.front();
                if (!randomValues.empty()) randomValues.pop_front();
                EXPECT_GE(value, minInclusive);
                EXPECT_LE(value, maxInclusive);
                return value;
            },
            [this](LogLevel level, const std::string& text) { logs.push_back({level, text}); });
    }
    void MakeAndLoad(GameSettings settings) {
        Make(std::move(settings));
        rules->Load();
    }
    // Finds every word of the active board, each landing before the next.
    std::optional<GameRules::BoardCompletion> FinishBoard(const LocalDateTime& now = At(2026, 12, 23)) {
        std::optional<GameRules::BoardCompletion> done;
        for (const auto& [word, tiles] : std::vector<std::pair<std::string, std::vector<int>>>{
                 {"cat", kCat}, {"dog", kDog}, {"pig", kPig}}) {
            // Fetched anew for each word, because landing the last one completes the board and
            // leaves no active state.
            const BoardState* state = rules->ActiveBoardState();
            if (!state) break;
            // The active board must contain all three words: for one that is absent, w would be
            // the size of the list and lie past the end of foundWords.
            size_t w = static_cast<size_t>(std::find(state->words.begin(), state->words.end(), word) - state->words.begin());
            if (state->foundWords[w]) continue;
            EXPECT_TRUE(rules->OnWordFound(word, tiles));
            // Overwritten by each landing, so the caller gets the result of the last one, which is
            // where a completion is reported.
            done = rules->WordLanded(now);
        }
        return done;
    }
    bool Logged(const std::string& part) const {
        for (const auto& entry : logs)
            if (entry.second.find(part) != std::string::npos) return true;
        return false;
    }

    MemoryStore store;
    std::unique_ptr<GameRules> rules;
    std::deque<int> randomValues;
    std::set<std::string> missingBoards;
    std::map<std::string, std::string> boardOverrides;
    std::vector<std::pair<LogLevel, std::string>> logs;
};

}  // namespace WordGameTest
