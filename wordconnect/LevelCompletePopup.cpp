#include "wordconnect/LevelCompletePopup.h"

#include "platform/Application.h"
#include "wordconnect/GameController.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using namespace Engine;

namespace {
template <typename T>
T Get(const Corvane::PopupData& d, size_t i, T fallback = {}) {
    if (i >= d.size()) return fallback;
    if (const T* v = std::any_cast<T>(&d[i])) return *v;
    return fallback;
}
}  // namespace

void LevelCompletePopup::OnShowing(const Corvane::PopupData& inData) {
    ActiveLevel level = Get<ActiveLevel>(inData, 0);
    bool P = Get<bool>(inData, 1);
    int G = Get<int>(inData, 2), A = Get<int>(inData, 3), C = Get<int>(inData, 4), C0 = Get<int>(inData, 5),
        C1 = Get<int>(inData, 6), X = Get<int>(inData, 7), X0 = Get<int>(inData, 8), X1 = Get<int>(inData, 9);
    bool L = Get<bool>(inData, 10);
    if (!level.levelData || !level.packInfo || !level.categoryInfo) return;
    if (animationEnumerator) {
        StopCoroutine(animationEnumerator);
        animationEnumerator = 0;
    }
    if (backgroundImage && !level.packInfo->background.empty())
        backgroundImage->sprite = Assets::LoadSprite("wordconnect/" + level.packInfo->background);
    if (packNameText) packNameText->text = level.packInfo->packName;
    if (levelText) levelText->text = Format("TAHAP {0} SELESAI", level.levelData->GameLevelNumber);
    if (gamePointsText) gamePointsText->text = std::to_string(G);
    if (nextLevelButtonText)
        nextLevelButtonText->text = L ? std::string("HOME") : Format("MAIN TAHAP {0}", level.levelData->GameLevelNumber + 1);
    if (categoryCoinPrizeIcon) categoryCoinPrizeIcon->SetActive(true);
    if (extraWordsCoinMarker) extraWordsCoinMarker->SetActive(true);
    if (!P) {
        int n = level.levelData->CategoryLevelNumber;
        int m = static_cast<int>(level.categoryInfo->LevelDatas.size());
        if (categoryText) {
            categoryText->gameObject()->SetActive(true);
            categoryText->text = Format("{0} {1} / {2}", level.categoryInfo->displayName, n, m);
        }
        if (extraWordsText) {
            extraWordsText->gameObject()->SetActive(X > 0);
            if (X > 0) extraWordsText->text = Format("+ {0} PERKATAAN", X);
        }
        float start = 0.095f + (1 - 0.095f) * static_cast<float>(n - 1) / static_cast<float>(std::max(m, 1));
        float end = 0.095f + (1 - 0.095f) * static_cast<float>(n) / static_cast<float>(std::max(m, 1));
        sliderStart = start;
        sliderEnd = end;
        if (categoryProgressSlider) {
            categoryProgressSlider->gameObject()->SetActive(true);
            categoryProgressSlider->SetValue(start);
        }
        if (categoryProgressBar) categoryProgressBar->color = ToEngineColor(level.packInfo->color);
        animationEnumerator = StartCoroutine(RewardAnimation(G, A, start, end, C, C0, C1, X, X0, X1));
    } else {
        if (categoryText) categoryText->gameObject()->SetActive(false);
        if (extraWordsText) extraWordsText->gameObject()->SetActive(false);
        if (categoryProgressSlider) categoryProgressSlider->gameObject()->SetActive(false);
    }
}

Coroutine LevelCompletePopup::RewardAnimation(int G, int A, float start, float end, int C, int C0, int C1, int X, int X0,
                                              int X1) {
    constexpr int64_t T = 500;
    co_await WaitForSeconds{showAnimationDuration + 0.25f};
    auto phase = [this](int64_t endTime) {
        float t = 1.f - static_cast<float>(endTime - nowMs()) / static_cast<float>(T);
        return std::clamp(t, 0.f, 1.f);
    };
    int64_t endTime = nowMs() + T;
    while (true) {
        float t = phase(endTime);
        if (gamePointsText) gamePointsText->text = std::to_string(G + static_cast<int>(1 + static_cast<float>(A - 1) * t));
        if (t >= 1) break;
        co_await NextFrame{};
    }
    endTime = nowMs() + T;
    while (true) {
        float t = phase(endTime);
        if (categoryProgressSlider) categoryProgressSlider->SetValue(start + (end - start) * t);
        if (t >= 1) break;
        co_await NextFrame{};
    }
    if (C >= 1) {
        if (CoinController::Exists() && categoryCoinPrizeIcon)
            CoinController::Instance()->AnimateCoins(C0, C1, std::vector<GameObject*>(static_cast<size_t>(C), categoryCoinPrizeIcon.get()));
        if (categoryCoinPrizeIcon) categoryCoinPrizeIcon->SetActive(false);
    }
    co_await WaitForSeconds{0.5f};
    if (X >= 1) {
        if (CoinController::Exists() && extraWordsCoinMarker)
            CoinController::Instance()->AnimateCoins(X0, X1, std::vector<GameObject*>(static_cast<size_t>(X), extraWordsCoinMarker.get()));
        if (extraWordsCoinMarker) extraWordsCoinMarker->SetActive(false);
    }
    animationEnumerator = 0;
}

void LevelCompletePopup::Close(const std::string& action) {
    if (animationEnumerator) {
        StopCoroutine(animationEnumerator);
        animationEnumerator = 0;
    }
    if (CoinController::Exists() && GameController::Exists())
        CoinController::Instance()->SetCoinsText(GameController::Instance()->Coins);
    Hide(false, {action});
}

void LevelCompletePopup::OnPlayNextClicked() { Close(PlayNextAction); }
void LevelCompletePopup::OnBackClicked() { Close(BackAction); }

}  // namespace WordConnect
