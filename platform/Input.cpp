/*
 * Turns raw input events into state that scripts poll and into handler calls on objects. Apply
 * converts an event's pixel to canvas units, updates the key, mouse and touch tables, then passes
 * presses, moves, releases and navigation keys to EventSystem. BeginFrame clears the one-frame
 * flags, so it has to run before the frame's events are applied. EventSystem raycasts to find the
 * object under a pointer, climbs to the nearest parent that handles the event, and remembers per
 * pointer what was pressed, entered and dragged until the release. Keyboard navigation shares the
 * selection with pointer presses and moves only among controls the player could tap.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Ads.h"
#include "platform/UI.h"

namespace Engine {

namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
std::array<bool, kKeys> held{}, down{}, up{};
std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
Vec2 mousePos, mouseDelta;
std::map<int, Touch> touches;
bool multiTouch = true;
std::optional<int> soloPointer;  // the one pointer followed while multi-touch is off

// False for a pointer event that single-pointer input ignores.
bool FollowPointer(const InputEvent& e) {
    if (multiTouch) return true;
    if (e.type == InputEvent::Type::PointerDown) {
        // While one pointer is followed, a press by another is refused; a repeated press by the
        // same pointer keeps its claim.
        if (soloPointer && *soloPointer != e.pointerId) return false;
        soloPointer = e.pointerId;
        return true;
    }
    if (e.pointerId == -1 && !soloPointer && e.type == InputEvent::Type::PointerMove) return true;  // hover
    if (!soloPointer || *soloPointer != e.pointerId) return false;
    if (e.type == InputEvent::Type::PointerUp) soloPointer.reset();
    return true;
}

size_t K(Key k) { return static_cast<size_t>(k); }

// A back key pressed while an advert was up, for this frame: it stays the advert's even once the
// advert has closed on it.
bool backTakenByAdvert = false;
}  // namespace

float EventSystem::dragThreshold = 12;

// Pixels count down from the top and canvas units count up from the bottom, so y is flipped. With
// scale 2 and a canvas 960 high, pixel (100, 100) becomes (50, 910); CanvasToPixel turns that back
// into (100, 100).
Vec2 Input::PixelToCanvas(Vec2 p) {
    float s = Screen::ScaleFactor();
    return {p.x / s, Screen::CanvasSize().y - p.y / s};
}
Vec2 Input::CanvasToPixel(Vec2 c) {
    float s = Screen::ScaleFactor();
    return {c.x * s, (Screen::CanvasSize().y - c.y) * s};
}

// Clears what lasts a single frame and keeps what is held. Run after Apply, it would wipe the new
// presses before a script could read them.
void Input::BeginFrame() {
    backTakenByAdvert = false;
    down.fill(false);
    up.fill(false);
    mouseDown.fill(false);
    mouseUp.fill(false);
    mouseDelta = {0, 0};
    for (auto it = touches.begin(); it != touches.end();) {
        // An ended touch stays through the frame of its release, so that GetTouch can report
        // Ended, and goes here on the next one.
        if (it->second.phase == Touch::Phase::Ended) it = touches.erase(it);
        else {
            // A finger that sends no move this frame reads as Stationary; Apply turns it into
            // Moved when one arrives.
            it->second.phase = Touch::Phase::Stationary;
            ++it;
        }
    }
}

void Input::SetMultiTouchEnabled(bool enabled) {
    multiTouch = enabled;
    // Forgetting the followed pointer lets the next press claim the input in single-pointer mode.
    soloPointer.reset();
}
bool Input::multiTouchEnabled() { return multiTouch; }

void Input::Apply(const InputEvent& e) {
    bool pointer = e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::PointerMove ||
                   e.type == InputEvent::Type::PointerUp;
    // An ignored pointer leaves before the tables are touched, so neither the polled state nor the
    // event system learns of it.
    if (pointer && !FollowPointer(e)) return;
    Vec2 c = PixelToCanvas(e.pixel);
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            // Repeated KeyDown events for a held key do not count as new presses.
            if (!held[K(e.key)]) down[K(e.key)] = true;
            if ((e.key == Key::Back || e.key == Key::Escape) && AdNetwork::Showing()) backTakenByAdvert = true;
            held[K(e.key)] = true;
            // Not tied to the first press, so a held arrow whose KeyDown repeats keeps moving the
            // selection.
            if (e.key == Key::Up || e.key == Key::Down || e.key == Key::Left || e.key == Key::Right)
                EventSystem::Navigate(e.key);
            if (e.key == Key::Return || e.key == Key::Space) EventSystem::Submit();
            break;
        case InputEvent::Type::KeyUp:
            held[K(e.key)] = false;
            up[K(e.key)] = true;
            break;
        case InputEvent::Type::PointerDown:
            if (e.pointerId < 0) {
                // Motion is summed, because several pointer events may arrive between two calls of
                // BeginFrame.
                mouseDelta = mouseDelta + (c - mousePos);
                mousePos = c;
                // A negative pointer id drives button 0 only; nothing here sets buttons 1 and 2.
                mouseHeld[0] = mouseDown[0] = true;
            } else touches[e.pointerId] = {e.pointerId, c, Touch::Phase::Began};
            EventSystem::PointerDown(e.pointerId, c);
            break;
        case InputEvent::Type::PointerMove:
            if (e.pointerId < 0) {
                mouseDelta = mouseDelta + (c - mousePos);
                mousePos = c;
            } else if (touches.count(e.pointerId)) {
                touches[e.pointerId].position = c;
                // Began outlasts a move in the same frame; otherwise a script waiting for Began
                // would miss a finger that lands and slides at once.
                if (touches[e.pointerId].phase != Touch::Phase::Began) touches[e.pointerId].phase = Touch::Phase::Moved;
            }
            EventSystem::PointerMove(e.pointerId, c);
            break;
        case InputEvent::Type::PointerUp:
            if (e.pointerId < 0) {
                mousePos = c;
                mouseHeld[0] = false;
                mouseUp[0] = true;
            } else if (touches.count(e.pointerId)) {
                touches[e.pointerId].position = c;
                touches[e.pointerId].phase = Touch::Phase::Ended;
            }
            EventSystem::PointerUp(e.pointerId, c);
            break;
        default: break;
    }
}

// Clears the polled tables only. Presses in progress and the selection belong to
// EventSystem::Reset.
void Input::Reset() {
    multiTouch = true;
    soloPointer.reset();
    held.fill(false);
    down.fill(false);
    up.fill(false);
    mouseHeld.fill(false);
    mouseDown.fill(false);
    mouseUp.fill(false);
    touches.clear();
}

bool Input::GetKey(Key k) { return held[K(k)]; }
bool Input::GetKeyDown(Key k) { return down[K(k)]; }
bool Input::BackPressed() {
    // Both advert checks are needed: the flag covers an advert that has already closed on this
    // key, and Showing covers one that is up at the time of asking.
    return !backTakenByAdvert && !AdNetwork::Showing() && (GetKeyDown(Key::Back) || GetKeyDown(Key::Escape));
}
bool Input::GetKeyUp(Key k) { return up[K(k)]; }

// Maps a button name to its keys in whichever table is passed (down, held or up). Unknown names
// read as not pressed.
static bool Named(const std::string& name, const std::array<bool, kKeys>& set) {
    if (name == "Submit") return set[K(Key::Return)] || set[K(Key::Space)];
    if (name == "Cancel") return set[K(Key::Escape)] || set[K(Key::Back)];
    return false;
}
bool Input::GetButtonDown(const std::string& n) { return Named(n, down); }
bool Input::GetButton(const std::string& n) { return Named(n, held); }
bool Input::GetButtonUp(const std::string& n) { return Named(n, up); }

float Input::GetAxis(const std::string& name) {
    // Opposite directions cancel: Right held with A gives 1 - 1 = 0. Right and D together still
    // give 1, because the two are joined with "or" first.
    if (name == "Horizontal")
        return static_cast<float>((held[K(Key::Right)] || held[K(Key::D)]) - (held[K(Key::Left)] || held[K(Key::A)]));
    if (name == "Vertical")
        return static_cast<float>((held[K(Key::Up)] || held[K(Key::W)]) - (held[K(Key::Down)] || held[K(Key::S)]));
    // Motion is scaled down, so 25 canvas units in a frame read as 2.5.
    if (name == "Mouse X") return mouseDelta.x * 0.1f;
    if (name == "Mouse Y") return mouseDelta.y * 0.1f;
    return 0;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && mouseHeld[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && mouseDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && mouseUp[static_cast<size_t>(b)]; }
Vec2 Input::mousePosition() { return mousePos; }
int Input::touchCount() { return static_cast<int>(touches.size()); }
Touch Input::GetTouch(int i) {
    auto it = touches.begin();
    // Touches are ordered by finger id, and the index is clamped: 5 with two touches gives the
    // second. With none it becomes 0, which is the end of the map, and a default Touch is
    // returned.
    std::advance(it, std::clamp(i, 0, std::max(0, static_cast<int>(touches.size()) - 1)));
    return it == touches.end() ? Touch{} : it->second;
}

// ---------------- event system ----------------

namespace {
// Climbs from the object towards its root and returns the first one with an active, enabled
// component of type H. This is how a press on a label reaches the button around it.
template <typename H>
GameObject* HandlerUp(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}
// Calls f on the handlers of one object. They are gathered as references first, because a handler
// may destroy components or add new ones, which would upset a walk over the live list; both the
// component and its object are checked again before each call.
template <typename H, typename F>
void Send(GameObject* go, F f) {
    if (!go) return;
    Ref<GameObject> keep(go);
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) comps.emplace_back(c.get());
    for (auto& c : comps)
        if (c && keep) f(*dynamic_cast<H*>(c.get()));
}
}  // namespace

void EventSystem::PointerDown(int id, Vec2 pos) {
    keyboardMode_ = false;
    Pointer& p = pointers_[id];
    p.data = {};
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = pos;
    p.last = pos;
    GameObject* hit = UIRenderer::Raycast(pos);
    p.data.hovered = hit;
    GameObject* press = HandlerUp<IPointerDownHandler>(hit);
    GameObject* click = HandlerUp<IPointerClickHandler>(hit);
    // An object that handles only clicks still counts as the pressed one, although the press Send
    // below finds nothing to call on it.
    if (!press) press = click;
    p.press = press;
    p.click = click;
    p.drag = HandlerUp<IDragHandler>(hit);
    p.data.pointerPress = press;
    p.data.eligibleForClick = true;
    // A press that meets no Selectable leaves the earlier selection in place.
    if (GameObject* sel = HandlerUp<Selectable>(hit)) SetSelected(sel);
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::PointerMove(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    GameObject* hit = UIRenderer::Raycast(pos);
    if (it == pointers_.end()) return;  // hover without a press needs no routing here
    Pointer& p = it->second;
    p.data.delta = pos - p.last;
    p.data.position = pos;
    p.last = pos;
    p.data.hovered = hit;
    // Enter and exit while pressed, e.g. dragging across wheel letters.
    GameObject* enter = HandlerUp<IPointerEnterHandler>(hit);
    // PointerDown records no entered object, so the first move after a press sends OnPointerEnter
    // even for the object the press landed on. The old object gets its exit before the new one
    // gets its enter.
    if (enter != p.enter.get()) {
        Send<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
        p.enter = enter;
        Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
    // Distance is measured from the press point, not from the last move. At a threshold of 12, an
    // offset of (9, 8) is about 12.04 long and starts a drag, while (8, 8), about 11.3, does not.
    // With no drag handler the press stays eligible for a click however far it goes.
    if (!p.data.dragging && p.drag && (pos - p.data.pressPosition).Length() >= dragThreshold) {
        p.data.dragging = true;
        p.data.eligibleForClick = false;
        Send<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // The move that starts a drag sends OnBeginDrag and then OnDrag straight away.
    if (p.data.dragging) Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::PointerUp(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // The entry is copied and erased before handlers run, so one that calls Reset or starts a new
    // press with this id does not disturb the rest of the release.
    Pointer p = it->second;
    pointers_.erase(it);
    p.data.delta = pos - p.last;
    p.data.position = pos;
    GameObject* hit = UIRenderer::Raycast(pos);
    p.data.hovered = hit;
    Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // A click needs the release to land on the same click object as the press. Sliding off a
    // button cancels it, and sliding back before release restores it.
    if (p.data.eligibleForClick && p.click && HandlerUp<IPointerClickHandler>(hit) == p.click.get())
        Send<IPointerClickHandler>(p.click.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging) Send<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    if (p.enter) Send<IPointerExitHandler>(p.enter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
}

GameObject* EventSystem::currentSelected() {
    // A hidden selection reads as none but is not forgotten; it counts again once the object is
    // shown.
    GameObject* s = selected_.get();
    return s && s->activeInHierarchy() ? s : nullptr;
}

void EventSystem::SetSelected(GameObject* go) { selected_ = go; }

namespace {
// Canvas sorting order, then tree order: children are drawn after their parent, later siblings
// after earlier ones.
bool DrawnAfter(const GameObject* a, const GameObject* b) {
    std::vector<const GameObject*> chainA, chainB;
    for (const GameObject* g = a; g; g = g->parent()) chainA.insert(chainA.begin(), g);
    for (const GameObject* g = b; g; g = g->parent()) chainB.insert(chainB.begin(), g);
    // Objects under different roots are ordered by their roots alone. A root without a Canvas
    // counts as order 0, and ranks lowest on a tie because it is not in the sorted list.
    if (chainA.front() != chainB.front()) {
        auto order = [](const GameObject* root) {
            auto* canvas = root->GetComponent<Canvas>();
            return canvas ? canvas->sortingOrder : 0;
        };
        if (order(chainA.front()) != order(chainB.front())) return order(chainA.front()) > order(chainB.front());
        auto roots = UIRenderer::SortedCanvases();  // stable: equal orders keep the roots' order
        auto at = [&](const GameObject* root) {
            for (size_t i = 0; i < roots.size(); ++i)
                if (roots[i]->gameObject() == root) return static_cast<int>(i);
            return -1;
        };
        return at(chainA.front()) > at(chainB.front());
    }
    size_t k = 0;
    while (k < chainA.size() && k < chainB.size() && chainA[k] == chainB[k]) ++k;
    if (k == chainB.size()) return k < chainA.size();  // a lies inside b
    if (k == chainA.size()) return false;              // b lies inside a
    // The siblings where the two chains part decide: for Root/Popup/Button and Root/Panel these
    // are Popup and Panel.
    return chainA[k]->GetSiblingIndex() > chainB[k]->GetSiblingIndex();
}

// The player can reach it: it lies on the canvas and nothing drawn over it (a popup's shade, an
// advert) takes a tap at its centre. Screens parked beside the canvas between slides stay active,
// and their controls must not take the selection. A row of a scrolling list counts while the
// list does (the list scrolls to it).
bool Reachable(GameObject* go) {
    GameObject* probe = go;
    if (auto* scroll = go->GetComponentInParent<ScrollRect>(); scroll && !scroll->gameObject()->WorldBounds().Contains(go->WorldCenter()))
        probe = scroll->gameObject();
    const Vec2 centre = probe->WorldCenter();
    if (!Rect{0, 0, Screen::CanvasSize().x, Screen::CanvasSize().y}.Contains(centre)) return false;
    GameObject* hit = UIRenderer::Raycast(centre);
    // A hit inside the probe is part of the control itself, and one drawn before it lies beneath;
    // neither blocks it.
    return !hit || hit == probe || hit->IsChildOf(probe) || !DrawnAfter(hit, probe);
}

// What keyboard navigation may move to: reachable, pressable controls; while an advert is up,
// only the advert's own (none until its close button may be pressed).
bool Navigable(Selectable* s, GameObject* advert) {
    GameObject* go = s->gameObject();
    // A control faded to 0.05 or less by its groups is as good as invisible and is passed over.
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || UIRenderer::GroupAlpha(go) <= 0.05f) return false;
    if (advert && go != advert && !go->IsChildOf(advert)) return false;
    return Reachable(go);
}
}  // namespace

void EventSystem::Navigate(Key dir) {
    keyboardMode_ = true;
    GameObject* advert = AdNetwork::Overlay();
    // Filled in canvas drawing order, so the last entry lies on the topmost canvas that has a
    // navigable control.
    std::vector<Selectable*> all;
    for (Canvas* c : UIRenderer::SortedCanvases())
        for (auto* s : c->gameObject()->GetComponentsInChildren<Selectable>())
            if (Navigable(s, advert)) all.push_back(s);
    if (all.empty()) return;
    // Only the topmost canvas that has selectables takes navigation, so popups trap focus.
    Canvas* top = all.back()->gameObject()->GetComponentInParent<Canvas>();
    std::erase_if(all, [&](Selectable* s) { return s->gameObject()->GetComponentInParent<Canvas>() != top; });
    GameObject* cur = currentSelected();
    bool curOk = cur && std::any_of(all.begin(), all.end(), [&](Selectable* s) { return s->gameObject() == cur; });
    if (!curOk) {
        // Start from the topmost-leftmost control.
        Selectable* best = all.front();
        for (auto* s : all) {
            Vec2 a = s->gameObject()->WorldCenter(), b = best->gameObject()->WorldCenter();
            // Centres within one unit of height count as one row, where the leftmost wins. This
            // first key press only selects; it does not also move.
            if (a.y > b.y + 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) best = s;
        }
        Select(best->gameObject());
        return;
    }
    Vec2 d = dir == Key::Up ? Vec2{0, 1} : dir == Key::Down ? Vec2{0, -1} : dir == Key::Left ? Vec2{-1, 0} : Vec2{1, 0};
    Vec2 from = cur->WorldCenter();
    Selectable* best = nullptr;
    float bestScore = 1e30f;
    for (auto* s : all) {
        if (s->gameObject() == cur) continue;
        Vec2 v = s->gameObject()->WorldCenter() - from;
        float along = v.x * d.x + v.y * d.y;
        if (along <= 1) continue;
        float across = std::abs(v.x * d.y - v.y * d.x);
        // The distance in the pressed direction plus the sideways offset. Going right, a control
        // at (100, 0) scores 100 and one at (40, 80) scores 120, so the one straight ahead wins
        // although the other is nearer. With no candidate the selection stays where it is.
        float score = along + across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) Select(best->gameObject());
}

void EventSystem::Select(GameObject* go) {
    SetSelected(go);
    if (auto* scroll = go->GetComponentInParent<ScrollRect>()) scroll->ScrollToShow(go);
}

void EventSystem::Submit() {
    keyboardMode_ = true;
    GameObject* cur = currentSelected();
    if (!cur) return;
    // A control left selected under an advert or a popup is not pressed through it, nor one
    // whose screen has slid away.
    if (GameObject* advert = AdNetwork::Overlay(); advert && cur != advert && !cur->IsChildOf(advert)) return;
    if (!Reachable(cur)) return;
    Send<ISubmitHandler>(cur, [](ISubmitHandler& h) { h.OnSubmit(); });
}

// Drops presses in progress without sending their release, end-of-drag or exit calls.
void EventSystem::Reset() {
    pointers_.clear();
    selected_ = nullptr;
    keyboardMode_ = false;
}

}  // namespace Engine
