/*
 * Fills the level-complete popup from a LevelReward and plays the reward count-up. OnShowing
 * checks the in-data, writes the texts and, on a first completion, puts the slider at its start
 * value and starts RewardAnimation, which raises the points, then the slider, then sends off the
 * coins. A level completed before shows no category progress and runs no count-up. The handle
 * animationEnumerator links the steps: it is nonzero while the count-up runs, and both a new
 * showing and OnHiding use it to stop the coroutine.
 */
#include "wordconnect/LevelCompletePopup.h"

#include "platform/Application.h"
#include "wordconnect/PackColor.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using namespace Engine;

void LevelCompletePopup::OnShowing(const Corvane::PopupData& inData) {
    const LevelReward* reward = inData.size() == 1 ? std::any_cast<LevelReward>(&inData[0]) : nullptr;
    if (!reward || !reward->level.levelData || !reward->level.packInfo || !reward->level.categoryInfo) {
        Log::Error("[LevelCompletePopup] Shown without the rewards of a completed level.");
        return;
    }
    const ActiveLevel& level = reward->level;
    // The popup object can be shown again, so a count-up still running from the last showing is
    // stopped before it can overwrite the new texts.
    if (animationEnumerator) {
        StopCoroutine(animationEnumerator);
        animationEnumerator = 0;
    }
    if (backgroundImage && !level.packInfo->background.empty())
        backgroundImage->sprite = Assets::LoadSprite("wordconnect/" + level.packInfo->background);
    if (packNameText) packNameText->text = level.packInfo->packName;
    if (levelText) levelText->text = Format("TAHAP {0} SELESAI", level.levelData->GameLevelNumber);
    if (gamePointsText) gamePointsText->text = std::to_string(reward->gamePointsBefore);
    // The last level changes only the caption; the button still closes with PlayNextAction.
    if (nextLevelButtonText)
        nextLevelButtonText->text =
            reward->isLastLevel ? std::string("HOME") : Format("MAIN TAHAP {0}", level.levelData->GameLevelNumber + 1);
    if (categoryCoinPrizeIcon) categoryCoinPrizeIcon->SetActive(true);
    if (extraWordsCoinMarker) extraWordsCoinMarker->SetActive(true);
    if (!reward->wasCompletedBefore) {
        int n = level.levelData->CategoryLevelNumber;
        int m = static_cast<int>(level.categoryInfo->LevelDatas.size());
        if (categoryText) {
            categoryText->gameObject()->SetActive(true);
            categoryText->text = Format("{0} {1} / {2}", level.categoryInfo->displayName, n, m);
        }
        if (extraWordsText) {
            extraWordsText->gameObject()->SetActive(reward->extraWords > 0);
            if (reward->extraWords > 0) extraWordsText->text = Format("+ {0} PERKATAAN", reward->extraWords);
        }
        // The bar begins at 0.095 and the levels share the remaining 0.905. Level 3 of 10 moves it
        // from 0.095 + 0.905 * 2 / 10 = 0.276 to 0.095 + 0.905 * 3 / 10 = 0.3665. The max with 1
        // avoids dividing by zero for an empty category.
        float start = 0.095f + (1 - 0.095f) * static_cast<float>(n - 1) / static_cast<float>(std::max(m, 1));
        float end = 0.095f + (1 - 0.095f) * static_cast<float>(n) / static_cast<float>(std::max(m, 1));
        sliderStart = start;
        sliderEnd = end;
        if (categoryProgressSlider) {
            categoryProgressSlider->gameObject()->SetActive(true);
            categoryProgressSlider->SetValue(start);
        }
        if (categoryProgressBar) categoryProgressBar->color = PackColor(*level.packInfo);
        animationEnumerator = StartCoroutine(RewardAnimation(*reward, start, end));
    } else {
        if (categoryText) categoryText->gameObject()->SetActive(false);
        if (extraWordsText) extraWordsText->gameObject()->SetActive(false);
        if (categoryProgressSlider) categoryProgressSlider->gameObject()->SetActive(false);
    }
}

// The reward is taken by value because the coroutine goes on after OnShowing has returned.
Coroutine LevelCompletePopup::RewardAnimation(LevelReward reward, float start, float end) {
    const int G = reward.gamePointsBefore, A = reward.gamePointsAwarded;
    constexpr int64_t T = 500;
    co_await WaitForSeconds{showAnimationDuration + 0.25f};
    // Maps the time left to progress: with 375 of the 500 ms left it gives 0.25. The clamp holds a
    // late frame at 1.
    auto phase = [this](int64_t endTime) {
        float t = 1.f - static_cast<float>(endTime - nowMs()) / static_cast<float>(T);
        return std::clamp(t, 0.f, 1.f);
    };
    int64_t endTime = nowMs() + T;
    while (true) {
        float t = phase(endTime);
        // The count starts one point up: with G = 100 and A = 5 it runs from 101 to 105. The exit
        // test follows the write, so the final total is shown even if frames were skipped.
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
    if (reward.categoryCoins >= 1) {
        // The list repeats the same icon once per coin, so three coins pass three equal entries.
        if (CoinController::Exists() && categoryCoinPrizeIcon)
            CoinController::Instance()->AnimateCoins(
                reward.coinsBeforeCategoryAward, reward.coinsAfterCategoryAward,
                std::vector<GameObject*>(static_cast<size_t>(reward.categoryCoins), categoryCoinPrizeIcon.get()));
        if (categoryCoinPrizeIcon) categoryCoinPrizeIcon->SetActive(false);
    }
    co_await WaitForSeconds{0.5f};
    if (reward.extraWords >= 1) {
        if (CoinController::Exists() && extraWordsCoinMarker)
            CoinController::Instance()->AnimateCoins(
                reward.coinsBeforeExtraWords, reward.coinsAfterExtraWords,
                std::vector<GameObject*>(static_cast<size_t>(reward.extraWords), extraWordsCoinMarker.get()));
        if (extraWordsCoinMarker) extraWordsCoinMarker->SetActive(false);
    }
    // Marks the count-up as finished, so that OnHiding does not stop a coroutine that has already
    // ended.
    animationEnumerator = 0;
}

void LevelCompletePopup::Close(const std::string& action) {
    // The controller's closed handler brings the coin display to the balance.
    Hide(false, {action});
}

void LevelCompletePopup::OnHiding(bool /*cancelled*/) {
    // A button, the back key or any other close: the count-up ends with the popup.
    if (animationEnumerator) {
        StopCoroutine(animationEnumerator);
        animationEnumerator = 0;
    }
}

void LevelCompletePopup::OnPlayNextClicked() { Close(PlayNextAction); }
void LevelCompletePopup::OnBackClicked() { Close(BackAction); }

}  // namespace WordConnect
