// libFuzzer body: bytes as a controller save section and as a stored progress record. Nothing
// may throw or crash; a record is checked against a level and rebuilt when it does not fit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/SaveManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/core/LevelSaveData.h"
#include "FuzzSupport.h"

namespace {
const WordConnect::LevelData& FuzzLevel() {
    static const WordConnect::LevelData level(
        R"({"id":"f","type":0,"letters":"aud","rowCount":3,"colCount":3,"words":[)"
        R"({"word":"adu","vertical":false,"rowIndex":2,"colIndex":0,"coinIndices":[1]},)"
        R"({"word":"dua","vertical":true,"rowIndex":0,"colIndex":0}]})");
    return level;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::AddDictionary(argc, argv, WG_SAVE_DICT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // As the save manager reads: checked first, so deep nesting is refused, not parsed.
    auto parsed = JsonText::Parse(text);
    if (!parsed) return 0;
    const WordConnect::Json& json = *parsed;

    // The controller's section.
    WordConnect::GameController controller;
    controller.ParseSaveData(json);
    (void)Corvane::ToSaveText(controller.Save());

    // A stored progress record, then the fit check and the rebuild.
    WordConnect::LevelSaveData record(json);
    (void)Corvane::ToSaveText(record.Save());
    const WordConnect::LevelData& level = FuzzLevel();
    if (!record.FitsLevel(level)) record.Reset(level);
    (void)record.FitsLevel(level);
    return 0;
}
