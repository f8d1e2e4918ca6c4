// Feeds arbitrary bytes to the save manager as the shared save file, then has every service
// read its section and write the file back.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "shell/MobileAdsManager.h"
#include "shell/SaveManager.h"
#include "shell/SoundManager.h"
#include "FuzzSupport.h"

namespace {
// Each input becomes the save file, a small world of services is built over it, and tearing that
// world down triggers the save. Reader stands in for a game's own saver: it hands back from Save
// whatever section was loaded into it, so arbitrary parsed values reach the writer too.
struct Reader : Engine::Component, Corvane::ISaveable {
    std::string SaveId() const override { return "save"; }
    Corvane::Json Save() override { return section; }
    Corvane::Json section = Corvane::Json::object();
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::AddDictionary(argc, argv, WG_SAVE_DICT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = FuzzSupport::DataDir("save-manager");
    // Runs once per process, after dir is set; if the start fails, each input returns at once.
    static const bool init = FuzzSupport::StartEngine(dir);
    if (!init) return 0;
    std::string path = Corvane::SaveManager::SaveFilePath();
    // Written before any service exists to read it; the explicit size keeps embedded zero bytes.
    Engine::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(data), size));
    Engine::World::BeginBuild();
    Engine::GameObject* root = Engine::GameObject::Create("Services");
    auto* mgr = root->AddComponent<Corvane::SaveManager>();
    root->AddComponent<Corvane::SoundManager>();
    root->AddComponent<Corvane::MobileAdsManager>();
    auto* reader = root->AddComponent<Reader>();
    mgr->Register(reader);
    Engine::World::EndBuild();
    // With no section loaded, Reader keeps its empty object.
    if (auto s = mgr->LoadSave(*reader)) reader->section = *s;
    Engine::World::Reset();  // saves on the way out
    Engine::Log::Clear();
    Engine::PlayerPrefs::Reload();
    FuzzSupport::EmptyFolder(dir);
    return 0;
}
