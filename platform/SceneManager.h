#pragma once
// Scenes registered by name and loaded by name. A load takes effect at the end of the frame:
// the old scene's objects are destroyed, except those kept alive across loads, then the new
// scene is built whole before any of its components wake.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace Engine {

class SceneManager {
public:
    using Builder = std::function<void()>;
    using NumberedBuilder = std::function<void(int number)>;
    static void Register(const std::string& name, Builder build);
    // A numbered family: prefix + first .. prefix + last ("CS_Game1" .. "CS_Game50"), each
    // built by build(number).
    static void RegisterFamily(const std::string& prefix, int first, int last, NumberedBuilder build);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> Names();
    // Queues the load; an unknown name is logged and the current scene stays.
    static bool LoadScene(const std::string& name);
    // Performs a queued load now (the engine calls this at the end of a frame).
    static void ProcessPending();
    static void LoadSceneNow(const std::string& name);
    static void UnloadActive();  // destroys the scene's objects, survivors stay
    static const std::string& ActiveSceneName() { return active_; }
    static bool HasPending() { return !pending_.empty(); }
    static void Clear();

private:
    static inline std::map<std::string, Builder> scenes_;
    static inline std::string active_;
    static inline std::string pending_;
};

}  // namespace Engine
