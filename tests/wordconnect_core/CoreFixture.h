#pragma once
// The rules core on a small catalogue, set up as the controller's start-up sequence does, with
// the log kept for the checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wordconnect_core/LevelBuilders.h"
#include "wordconnect/core/GameCore.h"

namespace wccore {

using namespace WordConnect;
using namespace wcbuild;

// The core and its helpers; CoreTest is the fixture, a test may run several side by side.
struct CoreRun {
    void Build(std::vector<PackInfo> packs = DefaultPacks(), const std::string& wordFile = kWordFile) {
        core.logger = [this](int, const std::string& line) { log.push_back(line); };
        core.packInfos = std::move(packs);
        CreateCategoryLevelDatas(core.packInfos, core.logger);
        LoadWordFile(wordFile, core.allWords, core.logger);
        core.Coins = 500;
        core.SetNextLevelIndices();
    }

    // A level start as the controller makes it (the advert step aside).
    const ActiveLevel& Start(int pack, int category, int level) {
        LevelData* data = GetLevelData(core.packInfos, pack, category, level);
        EXPECT_NE(data, nullptr);
        auto active = core.MakeActiveLevel(core.packInfos[static_cast<size_t>(pack)],
                                           core.packInfos[static_cast<size_t>(pack)].categoryInfos[static_cast<size_t>(category)], *data);
        EXPECT_TRUE(active.has_value());
        core.SetCurrentLevel(*active);
        return *core.CurrentActiveLevel;
    }
    // Forms each word in turn; the judgement of the last.
    WordJudgement Form(const std::vector<std::string>& words) {
        WordJudgement last;
        for (const auto& w : words) last = core.JudgeWord(w);
        return last;
    }

    LevelSaveData& Record() { return *core.CurrentActiveLevel->levelSaveData; }
    const WordData& Word(const std::string& w) { return *core.CurrentActiveLevel->levelData->GetLevelWordData(w); }
    std::string Grid() { return GridText(Record().characterGrid); }
    std::string Flags(const std::string& w) {
        std::string s;
        for (bool f : *Record().HintFlags(w)) s += f ? '1' : '0';
        return s;
    }
    bool Logged(const std::string& part) const {
        for (auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    static std::vector<std::string> Words(const BoardReveal& reveal, RevealStep::Kind kind) {
        std::vector<std::string> out;
        for (auto& step : reveal.steps)
            if (step.kind == kind) out.push_back(step.letter.word->Word());
        return out;
    }

    GameCore core;
    std::vector<std::string> log;
};

class CoreTest : public ::testing::Test, public CoreRun {};

}  // namespace wccore
