/*
 * Simulates an advert network inside the game: a placement waits out a load delay, then shows an
 * overlay that counts down and reports back when closed. AdNetwork::Tick advances the loads
 * through the gAds registry, while the overlay's own Update runs its countdown. Show does nothing
 * until a load has succeeded, and gOverlay keeps adverts to one at a time across placements.
 * Closing goes from SampleAdOverlay::Close to AdBase::FinishShow, which makes the placement idle
 * again and fires the reward and closed events.
 */
#include "platform/Ads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Input.h"

namespace Engine {

namespace {
// Non-owning: the AdBase constructor adds an entry and the destructor removes it, so listed
// pointers are live ones.
std::vector<AdBase*> gAds;
Ref<GameObject> gOverlay;

GameObject* MakeOverlay(AdBase* ad, bool rewarded) {
    World::BeginBuild();
    GameObject* root = GameObject::Create("SampleAd");
    root->AddComponent<Canvas>(10000);
    World::DontDestroyOnLoad(root);
    auto* shade = root->AddComponent<Image>(Color(0.05f, 0.06f, 0.12f, 0.92f));
    shade->raycastTarget = true;  // the game beneath takes no touches while an advert shows

    GameObject* card = GameObject::Create("Card", root);
    card->rect.sizeDelta = {860, 1100};
    auto* cardImg = card->AddComponent<Image>(Color::Hex(0xFFF6E5), 60);
    cardImg->gradient = true;
    cardImg->gradientBottom = Color::Hex(0xFFD89B);
    cardImg->shadowOffset = {0, -14};

    GameObject* label = GameObject::Create("Label", card);
    label->rect.anchorMin = {0, 1};
    label->rect.anchorMax = {1, 1};
    label->rect.pivot = {0.5f, 1};
    label->rect.sizeDelta = {-80, 120};
    label->rect.anchoredPosition = {0, -60};
    label->AddComponent<Text>(rewarded ? "IKLAN CONTOH · BERHADIAH" : "IKLAN CONTOH", 56, Color::Hex(0x6B3E00));

    GameObject* art = GameObject::Create("Art", card);
    art->rect.sizeDelta = {420, 420};
    art->rect.anchoredPosition = {0, 40};
    art->AddComponent<Image>(Color::Hex(0xFF8A3D), 210)->gradientBottom = Color::Hex(0xFF4F81);
    art->GetComponent<Image>()->gradient = true;
    GameObject* artText = GameObject::Create("ArtText", art);
    artText->rect.Stretch(30, 30, 30, 30);
    artText->AddComponent<Text>("Iklan\nContoh", 80, Color::White());

    GameObject* cd = GameObject::Create("Countdown", card);
    cd->rect.anchorMin = {0, 0};
    cd->rect.anchorMax = {1, 0};
    cd->rect.pivot = {0.5f, 0};
    cd->rect.sizeDelta = {-80, 90};
    cd->rect.anchoredPosition = {0, 220};
    auto* cdText = cd->AddComponent<Text>("", 48, Color::Hex(0x6B3E00));

    GameObject* close = GameObject::Create("Close", card);
    close->rect.anchorMin = close->rect.anchorMax = {0.5f, 0};
    close->rect.sizeDelta = {420, 130};
    close->rect.anchoredPosition = {0, 110};
    auto* closeImg = close->AddComponent<Image>(Color::Hex(0x3C8DFF), 65);
    closeImg->shadowOffset = {0, -8};
    auto* btn = close->AddComponent<Button>();
    GameObject* closeText = GameObject::Create("Text", close);
    closeText->rect.Stretch();
    closeText->AddComponent<Text>("TUTUP", 54, Color::White());

    auto* ov = root->AddComponent<SampleAdOverlay>();
    ov->ad = ad;
    ov->rewarded = rewarded;
    // left runs down while seconds keeps the full length. Both are copied here, so later changes
    // to AdNetwork's durations do not touch an advert already up.
    ov->seconds = ov->left = rewarded ? AdNetwork::rewardedSeconds : AdNetwork::interstitialSeconds;
    ov->countdown = cdText;
    ov->close = btn;
    // A rewarded advert can be closed from the start; doing so early passes completed as false and
    // pays nothing.
    btn->interactable = rewarded;  // an interstitial can be closed once its countdown ends
    btn->onClick.AddListener([ov] { ov->Close(); });
    World::EndBuild();
    return root;
}
}  // namespace

AdBase::AdBase(std::string unit, bool rewarded) : unit_(std::move(unit)), rewarded_(rewarded) { gAds.push_back(this); }

// The overlay holds a weak reference to alive_, so after this its Close skips FinishShow instead
// of calling a dead placement.
AdBase::~AdBase() {
    *alive_ = false;
    std::erase(gAds, this);
}

// Calling this on a loaded advert starts over: IsLoaded turns false, and the new load may fail.
void AdBase::Load() {
    if (state_ == State::Loading || state_ == State::Showing) return;
    state_ = State::Loading;
    loadLeft_ = AdNetwork::loadDelay;
}

void AdBase::TickLoad(float dt) {
    if (state_ != State::Loading) return;
    loadLeft_ -= dt;
    if (loadLeft_ > 0) return;
    // The second test covers a random value of exactly 0, which would pass the first comparison
    // even with fillRate 0.
    if (Random::value() <= AdNetwork::fillRate && AdNetwork::fillRate > 0) {
        state_ = State::Loaded;
        OnAdLoaded.Invoke();
    } else {
        state_ = State::Idle;
        OnAdFailedToLoad.Invoke("No fill");
    }
}

bool AdBase::Show() {
    if (state_ != State::Loaded || AdNetwork::Showing()) return false;
    state_ = State::Showing;
    GameObject* o = MakeOverlay(this, rewarded_);
    // Without this link Close could not lock adAlive and would skip FinishShow, leaving the state
    // at Showing, where Load is ignored.
    o->GetComponent<SampleAdOverlay>()->adAlive = alive_;
    gOverlay = o;
    Log::Info(std::string("[Ads] Showing sample ") + (rewarded_ ? "rewarded" : "interstitial") + " advert for " + unit_);
    OnAdOpening.Invoke();
    return true;
}

void AdBase::FinishShow(bool completed) {
    // Idle is set before the events, so a handler can call Load at once. The reward comes before
    // the close.
    state_ = State::Idle;
    if (rewarded_ && completed) OnUserEarnedReward.Invoke(AdReward{"coins", AdNetwork::rewardAmount});
    OnAdClosed.Invoke();
}

void SampleAdOverlay::Update() {
    // The back key is the advert's while it is up: it closes it once it may be closed.
    if (completed && (Input::GetKeyDown(Key::Back) || Input::GetKeyDown(Key::Escape))) {
        Close();
        return;
    }
    if (completed) return;
    left -= Time::unscaledDeltaTime;
    if (left <= 0) {
        completed = true;
        left = 0;
        if (countdown) countdown->text = rewarded ? "Hadiah siap! Tutup untuk menerima." : "Iklan selesai";
        if (close) close->interactable = true;
        return;
    }
    // Rounding up means 2.1 seconds left reads 3 and 0.4 reads 1, so the text never shows 0 while
    // waiting.
    int s = static_cast<int>(std::ceil(left));
    if (countdown) countdown->text = rewarded ? Format("Hadiah dalam {0} detik", s) : Format("Tutup dalam {0} detik", s);
}

void SampleAdOverlay::Close() {
    // The button and the back key both end here; a second call finds the destroy request and does
    // not report the close twice.
    if (!gameObject() || gameObject()->destroyRequested) return;
    World::Destroy(gameObject());
    auto alive = adAlive.lock();
    if (ad && alive && *alive) ad->FinishShow(completed);
}

void AdNetwork::Tick(float dt) {
    // Load handlers may create or destroy placements, which changes gAds. The copy keeps the loop
    // valid, the lookup skips destroyed ones, and new ones wait for the next tick.
    auto copy = gAds;
    for (AdBase* a : copy)
        if (std::find(gAds.begin(), gAds.end(), a) != gAds.end()) a->TickLoad(dt);
}

bool AdNetwork::Showing() { return static_cast<bool>(gOverlay) && !gOverlay->destroyRequested; }

GameObject* AdNetwork::Overlay() { return Showing() ? gOverlay.get() : nullptr; }

void AdNetwork::Reset() {
    gOverlay = nullptr;
    fillRate = 1;
    loadDelay = 0.5f;
    interstitialSeconds = 3;
    rewardedSeconds = 5;
    rewardAmount = 1;
}

}  // namespace Engine
