#pragma once
// Popups every game may show: settings (music, sound effects, privacy policy), the coins paid
// for a watched rewarded advert, and "no advert ready". Each Build* makes the popup under the
// object carrying the PopupManager (built inactive; the manager registers it as it wakes).
#include <string>

#include "platform/UI.h"
#include "shell/ScreenManager.h"

namespace Corvane {

class SettingsPopup : public Popup {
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

// In-data [coins rewarded, coins before, coins after]; on closing, coins fly from the popup's
// coin into the scene's coin display, counting from the one amount to the other.
class RewardAdGrantedPopup : public Popup {
public:
    Engine::Ref<Engine::Text> coinsRewardedText;
    Engine::Ref<Engine::GameObject> coinMarker;
    int coinsRewarded = 0, animateFromCoins = 0, animateToCoins = 0;

    RewardAdGrantedPopup() : Popup("reward_ad_granted") {}
    void OnShowing(const PopupData& inData) override;
    void OnClaimButtonClicked();
    void OnHiding(bool cancelled) override;
};

// "SettingsPopup" (id "settings").
SettingsPopup* BuildSettingsPopup(Engine::GameObject* popups);
// "RewardAdGrantedPopup" (id "reward_ad_granted").
RewardAdGrantedPopup* BuildRewardAdGrantedPopup(Engine::GameObject* popups);
// "NoAdPopup" (id "no_ad").
Popup* BuildNoAdPopup(Engine::GameObject* popups);

}  // namespace Corvane
