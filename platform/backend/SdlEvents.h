#pragma once
// SDL events as the engine's input events, in drawable pixels.
#include <SDL.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Input.h"

namespace Engine {

struct EventTranslator {
    int windowWidth = 1, windowHeight = 1;  // window size in SDL's units (points on high-DPI)
    int pixelWidth = 1, pixelHeight = 1;    // drawable size

    // Appends what e means to the engine (often nothing).
    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    static std::optional<Key> MapKey(SDL_Keycode key);

private:
    Vec2 MousePixel(int x, int y) const;
    // Fingers get the smallest free index, so ids stay small and stable while a finger is down.
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace Engine
