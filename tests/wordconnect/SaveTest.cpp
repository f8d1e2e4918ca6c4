// the progress record's stored form, the rebuilt-record mend, the save
// section's JSON text and the old-save import with the same-path guard.
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "WcFixture.h"
#include "wordconnect/ui/StorePopups.h"

using namespace wctest;
using Json = nlohmann::ordered_json;

namespace {
// The constructor only takes the text; the words and the grid size are there once ParseLevelFile
// has run, so a record must not be built from an unparsed level.
LevelData Parsed(const std::string& text) {
    LevelData d(text);
    d.ParseLevelFile();
    return d;
}
// Binary mode keeps line ends untouched on Windows as well, which the byte-for-byte comparisons
// rely on.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
// A file that cannot be read gives an empty text. Json::parse throws on that, so a test expecting
// a file fails rather than passing on nothing.
std::string ReadText(const std::string& path) { return Engine::ReadFile(path).value_or(""); }
}  // namespace

TEST(LevelSaveDataTest, NewGridRecordMarksWordCells) {
    LevelData d = Parsed(GridLevel("a", "abc", 3, 4, {{"abc", false, 1, 0}}));
    LevelSaveData r(d);
    // Three rows of four cells: 32, a space, marks a cell that belongs to a word and is still
    // blank, and 0 a cell outside the words. The word abc starts at row 1, column 0 and runs
    // across, so only the first three cells of that row are 32.
    EXPECT_EQ(Corvane::ToSaveText(r.SaveCharacterGrid()), "[[0,0,0,0],[32,32,32,0],[0,0,0,0]]");
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.extraWords, 0);
    ASSERT_EQ(r.hintIndicesUsed.size(), 1u);
    EXPECT_EQ(r.hintIndicesUsed[0].second, (std::vector<bool>{false, false, false}));
}

TEST(LevelSaveDataTest, CrossingCellIsBlankAndListRecordHasNoGrid) {
    LevelSaveData g(Parsed(LevelG1()));
    // Cell (2,0) is the last letter of dua and the first of adu; being claimed twice leaves it an
    // ordinary blank.
    EXPECT_EQ(g.characterGrid[2][0], u' ');
    LevelSaveData l(Parsed(LevelL1()));
    EXPECT_TRUE(l.characterGrid.empty());
    // The text is compared whole, so key order is part of the stored form. Hint flags are an array
    // of key and value pairs in level order, not an object keyed by word.
    EXPECT_EQ(Corvane::ToSaveText(l.Save()),
              "{\"found_words\":[],\"hint_indices\":[{\"key\":\"api\",\"value\":[false,false,false]},"
              "{\"key\":\"ibu\",\"value\":[false,false,false]},{\"key\":\"buku\",\"value\":[false,false,false,false]}],"
              "\"character_grid\":[],\"completed\":false,\"extra_words\":0}");
}

TEST(LevelSaveDataTest, StoredFormRoundTrips) {
    LevelData d = Parsed(LevelG1());
    LevelSaveData r(d);
    r.foundWords = {"dua", "uda"};
    r.hintIndicesUsed[0].second[1] = true;
    r.characterGrid[0][0] = u'd';
    r.completed = true;
    r.extraWords = 1;
    Json stored = r.Save();
    // Passing through text, not just the tree, also covers what writing and parsing could change,
    // such as the letter d stored as the number 100.
    LevelSaveData back(Json::parse(Corvane::ToSaveText(stored)));
    EXPECT_EQ(back, r);
    EXPECT_EQ(Corvane::ToSaveText(back.Save()), Corvane::ToSaveText(stored));
    LevelSaveData fresh(d);
    // An untouched record must survive as well, this time straight from the tree.
    EXPECT_EQ(LevelSaveData(fresh.Save()), fresh);
}

TEST(LevelSaveDataTest, ResetKeepsCompleted) {
    LevelData d = Parsed(LevelG1());
    LevelSaveData r(d);
    r.foundWords = {"adu"};
    r.hintIndicesUsed[1].second[0] = true;
    r.characterGrid[2] = {u'a', u'd', u'u'};
    r.extraWords = 3;
    r.completed = true;
    // Reset puts back blank cells, cleared flags and zero extra words from the level, but the
    // level stays marked as completed when it is played again.
    r.Reset(d);
    LevelSaveData expected(d);
    expected.completed = true;
    EXPECT_EQ(r, expected);
}

// The fields after json are what the record should hold once read. hints is only the number of
// hint entries, not their flags.
struct StoredCase {
    std::string name;
    std::string json;
    std::vector<std::string> found;
    size_t hints;
    std::vector<std::vector<char16_t>> grid;
    bool completed;
    int extra;
};
class StoredRecordTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredRecordTest, ReadsWithTheConventions) {
    LevelSaveData r(Json::parse(GetParam().json));
    EXPECT_EQ(r.foundWords, GetParam().found);
    EXPECT_EQ(r.hintIndicesUsed.size(), GetParam().hints);
    EXPECT_EQ(r.characterGrid, GetParam().grid);
    EXPECT_EQ(r.completed, GetParam().completed);
    EXPECT_EQ(r.extraWords, GetParam().extra);
}

// Reading never fails; it falls back value by value. A cell keeps its low 16 bits: 65601 is 65536
// + 65, so it reads as A. 2.9 is cut to 2, while the text "2" is not a number and gives 0. Among
// wrong types, the hint entry 7 is dropped but the object with a numeric key still counts as one;
// a row that is not an array becomes an empty row, and true in a cell becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredRecordTest,
    ::testing::Values(StoredCase{"Empty", "{}", {}, 0, {}, false, 0},
                      StoredCase{"LowSixteenBits", R"({"character_grid":[[65601,32,0]]})", {}, 0, {{u'A', u' ', u'\0'}}, false, 0},
                      StoredCase{"NegativeExtra", R"({"extra_words":-3,"completed":true})", {}, 0, {}, true, -3},
                      StoredCase{"FloatsTruncate", R"({"extra_words":2.9})", {}, 0, {}, false, 2},
                      StoredCase{"WrongTypesReadAsDefaults", R"({"found_words":5,"hint_indices":[7,{"key":1}],"character_grid":[3,[true]],"completed":"yes","extra_words":"2"})",
                                 {}, 1, {{}, {u'\0'}}, false, 0},
                      StoredCase{"RepeatedKeyKeepsTheFirst", R"({"hint_indices":[{"key":"a","value":[true]},{"key":"a","value":[false]}]})",
                                 {}, 1, {}, false, 0},
                      StoredCase{"NotAnObject", "[1,2]", {}, 0, {}, false, 0}),
    [](const auto& info) { return info.param.name; });

// Each copy below differs from a fitting record in one respect, so each refusal has a single
// cause: a word without flags, two flags for a three-letter word, a missing row, and a hole where
// a word needs a cell. The reason text is optional and names the word concerned.
TEST(LevelSaveDataTest, FitsLevelTellsWhatDoesNotFit) {
    LevelData d = Parsed(LevelG1());
    LevelSaveData good(d);
    EXPECT_TRUE(good.FitsLevel(d));
    LevelSaveData missing = good;
    missing.hintIndicesUsed.erase(missing.hintIndicesUsed.begin());
    std::string why;
    EXPECT_FALSE(missing.FitsLevel(d, &why));
    EXPECT_NE(why.find("adu"), std::string::npos);
    LevelSaveData shorter = good;
    shorter.hintIndicesUsed[0].second.pop_back();
    EXPECT_FALSE(shorter.FitsLevel(d));
    LevelSaveData smallGrid = good;
    smallGrid.characterGrid.pop_back();
    EXPECT_FALSE(smallGrid.FitsLevel(d));
    LevelSaveData holes = good;
    holes.characterGrid[0][0] = u'\0';
    EXPECT_FALSE(holes.FitsLevel(d));
    LevelSaveData played = good;
    // A letter in a word cell is normal progress. Only a 0 there means that the grid belongs to
    // another layout.
    played.characterGrid[2][0] = u'a';
    EXPECT_TRUE(played.FitsLevel(d));
}

// ---- through the controller ----

TEST_F(WcTest, FirstRunSectionTextIsExact) {
    BuildScene();
    EXPECT_EQ(Corvane::ToSaveText(gc->Save()), R"({"levels":[],"coins":500,"game_points":0,"num_levels_till_ad_shown":0})");
    ASSERT_TRUE(saveManager->Save());
    // The controller writes a section under its save id, "save" by default, into a file it shares
    // with the sound settings.
    Json file = Json::parse(ReadText(dataDir + "/save.json"));
    EXPECT_EQ(Corvane::ToSaveText(file["save"]), R"({"levels":[],"coins":500,"game_points":0,"num_levels_till_ad_shown":0})");
    EXPECT_TRUE(file.contains("sound_manager"));
}

TEST_F(WcTest, PauseWritesTheFoundWordAndANegativeCounter) {
    BuildScene();
    // With no advert to show, the counter is not started again at zero but goes on below it: one
    // level start takes it from 0 to -1, and the stored form must keep the sign.
    adAvailable = false;
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    // Pausing is what writes the file here; one found word alone does not.
    Engine::EngineLoop::SetPaused(true);
    Json file = Json::parse(ReadText(dataDir + "/save.json"));
    const Json& section = file["save"];
    ASSERT_EQ(section["levels"].size(), 1u);
    EXPECT_EQ(section["levels"][0]["id"], "g1");
    EXPECT_EQ(section["levels"][0]["data"]["found_words"], Json::parse(R"(["adu"])"));
    // Row 2 holds the character codes of a, d and u. The two 32s above are the open cells of dua,
    // whose a is already filled by the crossing.
    EXPECT_EQ(section["levels"][0]["data"]["character_grid"], Json::parse("[[32,0,0],[32,0,0],[97,100,117]]"));
    EXPECT_EQ(section["num_levels_till_ad_shown"], -1);
}

TEST_F(WcTest, TextsAreEscapedAsStandardJson) {
    std::vector<PackInfo> packs = {Pack("P", {Category("C", 5, {ListLevel("id \"q\" \\ x", "ab", {{"ab"}})})})};
    // The word file holds a"b, which the level does not, so forming it puts a quote into
    // found_words as an extra word. The level id brings in a backslash too.
    BuildScene(packs, "a\"b\n");
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("a\"b");
    std::string text = Corvane::ToSaveText(gc->Save());
    EXPECT_NE(text.find(R"("id":"id \"q\" \\ x")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("a\"b")"), std::string::npos) << text;
    Json back = Json::parse(text);
    EXPECT_EQ(back["levels"][0]["id"], "id \"q\" \\ x");
}

TEST_F(WcTest, SavedStateLoadsBackInOrder) {
    BuildScene();
    adAvailable = false;
    // l1 is started before g1, against their order in the pack, so a load that sorted the records
    // would change the text compared below.
    gc->StartLevel(0, 0, 1);
    gc->OnWordSelected("ibu");
    gc->StartLevel(0, 0, 0);
    gc->ShowHint();
    gc->GamePoints = 77;
    std::string before = Corvane::ToSaveText(gc->Save());
    Engine::EngineLoop::SetPaused(true);
    Engine::EngineLoop::SetPaused(false);
    // A second controller outside the scene is filled only from the file, so nothing can carry
    // over from the first one in memory.
    GameController other;
    other.ParseSaveData(Json::parse(ReadText(dataDir + "/save.json"))["save"]);
    EXPECT_EQ(Corvane::ToSaveText(other.Save()), before);
    // Two level starts without an advert: 0, -1, -2.
    EXPECT_EQ(other.NumLevelsTillAdShows, -2);
}

TEST_F(WcTest, SameIdTwiceLaterWins) {
    GameController c;
    // The repeated id keeps the place of its first entry but takes the data of its last, so a
    // comes before b with 2 extra words. An entry without data, such as b, still counts as a
    // record.
    c.ParseSaveData(Json::parse(R"({"coins":3,"levels":[{"id":"a","data":{"extra_words":1}},{"id":"b"},{"id":"a","data":{"extra_words":2}}]})"));
    ASSERT_EQ(c.LevelSaveDatas().size(), 2u);
    EXPECT_EQ(c.LevelSaveDatas()[0].first, "a");
    EXPECT_EQ(c.LevelSaveDatas()[0].second->extraWords, 2);
    EXPECT_EQ(c.Coins, 3);
}

TEST_F(WcTest, SectionWithoutCoinsGivesZeroAndMissingSectionIsAFirstRun) {
    // A section that exists marks a returning player, so missing coins read as 0. The 500 starting
    // coins are given only when the section itself is absent, as in the next test.
    WriteText(dataDir + "/save.json", R"({"save":{"game_points":4},"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
    BuildScene();
    EXPECT_EQ(gc->Coins, 0);
    EXPECT_EQ(gc->GamePoints, 4);
    EXPECT_FALSE(Corvane::SoundManager::Instance()->IsMusicOn());
}

TEST_F(WcTest, SharedFileWithoutTheControllerKeyIsAFirstRun) {
    WriteText(dataDir + "/save.json", R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
    BuildScene();
    EXPECT_EQ(gc->Coins, 500);
    EXPECT_FALSE(Corvane::SoundManager::Instance()->IsMusicOn());
}

// Mend: with the default save id the old file is the shared file: it is neither imported nor deleted.
TEST_F(WcTest, ImportSkipsTheSharedSaveFile) {
    WriteText(dataDir + "/save.json", R"({"save":{"levels":[],"coins":321,"game_points":9,"num_levels_till_ad_shown":1}})");
    BuildScene();
    // The rest of the test means something only while both paths are the same file. Deleting it as
    // an old save would take the shared file with it.
    EXPECT_EQ(gc->SaveFilePath(), Corvane::SaveManager::SaveFilePath());
    EXPECT_EQ(gc->Coins, 321);  // read as the shared file's section, not as an old file
    EXPECT_TRUE(Engine::FileExists(dataDir + "/save.json"));
    EXPECT_FALSE(Engine::Log::Contains("Imported the old save file"));
}

TEST_F(WcTest, OldSaveFileIsImportedOnceThenDeleted) {
    // An old file holds the controller's values at its root, with no section key around them.
    // Column 0 of the grid spells dua as 100, 117, 97.
    WriteText(dataDir + "/legacy.json",
              R"({"coins":120,"game_points":5,"num_levels_till_ad_shown":2,"levels":[{"id":"g1","data":{"found_words":["dua"],"hint_indices":[{"key":"adu","value":[false,false,false]},{"key":"dua","value":[false,false,false]}],"character_grid":[[100,0,0],[117,0,0],[97,32,32]],"completed":false,"extra_words":0}}]})");
    // The name is set while the scene is being built, because the import happens on loading. It
    // serves twice: as the name of the old file and as the section key in the shared one.
    BuildScene(DefaultPacks(), kWordFile, [](GameController& g) { g.saveFileName = "legacy"; });
    EXPECT_EQ(gc->Coins, 120);
    EXPECT_EQ(gc->GamePoints, 5);
    ASSERT_NE(gc->GetLevelSaveData("g1"), nullptr);
    EXPECT_FALSE(Engine::FileExists(dataDir + "/legacy.json"));
    ASSERT_TRUE(saveManager->Save());
    Json file = Json::parse(ReadText(dataDir + "/save.json"));
    EXPECT_EQ(file["legacy"]["coins"], 120);
    EXPECT_EQ(file["legacy"]["levels"][0]["id"], "g1");
    // Resuming the level shows its progress.
    gc->StartLevel(0, 0, 0);
    // Only a restored record can explain this cell, since no word has been formed in this scene.
    EXPECT_EQ(grid->CellAt(0, 0)->CurrentState, WordBoardCell::State::Found);
}

TEST_F(WcTest, BrokenOldSaveFileIsLeftAloneAndNotImported) {
    WriteText(dataDir + "/legacy.json", "{ nope");
    BuildScene(DefaultPacks(), kWordFile, [](GameController& g) { g.saveFileName = "legacy"; });
    EXPECT_EQ(gc->Coins, 500);
    // A file that could not be read may still hold a player's progress, so it is deleted only
    // after a successful import.
    EXPECT_TRUE(Engine::FileExists(dataDir + "/legacy.json"));
    EXPECT_TRUE(Engine::Log::Contains("is not a JSON object"));
}

// Mend: a stored record that no longer fits its level is rebuilt, keeping completed.
TEST_F(WcTest, RecordThatDoesNotFitIsRebuiltKeepingCompleted) {
    // The record fails in several ways: adu has one flag instead of three, dua has none, and the
    // grid is a single cell. Used as it stands, the board would index past its ends.
    WriteText(dataDir + "/save.json",
              R"({"save":{"coins":50,"levels":[{"id":"g1","data":{"found_words":["xyz"],"hint_indices":[{"key":"adu","value":[true]}],"character_grid":[[32]],"completed":true,"extra_words":4}}]}})");
    BuildScene();
    gc->StartLevel(0, 0, 0);
    EXPECT_TRUE(Engine::Log::Contains("[GameController] The saved progress of level g1 does not fit the level"));
    // Everything but completed comes from the level again; the found word xyz and the 4 extra
    // words are gone.
    LevelSaveData expected(Parsed(LevelG1()));
    expected.completed = true;
    EXPECT_EQ(Record(), expected);
    // Play works on the rebuilt record.
    gc->ShowHint();
    gc->OnWordSelected("adu");
    EXPECT_TRUE(Record().HasFoundWord("adu"));
}

TEST_F(WcTest, RecordsOfUnknownLevelsStayAndAreWrittenBack) {
    // No pack in the scene has a level called gone. Its record is never started, yet saving must
    // not drop it.
    WriteText(dataDir + "/save.json", R"({"save":{"coins":50,"levels":[{"id":"gone","data":{"completed":true}}]}})");
    BuildScene();
    ASSERT_TRUE(saveManager->Save());
    Json file = Json::parse(ReadText(dataDir + "/save.json"));
    EXPECT_EQ(file["save"]["levels"][0]["id"], "gone");
}

namespace {
// rfind with start 0 can match only at the beginning, so this picks the names that start with the
// prefix. Full paths are returned, ready for ReadText.
std::vector<std::string> CopiesAside(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}
}  // namespace

// A value of the wrong type in the controller's section: what can be read is read, a warning
// names the key, and the original file is kept aside before the next write replaces it.
struct DamagedSectionCase {
    std::string name;
    std::string section;
    std::string warning;
    int coins;
    size_t records;
};
class DamagedSectionTest : public WcTest, public ::testing::WithParamInterface<DamagedSectionCase> {};

TEST_P(DamagedSectionTest, ReadsWhatItCanNamesTheKeyAndKeepsTheOriginal) {
    const DamagedSectionCase& c = GetParam();
    // The section is pasted in as text, so a case can put something other than an object there.
    // The sound settings stand beside it to show that the damage stays within one section.
    std::string original = R"({"save":)" + c.section + R"(,"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})";
    WriteText(dataDir + "/save.json", original);
    BuildScene();
    EXPECT_EQ(gc->Coins, c.coins);
    // Counted before the level starts, because starting g1 makes a record for it when none was
    // stored.
    EXPECT_EQ(gc->LevelSaveDatas().size(), c.records);
    EXPECT_FALSE(Corvane::SoundManager::Instance()->IsMusicOn()) << "the other sections still load";
    gc->StartLevel(0, 0, 0);  // a stored record is read when its level starts
    EXPECT_TRUE(Engine::Log::Contains(c.warning)) << c.warning;
    // This write replaces save.json. Exactly one copy must then exist with the original bytes, or
    // the unreadable values would be lost for good.
    Engine::EngineLoop::SetPaused(true);
    auto copies = CopiesAside(dataDir, "save.json.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadText(copies[0]), original);
}

// Unreadable coins give 0, as missing ones do, but a section that is no object at all counts as a
// new player with 500. Entries without an id are skipped: of the three in EntryWithoutId only g1
// remains, and the warning counts from zero, so [1] is the second. The number 1e300 is cut to the
// largest 32-bit value instead of being refused.
INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedSectionTest,
    ::testing::Values(
        DamagedSectionCase{"CoinsAsText", R"({"coins":"lots","game_points":3,"levels":[{"id":"g1","data":{"completed":true}}]})",
                           "\"save\".\"coins\" is string, not a number; read as 0", 0, 1},
        DamagedSectionCase{"LevelsAsObject", R"({"coins":40,"levels":{}})", "\"save\".\"levels\" is an object, not an array", 40, 0},
        DamagedSectionCase{"CompletedAsText", R"({"coins":40,"levels":[{"id":"g1","data":{"completed":"yes"}},{"id":"l1","data":{}}]})",
                           "\"completed\" is a text, not true or false", 40, 2},
        DamagedSectionCase{"FoundWordsAsNumber", R"({"coins":40,"levels":[{"id":"g1","data":{"found_words":5}}]})",
                           "the progress of level g1: \"found_words\" is number, not an array", 40, 1},
        DamagedSectionCase{"EntryWithoutId", R"({"coins":40,"levels":[7,{"data":{}},{"id":"g1"}]})", "\"save\".\"levels\"[1] has no level id", 40, 1},
        DamagedSectionCase{"SectionNotAnObject", R"([1,2])", "\"save\" is an array, not an object; started as a new player", 500, 0},
        DamagedSectionCase{"CoinsBeyond32Bits", R"({"coins":1e300})", "\"save\".\"coins\" is 1e+300, outside the 32-bit range; read as 2147483647",
                           2147483647, 0}),
    [](const auto& info) { return info.param.name; });

// Counters at the ends of the 32-bit range stay defined and say so.
TEST_F(WcTest, CountersAtTheEndsOfTheRangeSaturate) {
    WriteText(dataDir + "/save.json", R"({"save":{"coins":2147483647,"num_levels_till_ad_shown":-2147483648}})");
    BuildScene();
    // Without an advert the level start tries to take one from the lowest int, which would
    // overflow; the counter has to stay where it is.
    adAvailable = false;
    gc->StartLevel(0, 0, 0);
    EXPECT_EQ(gc->NumLevelsTillAdShows, std::numeric_limits<int>::min());
    EXPECT_TRUE(Engine::Log::Contains("The advert counter would pass the 32-bit range"));
    GrantRewardCoins(50);
    EXPECT_EQ(gc->Coins, std::numeric_limits<int>::max());
    EXPECT_TRUE(Engine::Log::Contains("Coins would pass the 32-bit range"));
}

// Completing a level writes the save at once, without waiting for a pause.
TEST_F(WcTest, CompletingALevelSaves) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    gc->OnWordSelected("adu");
    // A found word that leaves the level open writes nothing, so the file read below can only come
    // from the completion.
    EXPECT_FALSE(Engine::FileExists(dataDir + "/save.json"));
    gc->OnWordSelected("dua");
    Json file = Json::parse(ReadText(dataDir + "/save.json"));
    ASSERT_EQ(file["save"]["levels"].size(), 1u);
    EXPECT_EQ(file["save"]["levels"][0]["data"]["completed"], true);
    // Equal points show that the award is added before the file is written; the other order would
    // store the old total.
    EXPECT_EQ(file["save"]["game_points"], gc->GamePoints);
}

namespace {
// The writer the controller's section had before it wrote text straight from the records:
// a tree of the whole section, then its compact dump.
std::string OldSectionText(const GameController& gc) {
    Json levels = Json::array();
    for (auto& [id, record] : gc.LevelSaveDatas()) levels.push_back(Json{{"id", id}, {"data", record->Save()}});
    return Corvane::ToSaveText(Json{{"levels", std::move(levels)},
                                    {"coins", gc.Coins},
                                    {"game_points", gc.GamePoints},
                                    {"num_levels_till_ad_shown", gc.NumLevelsTillAdShows}});
}

// A large progress with every kind of content: played and untouched records, escaped and
// non-ASCII texts, invalid UTF-8, letters, blanks and holes in grids, negative counters.
Json GeneratedSection(size_t records, unsigned seed) {
    std::mt19937 random(seed);
    // The fixed seed and a plain remainder give the same data with every standard library, which
    // the standard distributions do not promise. n must be above zero.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> texts = {"adu", "dua", "rumah", "a\"b", "back\\slash", "tab\there", "caf\xc3\xa9", "bad\xff", "x"};
    Json levels = Json::array();
    for (size_t i = 0; i < records; ++i) {
        Json found = Json::array(), hints = Json::array(), grid = Json::array();
        for (int n = below(4); n > 0; --n) found.push_back(texts[static_cast<size_t>(below(static_cast<int>(texts.size())))]);
        // n counts down and is part of the key, so keys never repeat within a record: 4 gives
        // back\slash4 and 1 gives dua1. A repeated key would be reduced to one entry on reading,
        // and the texts would no longer match.
        for (int n = below(5); n > 0; --n) {
            Json flags = Json::array();
            for (int k = 1 + below(6); k > 0; --k) flags.push_back(below(3) == 0);
            hints.push_back(Json{{"key", texts[static_cast<size_t>(n) % texts.size()] + std::to_string(n)}, {"value", flags}});
        }
        // About half of the records get no grid, as list levels do. The others have 2 to 7 rows,
        // and the width is drawn anew for each row, so uneven rows are covered too.
        for (int r = below(2) ? 2 + below(6) : 0; r > 0; --r) {
            Json row = Json::array();
            for (int c = 2 + below(6); c > 0; --c) row.push_back(std::array{0, 32, 97, 100, 117, 233}[static_cast<size_t>(below(6))]);
            grid.push_back(row);
        }
        // The index is in every id, so none repeats and no record replaces another. Every 97th id
        // has quotes: 97 gives id "97", while 98 gives pack-1-98.
        std::string id = i % 97 == 0 ? "id \"" + std::to_string(i) + "\"" : "pack-" + std::to_string(i / 50) + "-" + std::to_string(i);
        levels.push_back(Json{{"id", id},
                              {"data", Json{{"found_words", found},
                                            {"hint_indices", hints},
                                            {"character_grid", grid},
                                            {"completed", below(2) == 0},
                                            {"extra_words", below(7) - 1}}}});
    }
    return Json{{"levels", levels}, {"coins", 123456}, {"game_points", 789}, {"num_levels_till_ad_shown", -4}};
}
}  // namespace

// The text written straight from the records is byte for byte the old writer's, and a file
// read lazily is written back unchanged and gives the same records once they are read.
TEST_F(WcTest, SectionTextIsTheOldWritersBytesAndSurvivesALazyReadUnchanged) {
    Json section = GeneratedSection(3000, 11);
    GameController eager;
    eager.ParseSaveData(section);
    std::string text;
    eager.AppendSaveText(text);
    // Two comparisons with different aims: the first sets the direct writer against the tree
    // writer on the same records, the second shows that reading the section lost nothing of the
    // input.
    ASSERT_EQ(text, OldSectionText(eager));
    EXPECT_EQ(text, Corvane::ToSaveText(section));

    WriteText(dataDir + "/save.json", R"({"save":)" + text + "}");
    BuildScene();
    ASSERT_EQ(gc->LevelSaveDatas().size(), eager.LevelSaveDatas().size());
    // Saved before any record is read in full, so this write has to pass the stored data on as it
    // came.
    ASSERT_TRUE(saveManager->Save());
    std::string file = ReadText(dataDir + "/save.json");
    EXPECT_NE(file.find(R"("save":)" + text), std::string::npos) << "untouched records are written back as they were";
    for (size_t i = 0; i < eager.LevelSaveDatas().size(); ++i) {
        const auto& [id, record] = gc->LevelSaveDatas()[i];
        EXPECT_EQ(id, eager.LevelSaveDatas()[i].first);
        // completed is already right before LoadStored, while the remaining fields may be compared
        // only after it.
        EXPECT_EQ(record->completed, eager.LevelSaveDatas()[i].second->completed) << id;
        record->LoadStored();
        EXPECT_EQ(*record, *eager.LevelSaveDatas()[i].second) << id;
    }
    std::string again;
    // Now that every record has been loaded, the text comes from their fields rather than from the
    // stored data, and it must still be the same.
    gc->AppendSaveText(again);
    EXPECT_EQ(again, text) << "read records write the same bytes";
}
