#pragma once
// Safe-area fitting and objects that outlive scene changes.
#include "platform/UI.h"

namespace Corvane {

class SafeAreaScript : public Engine::Component {
public:
    Engine::RectTransform* RectSafe() const { return &gameObject()->rect; }
    void Start() override {}
    void AdjustScreen();
    // The canvas on the object or its nearest ancestor that has one.
    static Engine::Canvas* GetCanvasSafe(Engine::GameObject* transform);
};

// Keeps the first music object across scene loads; later copies remove themselves.
class DontDestroy : public Engine::Component {
public:
    void Awake() override;
};

class AppTrackingTransparencyExample : public Engine::Component {
public:
    void Awake() override {}
    void Start() override {}
};

}  // namespace Corvane
