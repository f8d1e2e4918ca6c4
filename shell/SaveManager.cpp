#include "shell/SaveManager.h"

#include <cstdio>

#include "platform/Application.h"

namespace Corvane {

using Engine::Log;

std::string ToSaveText(const Json& value) {
    // Invalid UTF-8 in a text is replaced rather than failing the whole save.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string SaveManager::SaveFilePath() { return Engine::Application::persistentDataPath() + "/save.json"; }

void SaveManager::Register(ISaveable* s) {
    if (auto* obj = dynamic_cast<Engine::Object*>(s)) saveables_.push_back({s, obj->MemoryToken(), true});
    else saveables_.push_back({s, {}, false});
}

void SaveManager::Unregister(ISaveable* s) {
    std::erase_if(saveables_, [s](const Entry& e) { return e.saveable == s; });
}

std::optional<Json> SaveManager::LoadSave(const ISaveable& s) {
    std::string id = s.SaveId();
    if (!loadedSave_) {
        std::string path = SaveFilePath();
        if (!Engine::FileExists(path)) return std::nullopt;
        auto text = Engine::ReadFile(path);
        Json parsed = text ? Json::parse(*text, nullptr, false) : Json(nlohmann::json::value_t::discarded);
        if (parsed.is_discarded() || !parsed.is_object()) {
            // Keep the damaged file for inspection; the game goes on as on a first run.
            std::string aside = path + ".corrupt-" + std::to_string(Engine::Time::SystemNow());
            if (std::rename(path.c_str(), aside.c_str()) == 0)
                Log::Error("[SaveManager] Save file " + path + " could not be read as JSON; moved aside to " + aside +
                           " and starting fresh.");
            else
                Log::Error("[SaveManager] Save file " + path + " could not be read as JSON and could not be moved aside.");
            loadedSave_ = Json::object();
            return std::nullopt;
        }
        loadedSave_ = std::move(parsed);
    }
    if (loadedSave_->contains(id)) return (*loadedSave_)[id];
    return std::nullopt;
}

bool SaveManager::Save() {
    Json table = Json::object();
    for (const Entry& e : saveables_) {
        if (e.tracked && e.memory.expired()) continue;  // its owner is gone
        ISaveable* s = e.saveable;
        std::string id = s->SaveId();
        if (table.contains(id)) {
            Log::Error("[SaveManager] Two saved objects share the save id \"" + id + "\"; the save file was not written.");
            return false;
        }
        table[id] = s->Save();
    }
    std::string err;
    if (!Engine::WriteFileAtomic(SaveFilePath(), ToSaveText(table), &err)) {
        Log::Error("[SaveManager] Could not write the save file: " + err);
        return false;
    }
    return true;
}

void SaveManager::Start() { Log::Info("Save file path: " + SaveFilePath()); }

void SaveManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void SaveManager::OnDestroy() { Save(); }

}  // namespace Corvane
