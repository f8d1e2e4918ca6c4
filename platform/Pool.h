#pragma once
// Object pools: copies of a template taken under a parent, returned one by one or all at once.
#include <vector>

#include "platform/Object.h"

namespace Engine {

class ObjectPool {
public:
    ObjectPool() = default;
    // Spare copies wait, inactive, under container (a new "pool" object at the root when null).
    ObjectPool(Prefab prefab, int preload, GameObject* container) : prefab_(std::move(prefab)), container_(container) {
        if (!container_) container_ = GameObject::Create(prefab_.name + "_pool");
        for (int i = 0; i < preload; ++i) {
            GameObject* go = World::Instantiate(prefab_, container_.get());
            go->SetActive(false);
            free_.emplace_back(go);
        }
    }
    GameObject* Take(GameObject* parent) {
        GameObject* go = nullptr;
        while (!free_.empty() && !go) {
            go = free_.back().get();
            free_.pop_back();
        }
        if (!go) go = World::Instantiate(prefab_, container_ ? container_.get() : nullptr);
        go->SetParent(parent);
        go->SetActive(true);
        taken_.emplace_back(go);
        return go;
    }
    void Return(GameObject* go) {
        if (!go) return;
        for (size_t i = 0; i < taken_.size(); ++i)
            if (taken_[i].get() == go) {
                taken_.erase(taken_.begin() + static_cast<long>(i));
                go->SetActive(false);
                go->SetParent(container_ ? container_.get() : nullptr);
                free_.emplace_back(go);
                return;
            }
    }
    // One pass, in the order taken (returning one by one searched the taken list each time).
    void ReturnAll() {
        auto all = std::move(taken_);
        taken_.clear();
        for (auto& r : all) {
            GameObject* go = r.get();
            if (!go) continue;
            go->SetActive(false);
            go->SetParent(container_ ? container_.get() : nullptr);
            free_.emplace_back(go);
        }
    }
    const std::vector<Ref<GameObject>>& Taken() const { return taken_; }
    GameObject* container() const { return container_.get(); }

private:
    Prefab prefab_;
    Ref<GameObject> container_;
    std::vector<Ref<GameObject>> free_;
    std::vector<Ref<GameObject>> taken_;
};

}  // namespace Engine
