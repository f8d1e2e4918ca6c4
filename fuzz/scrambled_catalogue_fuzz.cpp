// libFuzzer body: bytes as the scrambled-word level catalogue. Reading, the content checks and
// laying out every entry as tiles must neither throw nor crash, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scrambled/core/ContentValidator.h"
#include "scrambled/core/LetterRow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ScrambledWordGame;
    std::string text(reinterpret_cast<const char*>(data), size);
    LevelCatalogue catalogue = ReadLevelCatalogue(text);
    (void)ValidateCatalogue(catalogue, [](const std::string& word) { return word.size() % 2 == 0; }, 3);
    for (const auto& [number, level] : catalogue.levels) {
        int shortest = ShortestUnitCount(level.words, level.mixWholeSentences);
        if (auto chosen = ChooseEntry(level.words, shortest, level.mixWholeSentences)) {
            const std::string& word = level.words[chosen->index].word;
            std::vector<RowCell> cells;
            for (const std::string& tile : TileTexts(word, chosen->wordsInSentence)) cells.push_back({tile, true});
            std::string answer = AnswerOf(word, chosen->wordsInSentence);
            (void)SolvedGuardMove(cells, answer);
            (void)WholeWordCellWidth(answer, chosen->wordsInSentence);
        }
    }
    (void)ReadLevelCatalogue(WriteLevelCatalogue(catalogue));
    return 0;
}
