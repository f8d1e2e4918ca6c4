/*
 * Runs the two buttons that pay coins for watching a rewarded advert. A click shows the loaded
 * advert through ShowRewardAdFor, whose callbacks come back to the button; the grant ends in
 * GrantRewardCoins, which raises the balance and opens the popup. With no advert loaded the no_ad
 * popup appears instead. RewardAdButton also hides and shows itself as adverts close and load.
 */
#include "wordconnect/ui/StorePopups.h"

#include <vector>

#include "shell/MobileAdsManager.h"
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
}  // namespace

void GrantRewardCoins(int coinsToReward) {
    GameController* gc = GameController::Instance();
    if (!gc) {
        Log::Error("[RewardAdButton] No GameController to pay the reward to.");
        return;
    }
    // The old balance is read before it changes, because the popup gets the reward, the balance
    // before and the balance after. The last is taken from Coins and not computed as from plus
    // reward, so it matches what Held returned.
    int from = gc->Coins;
    gc->Coins = gc->Core().Held(gc->Coins, coinsToReward, "Coins");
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
    // The callbacks run later, when the button may have been destroyed. They hold a Ref and test
    // it, where a raw pointer could dangle.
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
    // Test mode pays without an advert. The empty id and zero amount do no harm, since the handler
    // ignores both and pays coinsToReward.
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
    // Hidden until an advert is reported as loaded. The test mode line must stay after this one,
    // or the button would be hidden again.
    gameObject()->SetActive(false);
    if (MobileAdsManager* ads = MobileAdsManager::Instance())
        loadedListener_ = ads->OnRewardAdLoaded.AddListener([this] { OnRewardAdLoaded(); });
    if (testMode) gameObject()->SetActive(true);
}

void RewardAdButton::OnDestroy() {
    // The listener captures this, so it has to go before the button does. The manager may already
    // be gone, and loadedListener_ is unset if there was none at Awake.
    if (MobileAdsManager* ads = MobileAdsManager::Instance(); ads && loadedListener_)
        ads->OnRewardAdLoaded.RemoveListener(loadedListener_);
}

void RewardAdButton::OnClick() {
    if (testMode) {
        OnRewardAdGranted("", 0);
        return;
    }
    if (ShowRewardAdFor(this)) return;
    // Without an advert the button withdraws until OnRewardAdLoaded shows it again.
    gameObject()->SetActive(false);
    ShowPopup("no_ad");
    Log::Error("[RewardAdButton] The reward button was clicked but there is no ad loaded to show.");
}

void RewardAdButton::OnRewardAdGranted(const std::string& /*rewardId*/, int /*rewardAmount*/) {
    GrantRewardCoins(coinsToReward);
}

// The advert has been used up, so the button goes away until the next one is loaded.
void RewardAdButton::OnRewardAdClosed() { gameObject()->SetActive(false); }
void RewardAdButton::OnRewardAdLoaded() { gameObject()->SetActive(true); }

}  // namespace WordConnect
