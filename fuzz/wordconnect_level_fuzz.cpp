// libFuzzer body: bytes as a level file. Parsing, the three lookups and the validator must
// neither throw nor crash, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "wordconnect/catalogue/CatalogueValidator.h"
#include "wordconnect/catalogue/LevelCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    WordConnect::LevelData level(text, [](int, const std::string&) {});
    level.ParseLevelFile();
    for (const auto& w : level.Words()) {
        (void)level.GetLevelWordData(w.Word());
        (void)level.GetLevelWordData(w.IsVerticalOnBoard(), w.BoardRowEndIndex(), w.BoardColEndIndex());
        int index = 0;
        (void)level.GetLevelWordData(w.BoardRowStartIndex(), w.BoardColStartIndex(), index);
    }
    (void)level.GetLevelWordData("KATA");
    (void)WordConnect::ValidateLevelFile(text);
    return 0;
}
