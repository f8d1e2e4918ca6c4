#pragma once
// The uniform random source of the word-search rules: small, fast and reproducible from a seed.
// Each thread owns its own; the generator's worker gets one seeded from the game's.
#include <cstdint>

namespace WordSearch {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        // splitmix64 spreads any seed (0 included) over the whole state
        for (auto& word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    // xoshiro256**
    std::uint64_t NextU64() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    // Uniform in [0, bound); bound must be positive. Lemire's multiply-and-reject, no modulo bias.
    std::uint32_t Below(std::uint32_t bound) {
        std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(NextU64() >> 32)) * bound;
        auto low = static_cast<std::uint32_t>(product);
        if (low < bound) {
            const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
            while (low < threshold) {
                product = static_cast<std::uint64_t>(static_cast<std::uint32_t>(NextU64() >> 32)) * bound;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

    // Uniform integer from min to max, both inclusive.
    int Range(int min, int max) {
        if (max <= min) return min;
        return min + static_cast<int>(Below(static_cast<std::uint32_t>(max - min) + 1u));
    }

    // Uniform in [0, 1).
    double NextDouble() { return static_cast<double>(NextU64() >> 11) * 0x1.0p-53; }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4]{};
};

}  // namespace WordSearch
