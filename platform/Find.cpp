#include "platform/Find.h"

namespace Engine {

namespace {

GameObject* Search(GameObject* node, const std::string& name, const std::string& rest) {
    if (!node->activeSelf() || node->destroyRequested) return nullptr;
    if (node->name == name) {
        GameObject* found = rest.empty() ? node : node->Find(rest);
        if (found) return found;
    }
    for (auto& child : node->children())
        if (GameObject* found = Search(child.get(), name, rest)) return found;
    return nullptr;
}

}  // namespace

GameObject* FindActiveByName(const std::string& namePath) {
    size_t slash = namePath.find('/');
    std::string name = namePath.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : namePath.substr(slash + 1);
    for (GameObject* root : World::Roots())
        if (GameObject* found = Search(root, name, rest)) return found;
    return nullptr;
}

}  // namespace Engine
