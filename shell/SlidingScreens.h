#pragma once
// Full screens that slide in and out sideways, one current screen plus overlays on top, each
// screen handed data as it is shown. A game's screen controller owns a SlidingScreenController
// and its screens derive from SlidingScreen.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/UI.h"

namespace Corvane {

enum class SlideStyle { Linear = 0, EaseIn = 1, EaseOut = 2 };

// Whatever a screen is shown with: a flag, a category name, nothing.
using ScreenData = std::any;

class SlidingScreen : public Engine::Component {
public:
    enum class BannerPosition { Top = 0, Bottom = 1 };

    std::string id;
    // Objects outside the screen's rectangle that slide with it (their anchored x rests at 0).
    std::vector<Engine::Ref<Engine::GameObject>> worldObjects;
    bool showBannerAd = false;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    Engine::Color bannerPlacementColor = Engine::Color::Hex(0x1E2233);
    int referenceHeight = 1920;
    int bannerHeight = 150;
    Engine::Ref<Engine::GameObject> adPlacement;

    virtual void Initialize() {}
    virtual void OnShowing(const ScreenData& /*data*/) {}

    // Splits the screen into "screen_content" (every child so far) and the banner area
    // "ad_placement" above or below it, stacked at their preferred heights.
    void SetupScreenToShowBannerAds();
};

class SlidingScreenController {
public:
    float animationSpeed = 0.35f;  // seconds per slide
    std::vector<Engine::Ref<SlidingScreen>> uiScreens;
    std::string mainScreenId = "main";
    float worldWidth = 0;  // how far world objects travel; 0: the canvas width
    // Whether an overlay becomes the current screen too (it then reports as CurrentScreenId).
    bool overlayBecomesCurrent = false;
    // Whether hiding an overlay shows the screen beneath again (OnShowing with no data).
    bool refreshBeneathOverlay = true;
    // The log tag of errors, e.g. "[UIScreenController]".
    std::string logTag = "[UIScreenController]";

    // The controller's start: every screen initialised and parked off to the left, then the
    // main screen shown without a slide.
    void Start(const ScreenData& mainData = {});
    // Dropped while a slide runs. onTweenFinished runs when the slide ends; never without animate.
    void Show(const std::string& id, bool fromLeft, bool animate, bool overlay, SlideStyle style = SlideStyle::EaseOut,
              std::function<void()> onTweenFinished = {}, const ScreenData& data = {});
    void HideOverlay(const std::string& id, bool fromLeft, SlideStyle style = SlideStyle::EaseIn,
                     std::function<void()> onTweenFinished = {});
    SlidingScreen* GetScreenInfo(const std::string& id) const;  // logs and gives none for an unknown id
    SlidingScreen* currentUIScreen() const { return current_.get(); }
    std::string CurrentScreenId() const;
    bool isAnimating() const { return animating_; }

    // From id (empty when none), to id, overlay.
    Engine::Event<std::string, std::string, bool> OnSwitchingScreens;

private:
    void ShowUIScreen(SlidingScreen* screen, bool animate, bool fromLeft, SlideStyle style,
                      std::function<void()> onTweenFinished, const ScreenData& data);
    void HideUIScreen(SlidingScreen* screen, bool animate, bool fromBack, SlideStyle style,
                      std::function<void()> onTweenFinished);
    void TransitionUIScreen(SlidingScreen* screen, float fromX, float toX, float worldFromX, float worldToX,
                            bool animate, SlideStyle style, std::function<void()> onTweenFinished);
    float WorldWidth() const;

    Engine::Ref<SlidingScreen> current_;
    Engine::Ref<Engine::GameObject> animatingScreen_;
    bool animating_ = false;
};

}  // namespace Corvane
