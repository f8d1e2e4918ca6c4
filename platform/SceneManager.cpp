/*
 * Splits a scene change into a request, which only checks and stores a name, and a later swap that
 * runs the registered builder between BeginBuild and EndBuild. All state is static, and
 * registration must come first.
 */
#include "platform/SceneManager.h"

namespace Engine {

void SceneManager::Register(const std::string& name, Builder build) { scenes_[name] = std::move(build); }
void SceneManager::RegisterFamily(const std::string& prefix, int first, int last, NumberedBuilder build) {
    for (int number = first; number <= last; ++number)
        scenes_[prefix + std::to_string(number)] = [build, number] { build(number); };
}
bool SceneManager::IsRegistered(const std::string& name) { return scenes_.count(name) > 0; }
std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : scenes_) out.push_back(n);
    return out;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("[SceneManager] Scene '" + name + "' couldn't be loaded because it is not registered.");
        return false;
    }
    // A later request made before the load runs replaces this one.
    pending_ = name;
    return true;
}

void SceneManager::ProcessPending() {
    if (pending_.empty()) return;
    // Emptied before loading, so a LoadScene made while building stays queued for the next call.
    std::string name = std::move(pending_);
    pending_.clear();
    LoadSceneNow(name);
}

void SceneManager::UnloadActive() {
    World::FlushDestroyed();
    World::DestroyAll(World::SceneRoots());
    World::FlushDestroyed();
}

void SceneManager::LoadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("[SceneManager] Scene '" + name + "' couldn't be loaded because it is not registered.");
        return;
    }
    UnloadActive();
    // Set before the builder runs, so it already sees the new name.
    active_ = name;
    World::BeginBuild();
    it->second();
    World::EndBuild();
}

// Registered builders and live objects stay.
void SceneManager::Clear() {
    active_.clear();
    pending_.clear();
}

}  // namespace Engine
