#pragma once

// Lays level words out as a crossword: every word joined to the others, words
// crossing only on a shared letter, never touching side by side or end to end.

#include <string>
#include <vector>

#include "Rng.h"

namespace WordConnectTools {

struct Placement {
    std::string word;
    int row = 0;
    int col = 0;
    bool vertical = false;
};

struct CrosswordLayout {
    std::vector<Placement> placements;  // in the order the words were offered
    int rows = 0;
    int cols = 0;
    int crossings = 0;
};

struct CrosswordOptions {
    int attempts = 16;  // different placing orders to compare
    int maxRows = 10;
    int maxCols = 10;
};

// Places words[0] first and then as many of the others as fit, up to maxWords,
// preferring earlier words. Of all attempts the layout with the most words, then
// the smallest board (largest side, then area), then the most crossings wins.
CrosswordLayout BuildCrossword(const std::vector<std::string>& words, int maxWords, Rng& rng,
                               const CrosswordOptions& options);

}  // namespace WordConnectTools
