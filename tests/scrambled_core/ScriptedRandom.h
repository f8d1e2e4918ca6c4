#pragma once
// A random source that replays given draws and records what was asked, so a test can state
// exactly which choice the rules make.
#include <deque>
#include <utility>
#include <vector>

#include "scrambled/core/RandomSource.h"

namespace ScrambledWordGame::Testing {

class ScriptedRandom : public RandomSource {
public:
    std::deque<int> integers;  // answers of Range, clamped into the asked range
    std::deque<float> floats;  // answers of Value
    std::vector<std::pair<int, int>> rangesAsked;

    int Range(int minInclusive, int maxExclusive) override {
        rangesAsked.emplace_back(minInclusive, maxExclusive);
        int value = minInclusive;
        if (!integers.empty()) {
            value = integers.front();
            integers.pop_front();
        }
        return std::max(minInclusive, std::min(value, maxExclusive - 1));
    }
    float Value() override {
        if (floats.empty()) return 0.f;
        float value = floats.front();
        floats.pop_front();
        return value;
    }
};

}  // namespace ScrambledWordGame::Testing
