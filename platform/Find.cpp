/*
 * Resolves a name path against live objects: the first segment is matched at any depth, depth
 * first, and the remainder goes to GameObject::Find as an exact path below that match.
 */
#include "platform/Find.h"

#include <utility>

namespace Engine {

namespace {

GameObject* Search(GameObject* node, const std::string& name, const std::string& rest, bool activeOnly = true) {
    if ((activeOnly && !node->activeSelf()) || node->destroyRequested) return nullptr;
    // A match whose remainder is missing does not end the search, since a deeper object or a later
    // sibling may carry the full path.
    if (node->name == name) {
        GameObject* found = rest.empty() ? node : node->Find(rest);
        if (found) return found;
    }
    for (auto& child : node->children())
        if (GameObject* found = Search(child.get(), name, rest, activeOnly)) return found;
    return nullptr;
}

std::pair<std::string, std::string> SplitFirst(const std::string& namePath) {
    size_t slash = namePath.find('/');
    // "A/B/C" splits into "A" and "B/C"; without a slash the whole string is the name and the rest
    // is empty.
    return {namePath.substr(0, slash), slash == std::string::npos ? std::string() : namePath.substr(slash + 1)};
}

}  // namespace

GameObject* FindBelow(const GameObject& root, const std::string& namePath) {
    auto [name, rest] = SplitFirst(namePath);
    for (auto& child : root.children())
        if (GameObject* found = Search(child.get(), name, rest, false)) return found;
    return nullptr;
}

GameObject* FindActiveByName(const std::string& namePath) {
    auto [name, rest] = SplitFirst(namePath);
    for (GameObject* root : World::Roots())
        if (GameObject* found = Search(root, name, rest)) return found;
    return nullptr;
}

}  // namespace Engine
