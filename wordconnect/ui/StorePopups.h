#pragma once
// Coins outside play: the rewarded-advert store buttons, the popup that pays them out, and the
// settings popup with the music and sound switches.
#include <string>

#include "platform/UI.h"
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

class RewardAdGrantedPopup : public Corvane::Popup {
public:
    Engine::Ref<Engine::Text> coinsRewardedText;
    Engine::Ref<Engine::GameObject> coinMarker;
    int coinsRewarded = 0, animateFromCoins = 0, animateToCoins = 0;

    RewardAdGrantedPopup() : Popup("reward_ad_granted") {}
    void OnShowing(const Corvane::PopupData& inData) override;
    void OnClaimButtonClicked();
    void OnHiding(bool cancelled) override;
};

class SettingsPopup : public Corvane::Popup {
public:
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> soundToggle;
    std::string privacyPolicyUrl = "https://corvane.id/kebijakan-privasi";

    SettingsPopup() : Popup("settings") {}
    void Start() override;
    void OnMusicValueChanged(bool isOn);
    void OnSoundEffectsValueChanged(bool isOn);
    void OnPrivacyPolicyClicked();
};

}  // namespace WordConnect
