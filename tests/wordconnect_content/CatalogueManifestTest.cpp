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
    ASSERT_EQ(manifest.packs.size(), 1u);
    const WordConnect::PackInfo& pack = manifest.packs[0];
    EXPECT_EQ(pack.packName, "Uji");
    EXPECT_FLOAT_EQ(pack.color.r, 1.0f);
    EXPECT_FLOAT_EQ(pack.color.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(pack.color.b, 0.0f);
    EXPECT_FLOAT_EQ(pack.color.a, 1.0f);
    EXPECT_EQ(pack.background, "bg/uji.png");
    ASSERT_EQ(pack.categoryInfos.size(), 2u);
    EXPECT_EQ(pack.categoryInfos[1].displayName, "Dua");
    EXPECT_EQ(pack.categoryInfos[1].coinsAwarded, 20);
    ASSERT_EQ(pack.categoryInfos[0].levelFiles.size(), 2u);
    EXPECT_EQ(pack.categoryInfos[0].levelFiles[1], WordConnectTest::kListLevel);
}

TEST(CatalogueManifest, UnreadableLevelFileBecomesAMissingEntry) {
    ScratchDir dir;
    WordConnectTest::WriteValidCatalogue(dir);
    dir.Remove("l/1.json");
    LogCapture log;
    auto packs = WordConnect::LoadCatalogueManifest(dir.Str(), log.Logger());

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, WordConnect::LogError);
    EXPECT_NE(log.lines[0].second.find("l/1.json"), std::string::npos) << log.lines[0].second;
    const auto& files = packs.at(0).categoryInfos.at(0).levelFiles;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(files[0].has_value());
    EXPECT_TRUE(files[1].has_value());
}

TEST(CatalogueManifest, BadEntriesAreLoggedAndSkipped) {
    ScratchDir dir;
    dir.Write("catalogue.json", R"({"wordFile":"w.txt","packs":[7,
        {"packName":"P","color":"red","categories":[{"displayName":"C","levelFiles":[3]},"x"]}]})");
    LogCapture log;
    auto packs = WordConnect::LoadCatalogueManifest(dir.Str(), log.Logger());

    ASSERT_EQ(packs.size(), 1u);
    EXPECT_FLOAT_EQ(packs[0].color.g, 1.0f) << "an unreadable colour stays white";
    ASSERT_EQ(packs[0].categoryInfos.size(), 1u);
    ASSERT_EQ(packs[0].categoryInfos[0].levelFiles.size(), 1u);
    EXPECT_FALSE(packs[0].categoryInfos[0].levelFiles[0].has_value());
    EXPECT_EQ(log.lines.size(), 4u);  // pack 1, colour, level file entry, category 2
}

TEST(CatalogueManifest, MissingOrBrokenManifestGivesNoPacks) {
    for (const char* contents : {static_cast<const char*>(nullptr), "{", "[]"}) {
        ScratchDir dir;
        if (contents != nullptr) dir.Write("catalogue.json", contents);
        LogCapture log;
        EXPECT_TRUE(WordConnect::LoadCatalogueManifest(dir.Str(), log.Logger()).empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, WordConnect::LogError);
    }
}
