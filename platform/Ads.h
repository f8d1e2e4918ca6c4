#pragma once
// Stand-in for the advertising SDK: a simulated network with interstitial and rewarded adverts.
// A shown advert is a full-screen overlay labelled as a sample, with a countdown and a close
// button; a rewarded advert pays only when its countdown completes.
#include <functional>
#include <memory>
#include <string>

#include "platform/UI.h"

namespace Engine {

struct AdReward {
    std::string type = "coins";
    double amount = 0;
};

class AdNetwork {
public:
    static inline float fillRate = 1.0f;        // chance a load succeeds
    static inline float loadDelay = 0.5f;       // seconds, unscaled
    static inline float interstitialSeconds = 3.f;
    static inline float rewardedSeconds = 5.f;
    static inline double rewardAmount = 1;      // what the network reports as the reward
    static void Tick(float dt);
    static void Reset();
    static bool Showing();
    // The advert on screen, or null.
    static GameObject* Overlay();
};

class AdBase {
public:
    explicit AdBase(std::string adUnitId, bool rewarded);
    virtual ~AdBase();
    AdBase(const AdBase&) = delete;
    AdBase& operator=(const AdBase&) = delete;
    void Load();
    bool IsLoaded() const { return state_ == State::Loaded; }
    bool IsLoading() const { return state_ == State::Loading; }
    // Shows the overlay if loaded; false otherwise.
    bool Show();
    const std::string& adUnitId() const { return unit_; }

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<AdReward> OnUserEarnedReward;  // rewarded only

    // Network side.
    void TickLoad(float dt);
    void FinishShow(bool completed);

private:
    enum class State { Idle, Loading, Loaded, Showing };
    std::string unit_;
    bool rewarded_;
    State state_ = State::Idle;
    float loadLeft_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class InterstitialAd : public AdBase {
public:
    explicit InterstitialAd(std::string unit) : AdBase(std::move(unit), false) {}
};
class RewardedAd : public AdBase {
public:
    explicit RewardedAd(std::string unit) : AdBase(std::move(unit), true) {}
};

// Drives the overlay's countdown; lives on the overlay object "SampleAd".
class SampleAdOverlay : public Component {
public:
    AdBase* ad = nullptr;
    std::weak_ptr<bool> adAlive;
    bool rewarded = false;
    float seconds = 3;
    float left = 3;
    bool completed = false;
    Ref<Text> countdown;
    Ref<Button> close;
    void Update() override;
    void Close();
};

}  // namespace Engine
