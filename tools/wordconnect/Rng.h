#pragma once

// Content generation must give the same bytes on every run and every machine,
// so it uses its own generator and range mapping instead of the library's
// distributions, whose outputs are left to each implementation.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace WordConnectTools {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound); the tiny modulo bias does not matter for content.
    int Below(int bound) { return bound <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(bound)); }

    // Uniform in [low, high].
    int Between(int low, int high) { return low + Below(high - low + 1); }

    bool Percent(int chance) { return Below(100) < chance; }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::uint64_t state;
};

// FNV-1a: a seed from a text that does not depend on the library's std::hash.
inline std::uint64_t SeedFrom(const std::string& text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace WordConnectTools
