#pragma once
// The engine's seeded source (--seed) as the rules' random source.
#include "platform/Core.h"
#include "scrambled/core/RandomSource.h"

namespace ScrambledWordGame {

class EngineRandom : public RandomSource {
public:
    int Range(int minInclusive, int maxExclusive) override { return Engine::Random::Range(minInclusive, maxExclusive); }
    float Value() override { return Engine::Random::value(); }
};

}  // namespace ScrambledWordGame
