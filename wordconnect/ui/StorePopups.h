#pragma once
// Coins outside play: the rewarded-advert store buttons that pay coins through the popup of
// shell/CommonPopups.h.
#include <string>

#include "platform/UI.h"
#include "shell/CommonPopups.h"
#include "shell/ScreenManager.h"

namespace WordConnect {

// Pays coins for a watched rewarded advert; stays visible whatever the advert state.
class RewardAdButtonStore : public Engine::Component {
public:
    int coinsToReward = 50;
    bool testMode = false;
    Engine::Button* Button() const { return GetComponent<Engine::Button>(); }

    void Awake() override;
    void OnClick();
    void OnRewardAdGranted(const std::string& rewardId, int rewardAmount);
    void OnRewardAdClosed() {}
    void OnRewardAdLoaded() {}
};

// The same button for places where it shows only while a rewarded advert is ready.
class RewardAdButton : public Engine::Component {
public:
    int coinsToReward = 50;
    bool testMode = false;
    Engine::Button* Button() const { return GetComponent<Engine::Button>(); }

    void Awake() override;
    void OnDestroy() override;
    void OnClick();
    void OnRewardAdGranted(const std::string& rewardId, int rewardAmount);
    void OnRewardAdClosed();
    void OnRewardAdLoaded();

private:
    int loadedListener_ = 0;
};

// Adds the reward to the controller's coins and shows "reward_ad_granted" with [reward, from, to].
void GrantRewardCoins(int coinsToReward);

// The reward and settings popups are the shell's, shared with the other games.
using Corvane::RewardAdGrantedPopup;
using Corvane::SettingsPopup;

}  // namespace WordConnect
