/*
 * Tests loading of a catalogue folder into packs, categories and level texts. The tests work in a
 * ScratchDir, usually filled with the shared valid catalogue and then damaged, and check the
 * returned structure together with the lines caught by LogCapture. The level texts are optionals,
 * so a file that can't be read leaves an empty slot and later levels don't move up. One test
 * carries on into CreateCategoryLevelDatas to compare reading up front with reading on first use.
 */
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "LevelCatalogue.h"
#include "TestSupport.h"

using WordConnectTest::LogCapture;
using WordConnectTest::ScratchDir;

TEST(CatalogueManifest, ReadsPacksCategoriesAndLevelTexts) {
    ScratchDir dir;
    WordConnectTest::WriteValidCatalogue(dir);
    LogCapture log;
    WordConnect::CatalogueManifest manifest = WordConnect::ReadCatalogueManifest(dir.Str(), log.Logger());

    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(manifest.wordFile, "words.txt");
    // The counts are asserted before indexing, so a wrong size ends the test instead of reading
    // past the vector.
    ASSERT_EQ(manifest.packs.size(), 1u);
    const WordConnect::PackInfo& pack = manifest.packs[0];
    EXPECT_EQ(pack.packName, "Uji");
    EXPECT_FLOAT_EQ(pack.color.r, 1.0f);
    // Colour channels are fractions of 255, so a byte of 128 comes out as about 0.502.
    EXPECT_FLOAT_EQ(pack.color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(pack.color.b, 0.0f);
    EXPECT_FLOAT_EQ(pack.color.a, 1.0f);
    EXPECT_EQ(pack.background, "bg/uji.png");
    ASSERT_EQ(pack.categoryInfos.size(), 2u);
    EXPECT_EQ(pack.categoryInfos[1].displayName, "Dua");
    EXPECT_EQ(pack.categoryInfos[1].coinsAwarded, 20);
    ASSERT_EQ(pack.categoryInfos[0].levelFiles.size(), 2u);
    // levelFiles holds the text of the file, not its path. An empty optional would compare unequal
    // here as well.
    EXPECT_EQ(pack.categoryInfos[0].levelFiles[1], WordConnectTest::kListLevel);
}

TEST(CatalogueManifest, UnreadableLevelFileBecomesAMissingEntry) {
    ScratchDir dir;
    WordConnectTest::WriteValidCatalogue(dir);
    // The manifest still names the file, so only this one entry fails to load.
    dir.Remove("l/1.json");
    LogCapture log;
    auto packs = WordConnect::LoadCatalogueManifest(dir.Str(), log.Logger());

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, WordConnect::LogError);
    EXPECT_NE(log.lines[0].second.find("l/1.json"), std::string::npos) << log.lines[0].second;
    const auto& files = packs.at(0).categoryInfos.at(0).levelFiles;
    // The failed entry still counts. Were it dropped, the second level would slide into the first
    // place.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(files[0].has_value());
    EXPECT_TRUE(files[1].has_value());
}

// Read on first use, a level parses as it would have been read up front, and a file that
// has gone is reported when its level is first used, leaving that level empty.
TEST(CatalogueManifest, LevelFilesReadOnFirstUseParseTheSameAndReportAMissingFileLate) {
    ScratchDir dir;
    WordConnectTest::WriteValidCatalogue(dir);
    LogCapture eagerLog;
    auto eager = WordConnect::LoadCatalogueManifest(dir.Str(), eagerLog.Logger());
    WordConnect::CreateCategoryLevelDatas(eager, eagerLog.Logger());

    // Removed before the lazy read, so the empty log below also proves that reading the manifest
    // doesn't open the level files.
    dir.Remove("l/1.json");
    LogCapture log;
    // dir and log have to outlive this call, because the files are read and errors reported only
    // when a level is used further down.
    auto lazy = WordConnect::ReadCatalogueManifest(dir.Str(), log.Logger(), WordConnect::LevelFileReading::OnFirstUse).packs;
    WordConnect::CreateCategoryLevelDatas(lazy, log.Logger());
    EXPECT_TRUE(log.lines.empty()) << "nothing is read before a level is used";
    const auto& category = lazy.at(0).categoryInfos.at(0);
    ASSERT_EQ(category.levelFiles.size(), 2u) << "the entries keep their places";
    ASSERT_EQ(category.LevelDatas.size(), 2u);
    // Has to come before any accessor call, since Id() below triggers the load.
    EXPECT_FALSE(category.LevelDatas[1].IsLoaded());

    const auto& kept = category.LevelDatas[1];
    const auto& before = eager.at(0).categoryInfos.at(0).LevelDatas[1];
    EXPECT_EQ(kept.Id(), before.Id());
    EXPECT_EQ(kept.Letters(), before.Letters());
    EXPECT_EQ(kept.LevelType(), before.LevelType());
    EXPECT_EQ(kept.Words().size(), before.Words().size());
    EXPECT_EQ(kept.GameLevelNumber, before.GameLevelNumber);
    // Using the second level must not touch the missing first file.
    EXPECT_TRUE(log.lines.empty());

    // Words() is the first use and logs the missing file. Id() then finds the level already
    // handled, so the count stays at one.
    EXPECT_TRUE(category.LevelDatas[0].Words().empty());
    EXPECT_TRUE(category.LevelDatas[0].Id().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, WordConnect::LogError);
    EXPECT_NE(log.lines[0].second.find("l/1.json"), std::string::npos) << log.lines[0].second;
}

TEST(CatalogueManifest, BadEntriesAreLoggedAndSkipped) {
    ScratchDir dir;
    dir.Write("catalogue.json", R"({"wordFile":"w.txt","packs":[7,
        {"packName":"P","color":"red","categories":[{"displayName":"C","levelFiles":[3]},"x"]}]})");
    LogCapture log;
    auto packs = WordConnect::LoadCatalogueManifest(dir.Str(), log.Logger());

    ASSERT_EQ(packs.size(), 1u);
    EXPECT_FLOAT_EQ(packs[0].color.g, 1.0f) << "an unreadable colour stays white";
    // A category that is not an object is dropped, while a bad level file entry keeps its slot as
    // an empty optional.
    ASSERT_EQ(packs[0].categoryInfos.size(), 1u);
    ASSERT_EQ(packs[0].categoryInfos[0].levelFiles.size(), 1u);
    EXPECT_FALSE(packs[0].categoryInfos[0].levelFiles[0].has_value());
    EXPECT_EQ(log.lines.size(), 4u);  // pack 1, colour, level file entry, category 2
}

TEST(CatalogueManifest, MissingOrBrokenManifestGivesNoPacks) {
    // Null stands for no manifest file at all. The cast gives the braces a single element type,
    // without which the loop would not compile. "[]" is valid JSON but not an object, so it fails
    // too.
    for (const char* contents : {static_cast<const char*>(nullptr), "{", "[]"}) {
        ScratchDir dir;
        if (contents != nullptr) dir.Write("catalogue.json", contents);
        LogCapture log;
        EXPECT_TRUE(WordConnect::LoadCatalogueManifest(dir.Str(), log.Logger()).empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, WordConnect::LogError);
    }
}
