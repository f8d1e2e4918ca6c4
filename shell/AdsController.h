#pragma once
// Adverts for any game scene over the advertising network: interstitials that a setting (or the
// game at run time) switches off, and a rewarded advert that is loaded again after every view.
// One per scene; the hub keeps its own MobileAdsManager with the player's consent.
#include <functional>
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "shell/MobileAdsManager.h"
#include "shell/SingletonComponent.h"

namespace Corvane {

class AdsController : public SingletonComponent<AdsController> {
public:
    // Unit identifiers are settings; the sample network accepts any.
    std::string interstitialAdUnitId = "sample-interstitial";
    std::string rewardedAdUnitId = "sample-rewarded";
    bool interstitialsEnabled = true;
    bool rewardedEnabled = true;
    bool reloadRewardedAfterView = true;  // off: the game calls LoadRewarded itself
    float retryDelay = 5;                 // seconds, unscaled, before loading again after a failure

    void Start() override;
    void Update() override;

    bool AreInterstitialsEnabled() const { return interstitialsEnabled; }
    // Off drops a loaded interstitial; on loads one.
    void SetInterstitialsEnabled(bool enabled);
    bool IsInterstitialLoaded() const { return interstitial_ && interstitial_->IsLoaded(); }
    // True only when an interstitial was loaded and is now shown; onClosed runs when it closes.
    bool ShowInterstitial(std::function<void()> onClosed = {});

    RewardAdState rewardedState() const { return rewardedState_; }
    bool IsRewardedLoaded() const { return rewardedState_ == RewardAdState::Loaded; }
    // Starts loading a fresh rewarded advert unless one is loading, loaded or showing.
    void LoadRewarded();
    // True only when a rewarded advert was loaded and is now shown. onRewarded runs when it was
    // watched to the end, before onClosed.
    bool ShowRewarded(std::function<void()> onClosed, std::function<void(const Engine::AdReward&)> onRewarded);
    Engine::Event<> OnRewardedLoaded;

    // An advert of this controller is on screen.
    bool IsShowing() const { return showing_; }

private:
    void LoadInterstitial();
    void StartRewardedLoad();
    std::unique_ptr<Engine::InterstitialAd> interstitial_;
    std::unique_ptr<Engine::RewardedAd> rewarded_;
    RewardAdState rewardedState_ = RewardAdState::None;
    float interstitialRetry_ = -1, rewardedRetry_ = -1;
    bool showing_ = false;
    std::function<void()> interstitialClosed_, rewardedClosed_;
    std::function<void(const Engine::AdReward&)> rewardedGranted_;
};

}  // namespace Corvane
