/*
 * Moves full screens sideways by setting or tweening their anchored x. Show and HideOverlay go
 * through ShowUIScreen and HideUIScreen, which turn a side into start and end positions, and both
 * end in TransitionUIScreen, which moves the screen and its world objects. An animated show raises
 * animating_, Show drops calls while it is up, and the end of the slide clears it. uiScreens has
 * to be filled before Start, which initialises and parks the screens listed at that moment.
 */
#include "shell/SlidingScreens.h"

#include "platform/Tween.h"

namespace Corvane {

using namespace Engine;

namespace {
Ease EaseOf(SlideStyle style) {
    switch (style) {
        case SlideStyle::EaseIn: return Ease::InCubic;
        case SlideStyle::EaseOut: return Ease::OutCubic;
        case SlideStyle::Linear: break;
    }
    return Ease::Linear;
}
}  // namespace

void SlidingScreen::SetupScreenToShowBannerAds() {
    GameObject* screen = gameObject();
    std::vector<GameObject*> children;
    // Copied before screen_content exists, so the wrapper is not moved into itself, and because
    // SetParent would change the child list while it is being walked.
    for (auto& child : screen->children()) children.push_back(child.get());
    GameObject* content = GameObject::Create("screen_content", screen);
    auto* contentSize = content->AddComponent<LayoutElement>();
    // With the defaults this is 1920 - 150 = 1770, and the banner's 150 makes up the rest.
    contentSize->preferredHeight = static_cast<float>(referenceHeight - bannerHeight);
    contentSize->flexibleHeight = 1;  // a canvas taller than the reference keeps the banner at its edge
    for (GameObject* child : children) child->SetParent(content);

    GameObject* banner = GameObject::Create("ad_placement", screen);
    banner->AddComponent<LayoutElement>()->preferredHeight = static_cast<float>(bannerHeight);
    banner->AddComponent<Image>(bannerPlacementColor)->raycastTarget = false;
    // The banner was created after the content and so stacks below it; Top moves it to the front
    // of the sibling order.
    if (bannerPosition == BannerPosition::Top) banner->SetAsFirstSibling();
    adPlacement = banner;

    auto* stack = screen->AddComponent<VerticalLayoutGroup>();
    stack->controlChildWidth = stack->forceExpandWidth = true;
}

float SlidingScreenController::WorldWidth() const { return worldWidth > 0 ? worldWidth : Screen::CanvasSize().x; }

void SlidingScreenController::Start(const ScreenData& mainData) {
    for (auto& screen : uiScreens) {
        if (!screen) continue;
        screen->Initialize();
        screen->gameObject()->SetActive(true);
        HideUIScreen(screen.get(), false, false, SlideStyle::EaseOut, {});
    }
    Show(mainScreenId, false, false, false, SlideStyle::EaseOut, {}, mainData);
}

SlidingScreen* SlidingScreenController::GetScreenInfo(const std::string& id) const {
    for (auto& screen : uiScreens)
        if (screen && screen->id == id) return screen.get();
    Log::Error(logTag + " No UIScreen exists with the id " + id);
    return nullptr;
}

std::string SlidingScreenController::CurrentScreenId() const { return current_ ? current_->id : ""; }

void SlidingScreenController::Show(const std::string& id, bool fromLeft, bool animate, bool overlay,
                                   SlideStyle style, std::function<void()> onTweenFinished, const ScreenData& data) {
    if (animating_) return;
    SlidingScreen* screen = GetScreenInfo(id);
    if (!screen) return;
    // Read before current_ changes, since the event reports the screen being left.
    std::string from = CurrentScreenId();
    ShowUIScreen(screen, animate, fromLeft, style, std::move(onTweenFinished), data);
    // Showing the current screen again slides it in afresh; hiding it too would send it away.
    if (!overlay && current_.get() != screen) HideUIScreen(current_.get(), animate, fromLeft, style, {});
    if (!overlay || overlayBecomesCurrent) current_ = screen;
    // Fires as the slide starts; onTweenFinished is what marks its end.
    OnSwitchingScreens.Invoke(from, id, overlay);
}

void SlidingScreenController::HideOverlay(const std::string& id, bool fromLeft, SlideStyle style,
                                          std::function<void()> onTweenFinished) {
    // An unknown id gives null here: nothing slides and onTweenFinished is not run, but the
    // refresh below still applies.
    HideUIScreen(GetScreenInfo(id), true, fromLeft, style, std::move(onTweenFinished));
    if (refreshBeneathOverlay && current_) current_->OnShowing(ScreenData{});
}

void SlidingScreenController::ShowUIScreen(SlidingScreen* screen, bool animate, bool fromLeft, SlideStyle style,
                                           std::function<void()> onTweenFinished, const ScreenData& data) {
    if (!screen) return;
    screen->OnShowing(data);
    // With a width of 1080 and fromLeft false, the new screen runs from 1080 to 0 while
    // HideUIScreen takes the old one from 0 to -1080, so both travel left. fromLeft true mirrors
    // both.
    float direction = fromLeft ? -1.f : 1.f;
    float width = screen->gameObject()->Size().x;
    animating_ = animate;
    if (animate) animatingScreen_ = screen->gameObject();
    // Captures this, so the controller has to outlive the slide. The busy state is cleared before
    // the caller's callback runs, so a Show made from that callback is not dropped.
    auto finish = [this, onTweenFinished = std::move(onTweenFinished)] {
        animating_ = false;
        animatingScreen_ = nullptr;
        if (onTweenFinished) onTweenFinished();
    };
    TransitionUIScreen(screen, direction * width, 0, direction * WorldWidth(), 0, animate, style, finish);
}

void SlidingScreenController::HideUIScreen(SlidingScreen* screen, bool animate, bool fromBack, SlideStyle style,
                                           std::function<void()> onTweenFinished) {
    if (!screen) return;
    float direction = fromBack ? 1.f : -1.f;
    float width = screen->gameObject()->Size().x;
    TransitionUIScreen(screen, 0, direction * width, 0, direction * WorldWidth(), animate, style,
                       std::move(onTweenFinished));
}

void SlidingScreenController::TransitionUIScreen(SlidingScreen* screen, float fromX, float toX, float worldFromX,
                                                 float worldToX, bool animate, SlideStyle style,
                                                 std::function<void()> onTweenFinished) {
    GameObject* go = screen->gameObject();
    // A slide that is cut short by a new one never finishes; it must not leave the controller busy.
    if (animatingScreen_ == go && Tween::IsTweening(go)) {
        animating_ = false;
        animatingScreen_ = nullptr;
    }
    // Comes after the IsTweening test, which needs the old tween still in place, and before the
    // new position is set, which a running tween would overwrite.
    Tween::Cancel(go);
    float y = go->rect.anchoredPosition.y;
    go->rect.anchoredPosition = {fromX, y};
    if (!animate) go->rect.anchoredPosition = {toX, y};
    else {
        auto& slide = Tween::Move(go, {fromX, y}, {toX, y}, animationSpeed).SetEase(EaseOf(style));
        // Attached to the screen's own slide alone, so it runs once however many world objects
        // move along.
        if (onTweenFinished) slide.OnComplete(std::move(onTweenFinished));
    }
    for (auto& object : screen->worldObjects) {
        if (!object) continue;
        Tween::Cancel(object.get());
        float objectY = object->rect.anchoredPosition.y;
        object->rect.anchoredPosition = {animate ? worldFromX : worldToX, objectY};
        if (animate)
            Tween::Move(object.get(), {worldFromX, objectY}, {worldToX, objectY}, animationSpeed).SetEase(EaseOf(style));
    }
}

}  // namespace Corvane
