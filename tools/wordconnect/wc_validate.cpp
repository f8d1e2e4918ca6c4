// Checks a word-connect catalogue folder and lists every problem found.

#include <iostream>
#include <string>

#include "CatalogueValidator.h"
#include "LevelCatalogue.h"

// The exit code tells a script the outcome: 2 for wrong usage, 1 for problems found, 0 for none.
// The problems go to standard output, one a line, and their total to standard error, so the list
// can be piped alone.
int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("--", 0) == 0)) {
        std::cerr << "usage: wc_validate [CATALOGUE_DIR]   (default: the source tree's assets/wordconnect)\n";
        return 2;
    }
    const std::string dir = argc == 2 ? argv[1] : WC_SOURCE_DIR "/assets/wordconnect";
    const std::vector<std::string> problems = WordConnect::ValidateCatalogue(dir);
    for (const std::string& problem : problems) std::cout << problem << '\n';
    if (!problems.empty()) {
        std::cerr << problems.size() << " problems in " << dir << '\n';
        return 1;
    }

    // Reached only when validation reported nothing, so the totals below describe a catalogue that
    // passed.
    auto packs = WordConnect::LoadCatalogueManifest(dir, {});
    WordConnect::CreateCategoryLevelDatas(packs, {});
    int categories = 0, levels = 0, grid = 0, list = 0;
    for (const auto& pack : packs) {
        for (const auto& category : pack.categoryInfos) {
            ++categories;
            for (const auto& level : category.LevelDatas) {
                ++levels;
                // Whatever is not a List level is counted as grid, so a further level type would
                // need its own counter here.
                ++(level.LevelType() == WordConnect::LevelData::Type::List ? list : grid);
            }
        }
    }
    std::cout << dir << ": " << packs.size() << " packs, " << categories << " categories, " << levels
              << " levels (" << grid << " grid, " << list << " list): no problems\n";
    return 0;
}
