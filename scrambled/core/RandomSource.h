#pragma once
// The uniform source every random choice of the game draws from. The scenes hand in the engine's
// source; tests and tools hand in a seeded or scripted one.
#include <cstdint>
#include <random>

namespace ScrambledWordGame {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer with minInclusive <= r < maxExclusive; minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A uniform float in [0, 1].
    virtual float Value() = 0;
};

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint32_t seed) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    float Value() override { return std::uniform_real_distribution<float>(0.f, 1.f)(engine_); }

private:
    std::mt19937 engine_;
};

}  // namespace ScrambledWordGame
