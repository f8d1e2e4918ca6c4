/*
 * Runs the checks and the loader on the catalogue in the source tree's assets folder, so faults in
 * the content itself fail the build's tests. The first test wants no problems from the validator.
 * The second loads the folder through the manifest, the level data and the word file with one
 * shared log, which must still be empty at the end.
 */
#include <set>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "CatalogueValidator.h"
#include "LevelCatalogue.h"
#include "TestSupport.h"

using WordConnect::LevelData;
using WordConnectTest::LogCapture;

namespace {

// WC_SOURCE_DIR must be a string literal, as it is joined to the path at compile time.
const std::string kShipped = WC_SOURCE_DIR "/assets/wordconnect";

}  // namespace

TEST(ShippedCatalogue, PassesEveryContentCheck) {
    auto problems = WordConnect::ValidateCatalogue(kShipped);
    std::string listed;
    // Lists at most 20 problems, while the message still gives the full count.
    for (std::size_t i = 0; i < problems.size() && i < 20; ++i) listed += "\n  " + problems[i];
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first ones:" << listed;
}

TEST(ShippedCatalogue, LoadsQuietlyWithEnoughPacksLevelsAndBothTypes) {
    LogCapture log;
    WordConnect::CatalogueManifest manifest = WordConnect::ReadCatalogueManifest(kShipped, log.Logger());
    WordConnect::CreateCategoryLevelDatas(manifest.packs, log.Logger());

    int levels = 0;
    std::set<LevelData::Type> types;
    std::set<std::string> names;
    for (const auto& pack : manifest.packs) {
        names.insert(pack.packName);
        for (const auto& category : pack.categoryInfos) {
            EXPECT_GT(category.coinsAwarded, 0) << category.displayName;
            for (const LevelData& level : category.LevelDatas) {
                ++levels;
                // The count runs on across packs and categories, so game numbers must start at 1
                // and have no gaps.
                EXPECT_EQ(level.GameLevelNumber, levels);
                // Words() forces the parse, so a broken level also reaches the log checked at the
                // end.
                EXPECT_FALSE(level.Words().empty()) << level.Id();
                types.insert(level.LevelType());
            }
        }
    }
    EXPECT_GE(manifest.packs.size(), 4u);
    // The set drops repeats, so equal sizes mean that no name occurs twice.
    EXPECT_EQ(names.size(), manifest.packs.size()) << "pack names are distinct";
    EXPECT_GE(levels, 300);
    EXPECT_EQ(types, (std::set<LevelData::Type>{LevelData::Type::Grid, LevelData::Type::List}));

    auto words = WordConnect::ReadTextFile(kShipped + "/" + manifest.wordFile);
    ASSERT_TRUE(words.has_value()) << manifest.wordFile;
    std::unordered_set<std::string> allWords;
    WordConnect::LoadWordFile(*words, allWords, log.Logger());
    EXPECT_GT(allWords.size(), 10000u);
    // Comes last so that it covers all the steps above. Comparing the messages prints them on
    // failure.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{});
}
