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
class Saver : public Component, public Corvane::ISaveable {
public:
    std::string id = "game";
    Json section = Json::object();
    std::string SaveId() const override { return id; }
    Json Save() override { return section; }
};

std::string FileText(const std::string& path) { return ReadFile(path).value_or("<missing>"); }
}  // namespace

class SaveManagerTest : public EngineTest {
protected:
    Corvane::SaveManager* mgr = nullptr;
    Saver* saver = nullptr;
    void MakeScene() {
        Build([&] {
            GameObject* root = GameObject::Create("Services");
            mgr = root->AddComponent<Corvane::SaveManager>();
            saver = root->AddComponent<Saver>();
            mgr->Register(saver);
            root->AddComponent<Corvane::SoundManager>();
            root->AddComponent<Corvane::MobileAdsManager>();
        });
    }
};

TEST_F(SaveManagerTest, ExactTextFormInRegistrationOrder) {
    MakeScene();
    saver->section["levels"] = Json::array({Json{{"id", "a\"b\\c"}, {"data", Json::object()}}});
    saver->section["coins"] = 500;
    saver->section["num_levels_till_ad_shown"] = -2;
    ASSERT_TRUE(mgr->Save());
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
    EXPECT_FALSE(FileExists(mgr->SaveFilePath()));
    EngineLoop::SetPaused(true);
    EXPECT_TRUE(FileExists(mgr->SaveFilePath()));
    EngineLoop::SetPaused(false);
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
    for (const char* bad : {"{\"game\":{\"coins\":12", "[1,2,3]", "\xff\xfe garbage"}) {
        ASSERT_TRUE(WriteFileAtomic(path, bad));
        Log::Clear();
        MakeScene();
        EXPECT_FALSE(mgr->LoadSave(*saver)) << bad;
        EXPECT_TRUE(Log::Contains("could not be read as JSON; moved aside")) << bad;
        EXPECT_FALSE(FileExists(path));
        bool keptAside = false;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0 && FileText(e.path().string()) == bad)
                keptAside = true;
        EXPECT_TRUE(keptAside) << bad;
        EXPECT_TRUE(Corvane::SoundManager::Instance()->IsMusicOn()) << "defaults as on a first run";
        World::Reset();
        for (auto& e : std::filesystem::directory_iterator(dataDir)) std::filesystem::remove(e.path());
    }
}

TEST_F(SaveManagerTest, DuplicateSaveIdsWriteNothingAndSayWhy) {
    MakeScene();
    ASSERT_TRUE(mgr->Save());
    std::string before = FileText(mgr->SaveFilePath());
    Saver* twin = mgr->gameObject()->AddComponent<Saver>();
    twin->section["coins"] = 1;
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
    ASSERT_TRUE(WriteFileAtomic(path, a));
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0;; ++i) WriteFileAtomic(path, i % 2 ? a : b);
        }
        usleep(static_cast<useconds_t>(3000 + round * 1700));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::string now = FileText(path);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}
