/*
 * Checks that saved games and preferences are written whole, read back, and kept aside when they
 * cannot be used. MakeScene builds one object with the save manager, a Saver whose section the
 * tests fill by hand, and the sound and ads services, which have read their sections by the time
 * it returns. A test of loading therefore puts its file in place first and builds the scene
 * afterwards. Ending the scene with World::Reset saves again, so files are inspected before it and
 * cleared after it. Two tests fork, to kill a process while it writes and to let one exit without
 * a shutdown.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "EngineFixture.h"
#include "shell/MobileAdsManager.h"
#include "shell/SaveManager.h"
#include "shell/SoundManager.h"

using namespace Engine;
using Corvane::Json;

namespace {
// Hands over its section as it stands, so a test decides what gets saved by editing that value
// before the save.
class Saver : public Component, public Corvane::ISaveable {
public:
    std::string id = "game";
    Json section = Json::object();
    std::string SaveId() const override { return id; }
    Json Save() override { return section; }
};

// A missing file reads as "<missing>", so it cannot pass for an empty file or for an expected
// text, and it shows up plainly in a failure message.
std::string FileText(const std::string& path) { return ReadFile(path).value_or("<missing>"); }
}  // namespace

class SaveManagerTest : public EngineTest {
protected:
    Corvane::SaveManager* mgr = nullptr;
    Saver* saver = nullptr;
    // Each call replaces mgr and saver. The old pointers are dead after World::Reset, so a test
    // must call this again before using them.
    void MakeScene() {
        Build([&] {
            GameObject* root = GameObject::Create("Services");
            mgr = root->AddComponent<Corvane::SaveManager>();
            saver = root->AddComponent<Saver>();
            // Registered during the build, ahead of the services, which puts "game" first in the
            // file.
            mgr->Register(saver);
            root->AddComponent<Corvane::SoundManager>();
            root->AddComponent<Corvane::MobileAdsManager>();
        });
    }
};

TEST_F(SaveManagerTest, ExactTextFormInRegistrationOrder) {
    MakeScene();
    // In memory the id is a"b\c. The file must hold it with the quote and the backslash escaped,
    // as the expected text shows.
    saver->section["levels"] = Json::array({Json{{"id", "a\"b\\c"}, {"data", Json::object()}}});
    saver->section["coins"] = 500;
    saver->section["num_levels_till_ad_shown"] = -2;
    ASSERT_TRUE(mgr->Save());
    // The comparison is of raw text, so it also fixes the order of keys as they were added (levels
    // before coins) and the absence of spaces between tokens.
    EXPECT_EQ(FileText(mgr->SaveFilePath()),
              R"({"game":{"levels":[{"id":"a\"b\\c","data":{}}],"coins":500,"num_levels_till_ad_shown":-2},)"
              R"("sound_manager":{"is_music_on":true,"is_sound_effects_on":true},)"
              R"("mobile_ads_manager":{"consent_status":0}})");
}

TEST_F(SaveManagerTest, PauseAndSceneEndWriteAndSectionsReadBack) {
    MakeScene();
    EngineLoop::Frame();
    EXPECT_TRUE(Log::Contains("Save file path: " + mgr->SaveFilePath()));
    saver->section["coins"] = 120;
    Corvane::SoundManager::Instance()->SetSoundTypeOnOff(Corvane::SoundType::Music, false);
    // Switching the music off changes the state in memory without writing. The file first appears
    // at the pause.
    EXPECT_FALSE(FileExists(mgr->SaveFilePath()));
    EngineLoop::SetPaused(true);
    EXPECT_TRUE(FileExists(mgr->SaveFilePath()));
    EngineLoop::SetPaused(false);
    // Differs from the 120 written at the pause, so reading back 121 proves that the save at the
    // scene's end took place.
    saver->section["coins"] = 121;
    World::Reset();  // the scene ends: the manager writes once more
    MakeScene();
    auto back = mgr->LoadSave(*saver);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["coins"], 121);
    EXPECT_FALSE(Corvane::SoundManager::Instance()->IsMusicOn());
    EXPECT_TRUE(Corvane::SoundManager::Instance()->IsSoundEffectsOn());
}

TEST_F(SaveManagerTest, CorruptFileIsKeptAsideAndTheGameStartsFresh) {
    std::string path = dataDir + "/save.json";
    // Three ways to be unusable: text cut off in the middle, valid JSON whose root is not an
    // object, and bytes that are not JSON at all.
    for (const char* bad : {"{\"game\":{\"coins\":12", "[1,2,3]", "\xff\xfe garbage"}) {
        ASSERT_TRUE(WriteFileAtomic(path, bad));
        Log::Clear();
        MakeScene();
        EXPECT_FALSE(mgr->LoadSave(*saver)) << bad;
        EXPECT_TRUE(Log::Contains("could not be read as JSON; moved aside")) << bad;
        EXPECT_FALSE(FileExists(path));
        bool keptAside = false;
        // The end of the copy's name is not known here, so the search goes by prefix and then
        // compares contents, which shows that the copy is unaltered.
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0 && FileText(e.path().string()) == bad)
                keptAside = true;
        EXPECT_TRUE(keptAside) << bad;
        EXPECT_TRUE(Corvane::SoundManager::Instance()->IsMusicOn()) << "defaults as on a first run";
        World::Reset();
        // Has to follow the reset, which saves once more. Otherwise that file would be left over
        // for the next round.
        for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(e.path());
    }
}

TEST_F(SaveManagerTest, DuplicateSaveIdsWriteNothingAndSayWhy) {
    MakeScene();
    ASSERT_TRUE(mgr->Save());
    std::string before = FileText(mgr->SaveFilePath());
    Saver* twin = mgr->gameObject()->AddComponent<Saver>();
    twin->section["coins"] = 1;
    // The twin keeps the default id "game", so two registered owners now claim one section and the
    // save must fail before it touches the file.
    mgr->Register(twin);
    EXPECT_FALSE(mgr->Save());
    EXPECT_TRUE(Log::Contains("share the save id \"game\""));
    EXPECT_EQ(FileText(mgr->SaveFilePath()), before) << "the previous file stays whole";
}

TEST(AtomicWrite, KillDuringSaveLeavesOldOrNewFileWhole) {
    namespace fs = std::filesystem;
    std::string dir = std::string(WG_TEST_TMP) + "/atomic";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = dir + "/save.json";
    // Two large, distinct versions; a torn write would match neither.
    std::string a = "{\"v\":\"" + std::string(3 << 20, 'a') + "\"}";
    std::string b = "{\"v\":\"" + std::string(3 << 20, 'b') + "\"}";
    // Puts a whole file in place before the first kill, so even a child stopped before it finishes
    // one write leaves a valid version behind.
    ASSERT_TRUE(WriteFileAtomic(path, a));
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child has no way out of this loop but the kill, so it never returns into the
            // test framework. It alternates the versions, starting with b.
            for (int i = 0;; ++i) WriteFileAtomic(path, i % 2 ? a : b);
        }
        // The wait grows from 3000 microseconds in round 0 to 3000 + 11 * 1700 = 21700 in round
        // 11, so the kills fall at different points of the writing.
        usleep(static_cast<useconds_t>(3000 + round * 1700));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing is still writing when the file is
        // read.
        waitpid(pid, &status, 0);
        std::string now = FileText(path);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

namespace {
// Returns full paths in directory order, which is unspecified, so callers count or compare
// contents and do not rely on positions.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
    return out;
}
}  // namespace

// Every service section is read without throwing: a value of the wrong type is named in a
// warning, the readable rest is used, and the original file is kept aside before it is replaced.
TEST_F(SaveManagerTest, MistypedServiceSectionsAreNamedAndTheOriginalKept) {
    struct Case {
        const char* file;
        const char* warning;
        bool musicOn;
        int consent;
    };
    // A mistyped value falls back to its default (music on, consent 0) while its neighbours still
    // count: in the third case the music stays off although the ads section is an array. The last
    // case is the valid one: 2.0 is a whole number in range, so it reads as 2 with no warning and
    // no copy.
    const Case cases[] = {
        {R"({"sound_manager":5})", "\"sound_manager\" is number, not an object", true, 0},
        {R"({"sound_manager":{"is_music_on":1,"is_sound_effects_on":false}})", "\"is_music_on\" is number, not true or false", true, 0},
        {R"({"sound_manager":{"is_music_on":false},"mobile_ads_manager":[1]})", "\"mobile_ads_manager\" is array, not an object", false, 0},
        {R"({"mobile_ads_manager":{"consent_status":1e300}})", "\"consent_status\" is 1e+300, outside the 32-bit range", true, 0},
        {R"({"mobile_ads_manager":{"consent_status":"yes"}})", "\"consent_status\" is string, not a number", true, 0},
        {R"({"mobile_ads_manager":{"consent_status":2.0}})", nullptr, true, 2},
    };
    std::string path = dataDir + "/save.json";
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(path, c.file));
        Log::Clear();
        MakeScene();
        EXPECT_EQ(Corvane::SoundManager::Instance()->IsMusicOn(), c.musicOn) << c.file;
        EXPECT_EQ(Corvane::MobileAdsManager::Instance()->consentStatus, c.consent) << c.file;
        auto copies = FilesStartingWith(dataDir, "save.json.damaged-");
        if (c.warning) {
            EXPECT_TRUE(Log::Contains(c.warning)) << c.file;
            ASSERT_EQ(copies.size(), 1u) << c.file;
            EXPECT_EQ(FileText(copies[0]), c.file);
        } else {
            EXPECT_TRUE(copies.empty()) << c.file;
        }
        World::Reset();  // saves over the original; the copy stays
        // The save at the scene's end must not add another copy, nor remove the one made on
        // loading.
        EXPECT_EQ(FilesStartingWith(dataDir, "save.json.damaged-").size(), copies.size());
        for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(e.path());
    }
}

// Deep nesting, a file far too large, and two unreadable files in the same second: each is
// refused with a clear line and kept aside, none replaces an earlier copy.
TEST_F(SaveManagerTest, UnusableFilesAreRefusedAndEveryCopyKept) {
    std::string path = dataDir + "/save.json";
    std::string deep = "{\"game\":" + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The wrapping adds 11 bytes to kMaxFileBytes of filler, 9 before and 2 after, so the file is
    // just over the limit.
    std::string huge = "{\"game\":\"" + std::string(Corvane::SaveManager::kMaxFileBytes, 'x') + "\"}";
    // Freezes the clock so that all three copies get the same time in their names and have to be
    // told apart in some other way.
    Time::SetSystemNowOverride(1700000000);
    struct Case {
        const std::string* text;
        const char* error;
    };
    // The deep file comes twice, so a second copy with the same time and the same contents must
    // still be kept as a file of its own.
    const Case cases[] = {{&deep, "nested more than 64 levels deep"}, {&deep, "nested more than 64 levels deep"}, {&huge, "is too large"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(path, *c.text));
        Log::Clear();
        MakeScene();
        EXPECT_FALSE(mgr->LoadSave(*saver));
        EXPECT_TRUE(Log::Contains(c.error)) << c.error;
        EXPECT_FALSE(FileExists(path));
        World::Reset();
    }
    Time::SetSystemNowOverride(std::nullopt);
    auto aside = FilesStartingWith(dataDir, "save.json.corrupt-1700000000");
    ASSERT_EQ(aside.size(), 3u) << "the same second keeps each copy";
    size_t deepCopies = 0, hugeCopies = 0;
    for (auto& p : aside) {
        std::string text = FileText(p);
        // Adds 1 for a match and 0 otherwise. Counting by contents shows that no copy was
        // overwritten, which the number of files alone would not.
        deepCopies += text == deep;
        hugeCopies += text == huge;
    }
    EXPECT_EQ(deepCopies, 2u);
    EXPECT_EQ(hugeCopies, 1u);
}

// Sections whose owners are not in the scene, or left before the manager, are written back.
TEST_F(SaveManagerTest, SectionsOfAbsentOrDepartedOwnersSurviveASave) {
    std::string path = dataDir + "/save.json";
    const std::string controller = R"({"levels":[{"id":"a","data":{"completed":true}}],"coins":7})";
    ASSERT_TRUE(WriteFileAtomic(path, "{\"save\":" + controller + ",\"sound_manager\":{\"is_music_on\":false,\"is_sound_effects_on\":true}}"));
    MakeScene();  // no owner of "save" here
    // Changes the state after loading, so the section checked below can be told apart from the one
    // in the file: it must hold the values at the time the owner left.
    Corvane::SoundManager::Instance()->SetSoundTypeOnOff(Corvane::SoundType::SoundEffect, false);
    World::Destroy(Corvane::SoundManager::Instance());
    EngineLoop::Frame();  // the sound manager is gone before the manager saves
    ASSERT_TRUE(mgr->Save());
    Json file = Json::parse(FileText(path));
    // Compared as text, so nested data and the order of keys must come through unchanged, although
    // nothing in this scene understands the section.
    EXPECT_EQ(Corvane::ToSaveText(file["save"]), controller);
    EXPECT_EQ(Corvane::ToSaveText(file["sound_manager"]), R"({"is_music_on":false,"is_sound_effects_on":false})");
    EXPECT_TRUE(file.contains("game"));
}

// The process ending without a shutdown (as when the window system closes the connection
// and the back end exits) still writes what was played.
TEST_F(SaveManagerTest, ExitWithoutShutdownStillSaves) {
    MakeScene();
    saver->section["coins"] = 321;
    // Empties the output buffers before the fork. Otherwise the child would inherit their contents
    // and print them a second time on exit.
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // std::exit runs exit handlers but does not unwind the stack, so the fixture's TearDown is not
    // run in the child. The parent has not saved, so the file read below must come from this exit.
    if (pid == 0) std::exit(1);
    int status = 0;
    waitpid(pid, &status, 0);
    // Parsing with exceptions off turns a missing or broken file into a value that is not an
    // object, which the next check reports.
    Json file = Json::parse(FileText(mgr->SaveFilePath()), nullptr, false);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["game"]["coins"], 321);
}

// Preferences: no value throws, huge numbers stay finite, a deep or mistyped file is kept aside.
TEST_F(SaveManagerTest, PreferenceFileIsReadWithoutThrowing) {
    std::string path = dataDir + "/prefs.json";
    ASSERT_TRUE(WriteFileAtomic(path, R"({"SoundVolume":1e300,"Name":"x","Level":[1],"Ok":0.5})"));
    PlayerPrefs::Reload();
    // 1e300 does not fit a float and would turn into infinity, so the largest finite float is
    // expected in its place.
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), std::numeric_limits<float>::max());
    EXPECT_FALSE(PlayerPrefs::HasKey("Name"));
    EXPECT_EQ(PlayerPrefs::GetFloat("Ok"), 0.5f);
    EXPECT_TRUE(Log::Contains("key 'Name' is string, not a number"));
    EXPECT_TRUE(Log::Contains("outside the float range"));
    // Two values are mistyped and one is out of range, yet the file is set aside once, as a whole.
    ASSERT_EQ(FilesStartingWith(dataDir, "prefs.json.corrupt-").size(), 1u);
    ASSERT_TRUE(FileExists(path)) << "the readable values are kept in a fresh file";
    ASSERT_TRUE(WriteFileAtomic(path, "{\"a\":" + std::string(50000, '[') + std::string(50000, ']') + "}"));
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(Log::Contains("nested more than"));
    // One copy from each bad file: the second must not replace the first.
    EXPECT_EQ(FilesStartingWith(dataDir, "prefs.json.corrupt-").size(), 2u);
}
