/*
 * Insets a rectangle to the screen's safe area, in canvas units, and lets a music object outlive
 * scene changes. Start does nothing, so AdjustScreen has to be called.
 */
#include "shell/SafeArea.h"

namespace Corvane {

using namespace Engine;

// The search begins at the object itself; a null start gives null.
Canvas* SafeAreaScript::GetCanvasSafe(GameObject* t) {
    for (GameObject* g = t; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

void SafeAreaScript::AdjustScreen() {
    Rect safe = Screen::safeArea();
    float b = safe.y, t = safe.yMax();
    float h = static_cast<float>(Screen::height);
    Canvas* canvas = GetCanvasSafe(gameObject());
    // Without an enclosing canvas there is no unit to convert into; leave the rectangle as it is.
    if (!canvas) {
        Log::Warning("[SafeAreaScript] " + gameObject()->Path() + " has no canvas above it; safe area not applied.");
        return;
    }
    // Screen pixels become canvas units: 90 pixels at scale factor 1.5 are 60 units.
    float k = 1.f / canvas->scaleFactor();
    RectTransform* r = RectSafe();
    r->SetOffsetMax({r->offsetMax().x, -(b * k)});
    r->SetOffsetMin({r->offsetMin().x, (h - t) * k});
}

void DontDestroy::Awake() {
    if (World::FindGameObjectsWithTag("music").size() >= 2) World::Destroy(gameObject());
    World::DontDestroyOnLoad(gameObject());
}

}  // namespace Corvane
