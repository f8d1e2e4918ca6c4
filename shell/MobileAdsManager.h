#pragma once
// Interstitial and rewarded adverts with callbacks over the advertising SDK, the rewarded
// advert's state, and the player's advert consent under "mobile_ads_manager".
#include <functional>
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "shell/SaveManager.h"

namespace Corvane {

enum class RewardAdState { None, Loading, Loaded, Showing, Shown, Waiting };

class MobileAdsManager : public SingletonComponent<MobileAdsManager>, public ISaveable {
public:
    // Unit identifiers are settings; the sample network accepts any.
    std::string interstitialAdUnitId = "sample-interstitial";
    std::string rewardAdUnitId = "sample-rewarded";
    std::string rewardId = "coins";
    float retryDelay = 5;  // seconds before loading again after a failure or a shown advert

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool ShowInterstitialAd(std::function<void()> onClosed = {});
    bool ShowRewardAd(std::function<void()> onClosed, std::function<void(std::string, int)> onGranted);
    RewardAdState rewardAdState() const { return rewardState_; }
    bool IsRewardAdLoaded() const { return rewardState_ == RewardAdState::Loaded; }
    Engine::Event<> OnRewardAdLoaded;

    int consentStatus = 0;  // 0 undecided, 1 personalised, 2 non-personalised
    std::string SaveId() const override { return "mobile_ads_manager"; }
    Json Save() override;

private:
    void ReadSection(const Json& section);
    void LoadInterstitial();
    void LoadReward();
    std::unique_ptr<Engine::InterstitialAd> interstitial_;
    std::unique_ptr<Engine::RewardedAd> rewarded_;
    RewardAdState rewardState_ = RewardAdState::None;
    float waitLeft_ = 0;
    float interstitialWait_ = -1;
    std::function<void()> interstitialClosed_, rewardClosed_;
    std::function<void(std::string, int)> rewardGranted_;
};

}  // namespace Corvane
