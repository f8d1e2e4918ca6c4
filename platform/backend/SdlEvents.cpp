/*
 * Turns one SDL event at a time into at most one engine input event, with positions in drawable
 * pixels. Translate fills a single event and appends it at its very end, so each early return
 * drops the SDL event and leaves the output alone. Mouse positions are scaled from window units,
 * touch positions from fractions of the window, so the size fields must be current before events
 * are translated. The finger map is the state carried between calls: an entry lives from a
 * finger's down event to its up event.
 */
#include "platform/backend/SdlEvents.h"

#include <set>

namespace Engine {

// A key without a match gives nullopt, and Translate then drops the event. Keycodes follow the
// keyboard layout, so A, D, S and W are matched by letter and not by position.
std::optional<Key> EventTranslator::MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_s: return Key::S;
        case SDLK_w: return Key::W;
        case SDLK_F1: return Key::F1;
        default: return std::nullopt;
    }
}

// With a window 800 wide and a drawable 1600 wide, sx is 2 and x = 100 becomes 200. The max keeps
// a zero window size from dividing by zero.
Vec2 EventTranslator::MousePixel(int x, int y) const {
    float sx = static_cast<float>(pixelWidth) / static_cast<float>(std::max(1, windowWidth));
    float sy = static_cast<float>(pixelHeight) / static_cast<float>(std::max(1, windowHeight));
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void EventTranslator::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT: ev.type = InputEvent::Type::Quit; break;
        case SDL_APP_DIDENTERBACKGROUND: ev.type = InputEvent::Type::FocusLost; break;
        case SDL_APP_DIDENTERFOREGROUND: ev.type = InputEvent::Type::FocusGained; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                // Minimising can also take the focus away, so a receiver must accept FocusLost
                // twice in a row, and likewise FocusGained on restore.
                case SDL_WINDOWEVENT_MINIMIZED: ev.type = InputEvent::Type::FocusLost; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: ev.type = InputEvent::Type::FocusGained; break;
                case SDL_WINDOWEVENT_CLOSE: ev.type = InputEvent::Type::Quit; break;
                default: return;  // size changes are reported from the drawable size by the owner
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive again as finger events; their mouse echo would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            ev.pixel = MousePixel(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            ev.type = InputEvent::Type::PointerMove;
            ev.pixel = MousePixel(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                // A repeated down for a finger already in the map keeps its index.
                if (it == fingers_.end()) {
                    std::set<int> used;
                    for (auto& [k, index] : fingers_) used.insert(index);
                    // With indices 0 and 2 taken, the new finger gets 1.
                    int index = 0;
                    while (used.count(index)) ++index;
                    it = fingers_.emplace(key, index).first;
                }
                ev.type = InputEvent::Type::PointerDown;
            } else {
                if (it == fingers_.end()) return;  // went down before we were listening
                ev.type = e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove;
            }
            ev.pointerId = it->second;
            // SDL reports fingers as 0 to 1 across the window, so 0.5 on a 1080 pixel width is
            // 540.
            ev.pixel = {e.tfinger.x * static_cast<float>(pixelWidth), e.tfinger.y * static_cast<float>(pixelHeight)};
            // Erased only after the index was copied into the event; from here the next finger
            // down may reuse it.
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key gives one KeyDown, not one for each repeat.
            if (e.type == SDL_KEYDOWN && e.key.repeat) return;
            auto key = MapKey(e.key.keysym.sym);
            if (!key) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = *key;
            break;
        }
        default: return;
    }
    out.push_back(ev);
}

}  // namespace Engine
