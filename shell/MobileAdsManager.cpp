/*
 * Keeps one interstitial and one rewarded advert in supply and passes their outcome to the
 * callers' callbacks. Start loads both; advert events set a state or a wait, and Update counts the
 * waits down and loads a new advert object. The rewarded advert goes from Loading through Loaded,
 * Showing, Shown and Waiting back to Loading, and a failed load goes straight to Waiting. Consent
 * is read from the shared save in Awake and written by Save.
 */
#include "shell/MobileAdsManager.h"

#include <cmath>

#include "common/JsonText.h"

namespace Corvane {

void MobileAdsManager::Awake() {
    SetInstance();
    if (SaveManager::Exists()) {
        // Registering first makes LoadSave hand the section over; for an unregistered owner the
        // manager would also keep its copy.
        SaveManager::Instance()->Register(this);
        if (auto section = SaveManager::Instance()->LoadSave(*this)) ReadSection(*section);
    }
}

void MobileAdsManager::ReadSection(const Json& section) {
    JsonText::ReadIssues issues;
    if (!section.is_object()) {
        issues.Add("\"mobile_ads_manager\" is " + std::string(section.type_name()) + ", not an object; consent stays undecided");
    } else if (auto it = section.find("consent_status"); it != section.end()) {
        int status = JsonText::IntValue(*it, "\"mobile_ads_manager\".\"consent_status\"", &issues);
        // A stored 7 gives two report lines and ends as 0. The range line is added only if
        // IntValue reported nothing, so one bad value is not described twice.
        if (status < 0 || status > 2) {
            // Only the player can give consent: an unknown value asks again.
            if (issues.Empty()) issues.Add("\"mobile_ads_manager\".\"consent_status\" is " + std::to_string(status) + ", not 0, 1 or 2");
            issues.Add("consent is read as undecided (0)");
            status = 0;
        }
        consentStatus = status;
    } else {
        consentStatus = 0;
    }
    SaveManager::Instance()->ReportReadIssues("MobileAdsManager", issues.lines);
}

void MobileAdsManager::Start() {
    LoadInterstitial();
    LoadReward();
}

void MobileAdsManager::OnDestroy() {
    // Unregister asks this object for its section, so it must run while the object is still whole.
    if (SaveManager::Exists()) SaveManager::Instance()->Unregister(this);
}

void MobileAdsManager::LoadInterstitial() {
    interstitial_ = std::make_unique<Engine::InterstitialAd>(interstitialAdUnitId);
    interstitial_->OnAdFailedToLoad.AddListener([this](std::string) { interstitialWait_ = retryDelay; });
    interstitial_->OnAdClosed.AddListener([this] {
        // Loading right here would destroy the advert whose event is still running.
        interstitialWait_ = 0.1f;  // load the next one soon
        // Moved to a local first, so the callback may itself set a new one through
        // ShowInterstitialAd.
        if (auto cb = std::move(interstitialClosed_)) cb();
    });
    interstitial_->Load();
}

void MobileAdsManager::LoadReward() {
    rewarded_ = std::make_unique<Engine::RewardedAd>(rewardAdUnitId);
    rewardState_ = RewardAdState::Loading;
    rewarded_->OnAdLoaded.AddListener([this] {
        rewardState_ = RewardAdState::Loaded;
        OnRewardAdLoaded.Invoke();
    });
    rewarded_->OnAdFailedToLoad.AddListener([this](std::string) {
        rewardState_ = RewardAdState::Waiting;
        waitLeft_ = retryDelay;
    });
    rewarded_->OnUserEarnedReward.AddListener([this](Engine::AdReward r) {
        // Rounds to the nearest whole amount: 9.6 is granted as 10.
        if (rewardGranted_) rewardGranted_(rewardId, static_cast<int>(std::lround(r.amount)));
    });
    rewarded_->OnAdClosed.AddListener([this] {
        rewardState_ = RewardAdState::Shown;
        waitLeft_ = 0.1f;
        rewardGranted_ = nullptr;
        if (auto cb = std::move(rewardClosed_)) cb();
    });
    rewarded_->Load();
}

void MobileAdsManager::Update() {
    float dt = Engine::Time::unscaledDeltaTime;
    if (rewardState_ == RewardAdState::Shown) rewardState_ = RewardAdState::Waiting;
    // At 0.016 s a frame, the 0.1 s wait after closing runs out on the seventh Update.
    if (rewardState_ == RewardAdState::Waiting && (waitLeft_ -= dt) <= 0) LoadReward();
    // A negative wait means nothing is due, so passing below zero both triggers the load and
    // disarms the timer.
    if (interstitialWait_ >= 0 && (interstitialWait_ -= dt) < 0) LoadInterstitial();
}

// When no advert is loaded this returns false and onClosed is dropped uncalled, so the caller must
// carry on by itself.
bool MobileAdsManager::ShowInterstitialAd(std::function<void()> onClosed) {
    if (!interstitial_ || !interstitial_->IsLoaded()) return false;
    interstitialClosed_ = std::move(onClosed);
    return interstitial_->Show();
}

bool MobileAdsManager::ShowRewardAd(std::function<void()> onClosed, std::function<void(std::string, int)> onGranted) {
    if (!rewarded_ || rewardState_ != RewardAdState::Loaded) return false;
    rewardClosed_ = std::move(onClosed);
    rewardGranted_ = std::move(onGranted);
    if (!rewarded_->Show()) return false;
    rewardState_ = RewardAdState::Showing;
    return true;
}

Json MobileAdsManager::Save() {
    Json j = Json::object();
    j["consent_status"] = consentStatus;
    return j;
}

}  // namespace Corvane
