#include "shell/CoinDisplay.h"

#include <algorithm>

#include "platform/Tween.h"
#include "shell/SoundManager.h"

namespace Corvane {

using namespace Engine;

namespace {
// WorldCenter and Size from one walk up the tree.
Vec2 CenterAndSize(const GameObject& go, Vec2& size) {
    Affine world = go.WorldMatrices(nullptr, &size);
    return world.Apply(go.LocalRectIn(size).Center());
}

// The nearest object all of `objects` lie in (or are); null when they share none.
GameObject* CommonAncestor(const std::vector<GameObject*>& objects) {
    GameObject* common = objects.empty() ? nullptr : objects[0];
    for (size_t i = 1; common && i < objects.size(); ++i)
        while (common && objects[i] && objects[i] != common && !objects[i]->IsChildOf(common)) common = common->parent();
    return common;
}

// CenterAndSize of each object: the part of the walk they share is made once for all.
void CentersAndSizes(const std::vector<GameObject*>& objects, std::vector<Vec2>& centers, std::vector<Vec2>& sizes) {
    centers.assign(objects.size(), Vec2{});
    sizes.assign(objects.size(), Vec2{});
    GameObject* common = objects.size() > 1 ? CommonAncestor(objects) : nullptr;
    Vec2 commonSize;
    Affine commonWorld = common ? common->WorldMatrices(nullptr, &commonSize) : Affine{};
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i];
        if (!go) continue;
        Affine inCommon;
        if (!common || !go->MatrixIn(common, inCommon, &sizes[i], &commonSize)) {
            centers[i] = CenterAndSize(*go, sizes[i]);
            continue;
        }
        centers[i] = commonWorld.Apply(inCommon.Apply(go->LocalRectIn(sizes[i]).Center()));
    }
}

}  // namespace

void BuildCoinIcon(GameObject& go) {
    auto* rim = go.AddComponent<Image>(Color::Hex(0xE0A100), 10000);
    rim->raycastTarget = false;
    rim->shadowOffset = {0, -3};
    rim->shadowColor = {0.4f, 0.25f, 0, 0.3f};
    GameObject* body = GameObject::Create("Body", &go);
    body->rect.SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    body->rect.sizeDelta = {0, 0};
    auto* bodyImg = body->AddComponent<Image>(Color::Hex(0xFFE066), 10000);
    bodyImg->gradient = true;
    bodyImg->gradientBottom = Color::Hex(0xF5A623);
    bodyImg->raycastTarget = false;
    GameObject* shine = GameObject::Create("Highlight", &go);
    shine->rect.SetAnchors({0.24f, 0.56f}, {0.5f, 0.8f});
    shine->rect.sizeDelta = {0, 0};
    auto* shineImg = shine->AddComponent<Image>(Color{1, 1, 1, 0.7f}, 10000);
    shineImg->raycastTarget = false;
}

GameObject* BuildCoinDisplayObject(GameObject* parent) {
    GameObject* display = GameObject::CreateAt("CoinDisplay", parent, {0.5f, 0.5f}, {250, 84});
    auto* pill = display->AddComponent<Image>(Color{0, 0, 0, 0.28f}, 42);
    pill->raycastTarget = false;
    GameObject* icon = GameObject::CreateAt("CoinIcon", display, {0.f, 0.5f}, {76, 76}, {38, 0});
    BuildCoinIcon(*icon);
    GameObject* amount = GameObject::CreateAt("CoinsText", display, {0.5f, 0.5f}, {160, 70}, {30, 0});
    auto* text = amount->AddComponent<Text>("0", 48, Color::White());
    text->alignment = TextAnchor::MiddleCenter;

    // The layer for flying coins, above every other canvas.
    if (!World::FindAnyByPath("CoinFlyLayer")) {
        GameObject* layer = GameObject::Create("CoinFlyLayer", nullptr);
        layer->AddComponent<Canvas>(900);
        layer->rect.Stretch();
    }
    return display;
}

void BindCoinDisplay(CoinDisplay* display) {
    GameObject* go = display->gameObject();
    display->coinsText = go->Find("CoinsText")->GetComponent<Text>();
    display->animateTo = go->Find("CoinIcon");
    display->animationContainer = World::FindAnyByPath("CoinFlyLayer");
    display->animationDuration = 0.6f;
    display->delayBetweenCoins = 0.08f;
}

void CoinDisplay::Start() { EnsurePool(); }

void CoinDisplay::OnDestroy() {
    // The coins' flights end with the display they land on.
    CancelFlights();
}

void CoinDisplay::EnsurePool() {
    if (coinPool) return;
    if (!coinTemplate.build) coinTemplate = {"Coin", [](GameObject& go) {
                                                 go.rect.sizeDelta = {80, 80};
                                                 BuildCoinIcon(go);
                                             }};
    coinPool = std::make_unique<ObjectPool>(coinTemplate, 1, animationContainer ? animationContainer.get() : gameObject());
}

void CoinDisplay::SetCoinsText(int coins) {
    balance_ = coins;
    ShowBalance();
}

void CoinDisplay::ShowBalance() {
    if (coinsText) coinsText->text = std::to_string(balance_ - inFlight_);
}

void CoinDisplay::AnimateCoins(int from, int to, const std::vector<GameObject*>& fromRects) {
    EnsurePool();
    if (SoundManager::Exists()) SoundManager::Instance()->Play("coins-awarded");
    size_t n = fromRects.size();
    if (n == 0) {
        SetCoinsText(to);
        return;
    }
    // The display ends on `to`; what the coins carry is counted in as each lands. Counting by
    // shares, not absolute amounts, keeps it right when another change or count-up overlaps.
    balance_ = to;
    inFlight_ += to - from;
    // Where they land is found once for all of them: the walk up the tree is most of a coin's cost.
    FlightTarget target = FindTarget();
    CentersAndSizes(fromRects, startCenters_, startSizes_);
    int landed = from;
    for (size_t i = 0; i < n; ++i) {
        double amount = static_cast<double>(from) + static_cast<double>(to - from) * static_cast<double>(i + 1) / static_cast<double>(n);
        LaunchCoin(fromRects[i], startCenters_[i], startSizes_[i], delayBetweenCoins * static_cast<float>(i),
                   static_cast<int>(amount) - landed, target);
        landed = static_cast<int>(amount);
    }
    ReturnUnusedProbe(target);
    StartFlight(target);
    ShowBalance();
}

CoinDisplay::FlightTarget CoinDisplay::FindTarget() {
    FlightTarget target;
    if (!animateTo || !coinPool) return target;
    target.center = CenterAndSize(*animateTo, target.size);
    // Every flying coin hangs from the layer at the same anchor, so one coin's place at the
    // anchor tells where any canvas point lies in anchored units.
    GameObject* layer = animationContainer ? animationContainer.get() : gameObject();
    GameObject* probe = coinPool->Take(layer);
    probe->rect.SetAnchor({0.5f, 0.5f});
    probe->rect.pivot = {0.5f, 0.5f};
    probe->rect.anchoredPosition = {0, 0};
    Affine layerMatrix;
    Vec2 atAnchor = probe->WorldMatrices(&layerMatrix).Apply({0, 0});
    target.canvasToLayer = layerMatrix.Inverse();
    target.anchorInLayer = target.canvasToLayer.Apply(atAnchor);
    target.anchored = target.canvasToLayer.Apply(target.center) - target.anchorInLayer;
    target.probe = probe;
    target.found = true;
    return target;
}

void CoinDisplay::ReturnUnusedProbe(FlightTarget& target) {
    if (target.probe) coinPool->Return(target.probe);
    target.probe = nullptr;
}

void CoinDisplay::LaunchCoin(GameObject* rect, Vec2 iconCenter, Vec2 iconSize, float startDelay, int amount, FlightTarget& target) {
    if (!rect || !target.found) {
        StartCoroutine(WaitThenAddLanded(amount, animationDuration + startDelay));
        return;
    }
    // The coin starts where the icon is, at its size and scale, in the layer it flies in; the
    // pool hands it over as the layer's last child, above the coins still flying.
    GameObject* layer = animationContainer ? animationContainer.get() : gameObject();
    // The first coin of a flight is the one FindTarget took; the others are taken here.
    GameObject* coin = target.probe;
    target.probe = nullptr;
    if (!coin) coin = coinPool->Take(layer);
    if (coin->name != "FlyingCoin") coin->name = "FlyingCoin";
    coin->rect.SetAnchor({0.5f, 0.5f});
    coin->rect.pivot = {0.5f, 0.5f};
    coin->rect.sizeDelta = iconSize;
    coin->rect.localScale = rect->rect.localScale;
    coin->rect.anchoredPosition = target.canvasToLayer.Apply(iconCenter) - target.anchorInLayer;
    // It sets off with the others of its flight, which StartFlight starts.
    flying_.push_back({nextFlight_, coin, coin->rect.anchoredPosition, target.anchored, coin->rect.localScale, iconSize,
                       target.size, startDelay, amount});
    target.longestDelay = std::max(target.longestDelay, startDelay);
    target.coins += 1;
}

void CoinDisplay::StartFlight(const FlightTarget& target) {
    if (target.coins == 0) return;
    // One tween moves every coin of the flight, each from its own start time: a coin lands
    // when its part ends. A tween completes only while its owner lives, and a cancelled one
    // (FinishAnimations) lands nothing.
    GameObject* layer = animationContainer ? animationContainer.get() : gameObject();
    unsigned long flight = nextFlight_++;
    float total = animationDuration + target.longestDelay;
    // Its length is kept with the flight: two captures fit the callback without an allocation.
    flights_.push_back({flight, 0, total});
    Tween& tween = Tween::Value(layer, total, [this, flight](float progress) { MoveFlight(flight, progress); });
    flights_.back().tween = tween.Id();
}

void CoinDisplay::MoveFlight(unsigned long flight, float progress) {
    float total = 0;
    for (const Flight& each : flights_)
        if (each.number == flight) total = each.seconds;
    float elapsed = progress * total;
    for (size_t i = 0; i < flying_.size();) {
        FlyingCoin& coin = flying_[i];
        if (coin.flight != flight) {
            ++i;
            continue;
        }
        float part = progress >= 1 || animationDuration <= 0 ? 1.f : std::clamp((elapsed - coin.delay) / animationDuration, 0.f, 1.f);
        float eased = Evaluate(Ease::OutCubic, part);
        RectTransform& rect = coin.coin->rect;
        rect.anchoredPosition = Vec2::Lerp(coin.fromPosition, coin.toPosition, eased);
        rect.localScale = Vec2::Lerp(coin.fromScale, {1, 1}, eased);
        rect.sizeDelta = Vec2::Lerp(coin.fromSize, coin.toSize, eased);
        if (part < 1) {
            ++i;
            continue;
        }
        GameObject* landedCoin = coin.coin;
        int amount = coin.amount;
        coin = flying_.back();
        flying_.pop_back();
        coinPool->Return(landedCoin);
        AddLanded(amount);
    }
    if (progress >= 1) std::erase_if(flights_, [flight](const Flight& each) { return each.number == flight; });
}

Coroutine CoinDisplay::WaitThenAddLanded(int amount, float seconds) {
    co_await WaitForSeconds{seconds};
    AddLanded(amount);
}

void CoinDisplay::AddLanded(int amount) {
    inFlight_ -= amount;
    ShowBalance();
    if (animateTo) {
        Tween::Cancel(animateTo.get());
        Tween::Scale(animateTo.get(), {1.25f, 1.25f}, {1, 1}, 0.25f).SetEase(Ease::OutBack);
    }
}

void CoinDisplay::CancelFlights() {
    for (const Flight& flight : flights_) Tween::Cancel(flight.tween);
    flights_.clear();
    flying_.clear();
}

void CoinDisplay::FinishAnimations() {
    StopAllCoroutines();
    CancelFlights();
    if (coinPool) coinPool->ReturnAll();
    if (animateTo) {
        Tween::Cancel(animateTo.get());
        animateTo->rect.localScale = {1, 1};
    }
    inFlight_ = 0;
    ShowBalance();
}

}  // namespace Corvane
