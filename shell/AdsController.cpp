/*
 * Keeps one interstitial and one rewarded advert in stock, each driven by its own listeners and
 * retry timer. A negative timer is idle, and 0 or more counts down in Update, which starts the
 * next load. Listeners set a timer instead of loading directly, because a load replaces the advert
 * object that is still raising the event. Show calls hand over callbacks that the close listener
 * later runs and clears.
 */
#include "shell/AdsController.h"

namespace Corvane {

using namespace Engine;

void AdsController::Start() {
    if (interstitialsEnabled) LoadInterstitial();
    if (rewardedEnabled) LoadRewarded();
}

void AdsController::Update() {
    float dt = Time::unscaledDeltaTime;
    // Fires once per setting: the load it starts puts the timer back to -1. A timer of 0 fires on
    // the next frame with a positive dt.
    if (interstitialRetry_ >= 0 && (interstitialRetry_ -= dt) < 0) LoadInterstitial();
    if (rewardedRetry_ >= 0 && (rewardedRetry_ -= dt) < 0) StartRewardedLoad();
}

void AdsController::LoadInterstitial() {
    interstitialRetry_ = -1;
    if (!interstitialsEnabled) return;
    interstitial_ = std::make_unique<InterstitialAd>(interstitialAdUnitId);
    interstitial_->OnAdFailedToLoad.AddListener([this](const std::string&) { interstitialRetry_ = retryDelay; });
    interstitial_->OnAdClosed.AddListener([this] {
        showing_ = false;
        interstitialRetry_ = 0;  // the next one loads on the next frame
        // Moved into a local first, so the callback can hand over a new one without replacing the
        // function being run. showing_ is already false by then.
        if (auto closed = std::move(interstitialClosed_)) closed();
    });
    interstitial_->Load();
}

void AdsController::SetInterstitialsEnabled(bool enabled) {
    if (enabled == interstitialsEnabled) return;
    interstitialsEnabled = enabled;
    if (!enabled) {
        if (!showing_) interstitial_.reset();  // a shown one closes as usual
        interstitialRetry_ = -1;
    } else if (!interstitial_) {
        LoadInterstitial();
    }
}

bool AdsController::ShowInterstitial(std::function<void()> onClosed) {
    if (!interstitialsEnabled || !IsInterstitialLoaded() || AdNetwork::Showing()) return false;
    interstitialClosed_ = std::move(onClosed);
    if (!interstitial_->Show()) {
        // No advert opened, so the callback is dropped and the caller carries on from the false
        // result.
        interstitialClosed_ = nullptr;
        return false;
    }
    showing_ = true;
    return true;
}

void AdsController::LoadRewarded() {
    // While Waiting after a failure, a call gets past this check and loads at once, cutting the
    // retry delay short.
    if (rewardedState_ == RewardAdState::Loading || rewardedState_ == RewardAdState::Loaded ||
        rewardedState_ == RewardAdState::Showing)
        return;
    // Just after a view the old advert may still be finishing its close: replace it next frame.
    if (rewardedState_ == RewardAdState::Shown) rewardedRetry_ = 0;
    else StartRewardedLoad();
}

void AdsController::StartRewardedLoad() {
    rewardedRetry_ = -1;
    rewarded_ = std::make_unique<RewardedAd>(rewardedAdUnitId);
    // Set before Load, as are the listeners, so an outcome reported from inside Load is caught and
    // not overwritten by Loading.
    rewardedState_ = RewardAdState::Loading;
    rewarded_->OnAdLoaded.AddListener([this] {
        rewardedState_ = RewardAdState::Loaded;
        OnRewardedLoaded.Invoke();
    });
    rewarded_->OnAdFailedToLoad.AddListener([this](const std::string&) {
        rewardedState_ = RewardAdState::Waiting;
        rewardedRetry_ = retryDelay;
    });
    rewarded_->OnUserEarnedReward.AddListener([this](AdReward reward) {
        if (rewardedGranted_) rewardedGranted_(reward);
    });
    rewarded_->OnAdClosed.AddListener([this] {
        showing_ = false;
        // Set before the closed callback runs, so a LoadRewarded made from it takes the next-frame
        // path and leaves this advert alive.
        rewardedState_ = RewardAdState::Shown;
        rewardedGranted_ = nullptr;
        if (reloadRewardedAfterView) rewardedRetry_ = 0;
        if (auto closed = std::move(rewardedClosed_)) closed();
    });
    rewarded_->Load();
}

bool AdsController::ShowRewarded(std::function<void()> onClosed, std::function<void(const AdReward&)> onRewarded) {
    if (!rewardedEnabled || !IsRewardedLoaded() || AdNetwork::Showing()) return false;
    rewardedClosed_ = std::move(onClosed);
    rewardedGranted_ = std::move(onRewarded);
    if (!rewarded_->Show()) {
        // Both callbacks go, and the state stays Loaded, so a later call can try to show the same
        // advert again.
        rewardedClosed_ = nullptr;
        rewardedGranted_ = nullptr;
        return false;
    }
    rewardedState_ = RewardAdState::Showing;
    showing_ = true;
    return true;
}

}  // namespace Corvane
