#pragma once
// A least-recently-used map. Eviction is a separate step so the owner can choose a moment when
// nothing still points at the evicted values (textures waiting in a batch, say).
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace Engine::Gfx {

template <typename V>
class Lru {
public:
    V* Find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, it->second);
        return &it->second->second;
    }
    V& Insert(const std::string& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        items_.emplace_front(key, std::move(value));
        index_[key] = items_.begin();
        return items_.front().second;
    }
    template <typename F>
    void Trim(size_t maxItems, F&& onEvict) {
        while (items_.size() > maxItems) {
            onEvict(items_.back().second);
            index_.erase(items_.back().first);
            items_.pop_back();
        }
    }
    template <typename F>
    void Clear(F&& onEvict) { Trim(0, onEvict); }
    size_t size() const { return items_.size(); }

private:
    std::list<std::pair<std::string, V>> items_;
    std::unordered_map<std::string, typename std::list<std::pair<std::string, V>>::iterator> index_;
};

}  // namespace Engine::Gfx
