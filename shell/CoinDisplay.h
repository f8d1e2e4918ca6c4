#pragma once
// The coin display of a top bar: a gold coin and the amount, and coins that fly into it from
// wherever they were earned while the amount counts up.
#include <memory>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Pool.h"
#include "platform/UI.h"

namespace Corvane {

class CoinDisplay : public Engine::Component {
public:
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::GameObject> animateTo;           // the coin the flying coins land on
    Engine::Ref<Engine::GameObject> animationContainer;  // the layer they fly in
    Engine::Prefab coinTemplate;                         // a gold coin when left empty
    float animationDuration = 0.6f;
    float delayBetweenCoins = 0.08f;

    void Start() override;
    void OnDestroy() override;
    // The balance the display ends on; coins still flying in are counted off until they land.
    void SetCoinsText(int coins);
    // One coin flies from each of fromRects; the amount steps from fromCoinAmount to
    // toCoinAmount as they land, with the "coins-awarded" sound.
    void AnimateCoins(int fromCoinAmount, int toCoinAmount, const std::vector<Engine::GameObject*>& fromRects);
    // Lands every flying coin at once: the display shows the balance and nothing keeps flying
    // (a popup that counted coins in has closed).
    void FinishAnimations();
    size_t FlyingCoins() const { return coinPool ? coinPool->Taken().size() : 0; }

private:
    // Where the flying coins land (canvas units and the anchored place in the layer) and the
    // size they end at; the layer's measure for placing them; a coin taken to measure it.
    struct FlightTarget {
        Engine::Vec2 center, size, anchored;
        Engine::Affine canvasToLayer;
        Engine::Vec2 anchorInLayer;
        Engine::GameObject* probe = nullptr;
        bool found = false;
        float longestDelay = 0;  // of the coins launched towards it
        int coins = 0;
    };
    // A coin on its way: the flight it belongs to, where and at what scale and size it starts
    // and ends, when it sets off after the flight began, and its share of the count-up.
    struct FlyingCoin {
        unsigned long flight;
        Engine::GameObject* coin;
        Engine::Vec2 fromPosition, toPosition, fromScale, fromSize, toSize;
        float delay;
        int amount;
    };
    // The coins of one AnimateCoins, moved by one tween.
    struct Flight {
        unsigned long number;
        unsigned long tween;
        float seconds;
    };
    void EnsurePool();
    void ShowBalance();
    FlightTarget FindTarget();
    // One coin from the icon `rect` (its centre and size given) to the target.
    void LaunchCoin(Engine::GameObject* rect, Engine::Vec2 iconCenter, Engine::Vec2 iconSize, float startDelay, int amount,
                    FlightTarget& target);
    void ReturnUnusedProbe(FlightTarget& target);
    void StartFlight(const FlightTarget& target);
    void MoveFlight(unsigned long flight, float progress);
    void CancelFlights();
    void AddLanded(int amount);
    // Counts `amount` in after `seconds`, for a coin that has nothing to fly from or to.
    Engine::Coroutine WaitThenAddLanded(int amount, float seconds);
    int balance_ = 0;
    int inFlight_ = 0;
    std::vector<FlyingCoin> flying_;  // room kept from flight to flight
    std::vector<Flight> flights_;
    unsigned long nextFlight_ = 1;
    std::vector<Engine::Vec2> startCenters_, startSizes_;  // of the icons of the flight being started
    std::unique_ptr<Engine::ObjectPool> coinPool;
};

// A gold coin drawn from circles on go: gradient body, rim and a small highlight.
void BuildCoinIcon(Engine::GameObject& go);

// The display "CoinDisplay" (with "CoinIcon" and "CoinsText") under parent, plus the top-level
// canvas "CoinFlyLayer" for flying coins; T is CoinDisplay or a type derived from it.
Engine::GameObject* BuildCoinDisplayObject(Engine::GameObject* parent);
void BindCoinDisplay(CoinDisplay* display);
template <typename T = CoinDisplay>
T* BuildCoinDisplay(Engine::GameObject* parent) {
    T* display = BuildCoinDisplayObject(parent)->AddComponent<T>();
    BindCoinDisplay(display);
    return display;
}

}  // namespace Corvane
