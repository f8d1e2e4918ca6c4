#pragma once
// The random source of the word-connect rules. The game hands one in, seeded from the run's seed,
// so a seed replays a level's hints and shuffles; the mapping to a range is written out here
// because the standard distributions differ between library versions.
#include <cstdint>
#include <random>

namespace WordConnect {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 5489u) : generator_(seed) {}

    void Reseed(uint32_t seed) { generator_.seed(seed); }

    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        // Rejection keeps every value equally likely: draws past the last whole multiple of span are redrawn.
        const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
        uint64_t draw = 0;
        do draw = generator_();
        while (draw >= limit);
        return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
    }

    // A seed for a source of its own, drawn from this one.
    uint32_t NextSeed() { return static_cast<uint32_t>(generator_()); }

private:
    std::mt19937 generator_;
};

}  // namespace WordConnect
