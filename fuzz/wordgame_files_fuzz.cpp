// The word-building board-file and save-file readers on arbitrary bytes: they never throw or
// crash, what they accept passes their own checks, and what they write reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "wordgame/core/SaveFile.h"
#include "wordgame/core/WordBoard.h"

using namespace Corvane::WordGame;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string why;
    if (auto board = ParseWordBoard(text, why)) {
        std::string again;
        auto reread = ParseWordBoard(FormatWordBoard(*board), again);
        if (!reread || reread->words != board->words || reread->size != board->size) std::abort();
        CheckBoardPlayable(*board);
        if (!CheckBoardState(BoardState::New(*board)).empty()) std::abort();
    }

    SaveReadResult read = ReadSaveText(text, {3, 3});
    for (const auto& [id, state] : read.data.savedBoardStates)
        if (!CheckBoardState(state).empty()) std::abort();
    const std::string written = WriteSaveText(read.data);
    SaveReadResult back = ReadSaveText(written, {3, 3});
    if (!back.readable || !back.problems.empty() || WriteSaveText(back.data) != written) std::abort();
    return 0;
}
