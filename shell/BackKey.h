#pragma once
// The device back key for a scene that runs its own screens rather than a ScreenManager. The key
// runs the game's back action, the one its on-screen controls run: close the open overlay, go
// back a screen, or leave for the hub. The key itself adds no rules of its own.
#include <functional>

#include "platform/Object.h"

namespace Corvane {

class BackKey : public Engine::Component {
public:
    // What the key does now; the game decides, as its own back and close controls do.
    std::function<void()> onBack;
    void Update() override;

    // A BackKey on a new child of parent.
    static BackKey* Add(Engine::GameObject* parent, std::function<void()> onBack);
};

}  // namespace Corvane
