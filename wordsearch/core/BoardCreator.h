#pragma once
// Places a list of words at random into an empty grid, refusing any placement that would spell a
// filter word, fills the rest with random letters, and starts again from scratch until every word
// that can fit is placed or the time budget is spent.
#include <functional>
#include <optional>

#include "wordsearch/core/Board.h"
#include "wordsearch/core/Log.h"
#include "wordsearch/core/Random.h"

namespace WordSearch {

class BoardCreator {
public:
    // Builds one board on the calling thread (the scene runs it on a worker). None when the filling
    // failed or the size is not positive. Words longer than both sides are left out at once.
    // `stop`, when given, is asked between attempts: true ends the search with the best board so far.
    static std::optional<Board> Generate(const BoardConfig& config, Random& random, const LogSink& log = {},
                                         const std::function<bool()>& stop = {});

    // True when some filter word reads in a straight line through `position`.
    static bool CheckForFilterWord(const BoardConfig& config, const Board& board, Position position);
    // Cells, row by row, that are blank or already hold `startingChar`.
    static std::vector<Position> GetPossibleBoardIndices(const std::vector<std::u16string>& boardCharacters,
                                                         char16_t startingChar);
    // How many words of `config` can fit on its board at all (not empty, not longer than both sides).
    static int PlaceableWordCount(const BoardConfig& config);
};

}  // namespace WordSearch
