#pragma once
// the "level_complete" popup that counts up the rewards (in-data: one LevelReward) and offers the next level,
// and the plain "not_enough_coins" popup.
#include <chrono>
#include <functional>

#include "shell/ScreenManager.h"
#include "wordconnect/core/GameCore.h"

namespace WordConnect {

class LevelCompletePopup : public Corvane::Popup {
public:
    static inline const std::string PlayNextAction = "play_next";
    static inline const std::string BackAction = "back";

    LevelCompletePopup() : Popup("level_complete") {}

    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Text> packNameText, levelText, categoryText, extraWordsText;
    Engine::Ref<Engine::GameObject> extraWordsCoinMarker;
    Engine::Ref<Engine::Text> nextLevelButtonText;
    Engine::Ref<Engine::Text> gamePointsText;
    Engine::Ref<Engine::Slider> categoryProgressSlider;
    Engine::Ref<Engine::Image> categoryProgressBar;
    Engine::Ref<Engine::GameObject> categoryCoinPrizeIcon;
    Engine::CoroutineId animationEnumerator = 0;
    float showAnimationDuration = 0.35f;  // the popup framework's card animation
    // The clock of the reward animation in milliseconds: the engine's unscaled clock, which is
    // the real clock in a window and advances by whole frames headless (deterministic scripts).
    std::function<int64_t()> nowMs = [] { return static_cast<int64_t>(Engine::Time::unscaledTime * 1000.0); };

    void OnShowing(const Corvane::PopupData& inData) override;
    void OnHiding(bool cancelled) override;
    void OnPlayNextClicked();
    void OnBackClicked();

    // Start and end values of the slider after the last showing.
    float sliderStart = 0, sliderEnd = 0;

private:
    Engine::Coroutine RewardAnimation(LevelReward reward, float start, float end);
    void Close(const std::string& action);
};

class NotEnoughCoinsPopup : public Corvane::Popup {
public:
    NotEnoughCoinsPopup() : Popup("not_enough_coins") {}
};

}  // namespace WordConnect
