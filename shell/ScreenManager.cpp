/*
 * Switches between full screens and stacks popups over them. ScreenManager holds one current
 * screen and a stack of earlier ids; Show animates the old screen out and the new one in, and Back
 * replays the stack. Popup runs its own opening and closing and reports both to PopupManager,
 * whose `open_` list keeps the order of opening. The two sides meet in ScreenManager::Update,
 * where a back press goes to the topmost popup before it reaches the screens.
 */
#include "shell/ScreenManager.h"

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Tween.h"

namespace Corvane {

using namespace Engine;

void ScreenManager::Awake() {
    SetInstance();
    // Inactive children are included, so a screen need not be switched on to be found.
    for (auto* s : gameObject()->GetComponentsInChildren<UIScreen>(true)) RegisterScreen(s);
}

void ScreenManager::RegisterScreen(UIScreen* s) {
    for (auto& r : screens_)
        if (r.get() == s) return;
    screens_.emplace_back(s);
}

UIScreen* ScreenManager::Find(const std::string& id) const {
    for (auto& r : screens_)
        if (r && r->id == id) return r.get();
    return nullptr;
}

void ScreenManager::Start() {
    // Everything is hidden first, so the home screen is the only one switched on.
    for (auto& r : screens_)
        if (r) r->gameObject()->SetActive(false);
    Show(homeScreenId);
}

void ScreenManager::Animate(UIScreen* screen, bool in, bool back) {
    GameObject* go = screen->gameObject();
    auto* group = go->GetComponent<CanvasGroup>();
    if (!group) group = go->AddComponent<CanvasGroup>();
    // An exit still running would otherwise reach its OnComplete and switch off a screen that has
    // just been shown again.
    Tween::Cancel(go);
    float w = Screen::CanvasSize().x;
    // On a canvas 1080 wide, going forward brings the new screen in from x = 270 and sends the old
    // one to -270; going back mirrors both.
    float dir = back ? -1.f : 1.f;
    if (in) {
        go->SetActive(true);
        group->blocksRaycasts = true;
        Tween::AlphaOf(group, 0, 1, transitionDuration).SetEase(Ease::OutCubic);
        Tween::Move(go, {w * 0.25f * dir, 0}, {0, 0}, transitionDuration).SetEase(Ease::OutCubic);
    } else {
        group->blocksRaycasts = false;
        // The screen may be destroyed before the tween ends, so the callback holds a Ref and tests
        // it.
        Ref<GameObject> ref(go);
        Tween::AlphaOf(group, group->alpha, 0, transitionDuration * 0.8f).SetEase(Ease::OutCubic);
        Tween::Move(go, {0, 0}, {-w * 0.25f * dir, 0}, transitionDuration * 0.8f)
            .SetEase(Ease::InCubic)
            .OnComplete([ref] {
                if (ref) {
                    ref->SetActive(false);
                    ref->rect.anchoredPosition = {0, 0};
                }
            });
    }
}

void ScreenManager::Show(const std::string& id, bool back) {
    if (id == current_) return;
    UIScreen* next = Find(id);
    if (!next) {
        Log::Warning("[ScreenManager] No screen with id " + id);
        return;
    }
    std::string from = current_;
    if (UIScreen* prev = Find(current_)) {
        prev->OnHiding();
        Animate(prev, false, back);
    }
    // From home to A to B the stack is [home, A]; Back then shows A and leaves [home], because a
    // step back pushes nothing.
    if (!back && !from.empty()) backStack_.push_back(from);
    // Comes after the push so that home, as the root, leaves the stack empty.
    if (id == homeScreenId) backStack_.clear();
    current_ = id;
    OnSwitchingScreens.Invoke(from, id);
    // Switches the screen on, so OnShowing runs on an active object.
    Animate(next, true, back);
    next->OnShowing();
    OnShowingScreen.Invoke(id);
}

void ScreenManager::Back() {
    if (backStack_.empty()) {
        if (current_ != homeScreenId) Show(homeScreenId, true);
        return;
    }
    std::string prev = backStack_.back();
    backStack_.pop_back();
    Show(prev, true);
}

void ScreenManager::Update() {
    if (!Input::BackPressed()) return;
    // A popup that closes uses up the press, so one press never also leaves the screen or quits.
    if (PopupManager::Exists() && PopupManager::Instance()->CloseTopmost()) return;
    if (current_ == homeScreenId) Application::Quit();
    else Back();
}

// ---------------- popups ----------------

void Popup::Show(const PopupData& inData, Closed onClosed) {
    onClosed_ = std::move(onClosed);
    open_ = true;
    GameObject* go = gameObject();
    go->SetActive(true);
    go->SetAsLastSibling();
    auto* group = go->GetComponent<CanvasGroup>();
    if (!group) group = go->AddComponent<CanvasGroup>();
    group->blocksRaycasts = true;
    // Stops a fade-out left from Hide, whose end would switch the reopened popup off.
    Tween::Cancel(go);
    Tween::AlphaOf(group, 0, 1, 0.2f).SetEase(Ease::OutQuad).SetUnscaled();
    if (content) {
        Tween::Cancel(content);
        Tween::Scale(content, {0.6f, 0.6f}, {1, 1}, 0.35f).SetEase(Ease::OutBack).SetUnscaled();
    }
    if (PopupManager::Exists()) PopupManager::Instance()->Opened(this);
    if (mainButton) {
        GameObject* selected = EventSystem::currentSelected();
        // Showing a popup that already has the selection must not record its own button as the
        // place to return to.
        if (!selected || !selected->IsChildOf(go)) selectionBefore_ = selected;
        EventSystem::SetSelected(mainButton.get());
    }
    OnShowing(inData);
}

void Popup::Hide(bool cancelled, PopupData outData) {
    // Makes a second Hide harmless: OnHiding and the callback run once for each Show.
    if (!open_) return;
    open_ = false;
    if (PopupManager::Exists()) PopupManager::Instance()->Closed(this);
    GameObject* go = gameObject();
    // A fading popup's button must not take the next Enter.
    if (GameObject* selected = EventSystem::currentSelected(); selected && selected->IsChildOf(go))
        EventSystem::SetSelected(selectionBefore_.get());
    selectionBefore_ = nullptr;
    auto* group = go->GetComponent<CanvasGroup>();
    if (group) {
        group->blocksRaycasts = false;
        Tween::Cancel(go);
        Ref<GameObject> ref(go);
        Tween::AlphaOf(group, group->alpha, 0, 0.18f).SetUnscaled().OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
        if (content) Tween::ScaleTo(content, {0.85f, 0.85f}, 0.18f).SetEase(Ease::InQuad).SetUnscaled();
    } else go->SetActive(false);
    // Runs at once, while the popup is still active and fading for 0.18 s.
    OnHiding(cancelled);
    // The callback is moved out first, so it may show this same popup again with a new one.
    if (auto cb = std::move(onClosed_)) cb(cancelled, std::move(outData));
}

void PopupManager::Awake() {
    SetInstance();
    for (auto* p : gameObject()->GetComponentsInChildren<Popup>(true)) {
        RegisterPopup(p);
        p->gameObject()->SetActive(false);
    }
}

void PopupManager::RegisterPopup(Popup* p) {
    for (auto& r : popups_)
        if (r.get() == p) return;
    popups_.emplace_back(p);
}

// The first registered popup with the id is shown. If there is none, the result is false and
// onClosed is never called.
bool PopupManager::Show(const std::string& id, PopupData inData, Popup::Closed onClosed) {
    for (auto& r : popups_)
        if (r && r->id == id) {
            r->Show(inData, std::move(onClosed));
            return true;
        }
    Log::Warning("[PopupManager] No popup with id " + id);
    return false;
}

Popup* PopupManager::Topmost() const {
    for (size_t i = open_.size(); i-- > 0;)
        if (open_[i] && open_[i]->IsOpen()) return open_[i].get();
    return nullptr;
}

// Closes as cancelled, which lets OnHiding and the callback tell Back from a button that calls
// Hide(false).
bool PopupManager::CloseTopmost() {
    Popup* p = Topmost();
    if (!p) return false;
    p->Hide(true);
    return true;
}

// Reopening moves a popup to the top: A, B, then A again leaves [B, A]. Entries of destroyed
// popups are dropped on the way.
void PopupManager::Opened(Popup* p) {
    std::erase_if(open_, [p](const Ref<Popup>& r) { return !r || r.get() == p; });
    open_.emplace_back(p);
}

void PopupManager::Closed(Popup* p) {
    std::erase_if(open_, [p](const Ref<Popup>& r) { return !r || r.get() == p; });
}

}  // namespace Corvane
