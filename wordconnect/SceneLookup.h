#pragma once

#include "platform/Object.h"

namespace WordConnect {

// The first live component of type T in the world, whether its object is active or not.
template <typename T>
T* FindAny() {
    for (Engine::Component* c : Engine::World::AllComponents())
        if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) return t;
    return nullptr;
}

}  // namespace WordConnect
