#include "wordconnect/ui/StorePopups.h"

#include <vector>

#include "platform/Application.h"
#include "shell/MobileAdsManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using namespace Engine;
using Corvane::MobileAdsManager;
using Corvane::PopupData;
using Corvane::PopupManager;

namespace {
void ShowPopup(const std::string& id, PopupData data = {}) {
    if (PopupManager* pm = PopupManager::Instance()) pm->Show(id, std::move(data));
    else Log::Error("[RewardAdButton] No PopupManager in the scene to show " + id);
}

int IntAt(const PopupData& data, size_t i) {
    if (i >= data.size()) return 0;
    if (auto* v = std::any_cast<int>(&data[i])) return *v;
    return 0;
}
}  // namespace

void GrantRewardCoins(int coinsToReward) {
    GameController* gc = GameController::Instance();
    if (!gc) {
        Log::Error("[RewardAdButton] No GameController to pay the reward to.");
        return;
    }
    int from = gc->Coins;
    gc->Coins += coinsToReward;
    ShowPopup("reward_ad_granted", PopupData{coinsToReward, from, gc->Coins});
}

// ---------------- RewardAdButtonStore ----------------

void RewardAdButtonStore::Awake() {
    if (auto* b = Button()) b->onClick.AddListener([this] { OnClick(); });
    else Log::Error("[RewardAdButtonStore] The object " + gameObject()->Path() + " has no button.");
    if (testMode) gameObject()->SetActive(true);
}

namespace {
// Shows the loaded rewarded advert with the button's own callbacks; false when none is loaded.
template <typename B>
bool ShowRewardAdFor(B* button) {
    MobileAdsManager* ads = MobileAdsManager::Instance();
    if (!ads || !ads->IsRewardAdLoaded()) return false;
    Ref<B> self(button);
    ads->ShowRewardAd(
        [self] {
            if (self) self->OnRewardAdClosed();
        },
        [self](std::string rewardId, int amount) {
            if (self) self->OnRewardAdGranted(rewardId, amount);
        });
    return true;
}
}  // namespace

void RewardAdButtonStore::OnClick() {
    if (testMode) {
        OnRewardAdGranted("", 0);
        return;
    }
    if (ShowRewardAdFor(this)) return;
    ShowPopup("no_ad");
}

void RewardAdButtonStore::OnRewardAdGranted(const std::string& /*rewardId*/, int /*rewardAmount*/) {
    GrantRewardCoins(coinsToReward);
}

// ---------------- RewardAdButton ----------------

void RewardAdButton::Awake() {
    if (auto* b = Button()) b->onClick.AddListener([this] { OnClick(); });
    else Log::Error("[RewardAdButton] The object " + gameObject()->Path() + " has no button.");
    gameObject()->SetActive(false);
    if (MobileAdsManager* ads = MobileAdsManager::Instance())
        loadedListener_ = ads->OnRewardAdLoaded.AddListener([this] { OnRewardAdLoaded(); });
    if (testMode) gameObject()->SetActive(true);
}

void RewardAdButton::OnDestroy() {
    if (MobileAdsManager* ads = MobileAdsManager::Instance(); ads && loadedListener_)
        ads->OnRewardAdLoaded.RemoveListener(loadedListener_);
}

void RewardAdButton::OnClick() {
    if (testMode) {
        OnRewardAdGranted("", 0);
        return;
    }
    if (ShowRewardAdFor(this)) return;
    gameObject()->SetActive(false);
    ShowPopup("no_ad");
    Log::Error("[RewardAdButton] The reward button was clicked but there is no ad loaded to show.");
}

void RewardAdButton::OnRewardAdGranted(const std::string& /*rewardId*/, int /*rewardAmount*/) {
    GrantRewardCoins(coinsToReward);
}

void RewardAdButton::OnRewardAdClosed() { gameObject()->SetActive(false); }
void RewardAdButton::OnRewardAdLoaded() { gameObject()->SetActive(true); }

// ---------------- RewardAdGrantedPopup ----------------

void RewardAdGrantedPopup::OnShowing(const PopupData& inData) {
    coinsRewarded = IntAt(inData, 0);
    animateFromCoins = IntAt(inData, 1);
    animateToCoins = IntAt(inData, 2);
    if (coinsRewardedText) coinsRewardedText->text = "x " + std::to_string(coinsRewarded);
    if (coinMarker) coinMarker->SetActive(true);
}

void RewardAdGrantedPopup::OnClaimButtonClicked() { Hide(false); }

void RewardAdGrantedPopup::OnHiding(bool /*cancelled*/) {
    if (CoinController* coins = CoinController::Instance()) {
        GameObject* marker = coinMarker.get();
        coins->AnimateCoins(animateFromCoins, animateToCoins, std::vector<GameObject*>(5, marker));
    }
    if (coinMarker) coinMarker->SetActive(false);
}

// ---------------- SettingsPopup ----------------

void SettingsPopup::Start() {
    auto* sound = Corvane::SoundManager::Instance();
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(sound ? sound->IsMusicOn() : true, false);
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(sound ? sound->IsSoundEffectsOn() : true, false);
    if (musicToggle) musicToggle->onValueChanged.AddListener([this](bool on) { OnMusicValueChanged(on); });
    if (soundToggle) soundToggle->onValueChanged.AddListener([this](bool on) { OnSoundEffectsValueChanged(on); });
}

void SettingsPopup::OnMusicValueChanged(bool isOn) {
    if (auto* sound = Corvane::SoundManager::Instance()) sound->SetSoundTypeOnOff(Corvane::SoundType::Music, isOn);
}

void SettingsPopup::OnSoundEffectsValueChanged(bool isOn) {
    if (auto* sound = Corvane::SoundManager::Instance())
        sound->SetSoundTypeOnOff(Corvane::SoundType::SoundEffect, isOn);
}

void SettingsPopup::OnPrivacyPolicyClicked() { Application::OpenURL(privacyPolicyUrl); }

}  // namespace WordConnect
