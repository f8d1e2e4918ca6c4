#pragma once
// Makes word-building boards: words chosen from a pool are laid as paths of neighbouring
// tiles that cover the whole board once, and a board is kept only when no word can be spelled
// along any path but its own. The same seed gives the same board.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wordgame/core/WordBoard.h"

namespace Corvane::WordGame::Tools {

// SplitMix64: small, fast and the same on every compiler, unlike the standard distributions.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in 0..count-1 (count > 0).
    int Below(int count) { return static_cast<int>(Next() % static_cast<uint64_t>(count)); }

private:
    uint64_t state_;
};

struct BoardRequest {
    std::string id;
    int size = 5;
    int minWords = 4;
    int maxWords = 6;
    std::vector<std::string> pool;        // candidate words, lower case
    std::vector<int> timesUsed;           // per pool word; the less used are preferred (may be empty)
};

struct GeneratorStats {
    int wordChoices = 0;   // word sets tried
    int layouts = 0;       // full covers checked for unique paths
};

// None when no board could be made within the attempt budget.
std::optional<WordBoard> GenerateBoard(const BoardRequest& request, SeededRandom& random, GeneratorStats* stats = nullptr);

}  // namespace Corvane::WordGame::Tools
