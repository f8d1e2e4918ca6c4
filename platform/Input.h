#pragma once
// Input as the games read it: named buttons and axes, keys, the mouse and touches; and the event
// system that routes pointer presses, drags and releases to the object under the pointer and
// keeps the current selection for keyboard navigation.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace Engine {

enum class Key { None, Return, Escape, Space, Backspace, Tab, Up, Down, Left, Right, Back, A, D, S, W, F1, Count };

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, FocusGained, Quit, Resize };
    Type type = Type::PointerMove;
    Vec2 pixel;       // pixels from the top-left corner
    int pointerId = -1;  // -1 mouse, otherwise a finger
    Key key = Key::None;
    int width = 0, height = 0;  // Resize
};

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    int fingerId = 0;
    Vec2 position;  // canvas units, y up
    Phase phase = Phase::Began;
};

class Input {
public:
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    // "Submit", "Cancel"
    static bool GetButtonDown(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    // "Horizontal", "Vertical" (-1..1 from keys), "Mouse X", "Mouse Y" (pointer motion this frame)
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
    static bool GetMouseButton(int b);
    static bool GetMouseButtonDown(int b);
    static bool GetMouseButtonUp(int b);
    static Vec2 mousePosition();  // canvas units, y up
    static int touchCount();
    static Touch GetTouch(int i);
    // Off: one pointer at a time; while it is down every other finger (or the mouse) is ignored.
    static void SetMultiTouchEnabled(bool enabled);
    static bool multiTouchEnabled();
    // The device back key (Escape on a desktop). While an advert is up the key is the advert's:
    // screens and popups underneath never see it.
    static bool BackPressed();

    // Engine side.
    static void BeginFrame();
    static void Apply(const InputEvent& e);
    static Vec2 PixelToCanvas(Vec2 pixel);
    static Vec2 CanvasToPixel(Vec2 canvas);
    static void Reset();
};

struct PointerEventData {
    int pointerId = -1;
    Vec2 position;        // canvas units, y up
    Vec2 delta;
    Vec2 pressPosition;
    GameObject* hovered = nullptr;       // object under the pointer now
    GameObject* pointerPress = nullptr;  // object that took the press
    bool dragging = false;
    bool eligibleForClick = false;
};

class EventSystem {
public:
    static void PointerDown(int pointerId, Vec2 canvasPos);
    static void PointerMove(int pointerId, Vec2 canvasPos);
    static void PointerUp(int pointerId, Vec2 canvasPos);
    static void Navigate(Key direction);  // Up, Down, Left, Right
    static void Submit();
    static GameObject* currentSelected();
    static void SetSelected(GameObject* go);
    static bool keyboardMode() { return keyboardMode_; }
    static float dragThreshold;  // canvas units
    static void Reset();

private:
    static void Select(GameObject* go);  // and scrolls its list to it
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, click, drag, enter;
        Vec2 last;
    };
    static inline std::map<int, Pointer> pointers_;
    static inline Ref<GameObject> selected_;
    static inline bool keyboardMode_ = false;
};

}  // namespace Engine
