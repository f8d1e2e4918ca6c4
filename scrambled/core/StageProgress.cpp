/*
 * Checks a level's time and volume settings and keeps its clock and score. A solved word raises
 * score_ at once; CountUp then lets scoreCount_ chase it frame by frame, and DisplayedScore rounds
 * that up for the screen. Countdown reports time-up but leaves isGameOver_ alone, so the caller
 * must call EndLevel to stop further scoring.
 */
#include "scrambled/core/StageProgress.h"

#include <algorithm>
#include <cmath>

namespace ScrambledWordGame {

float PlayableTime(float time, std::string& problem) {
    problem.clear();
    if (std::isfinite(time) && time > 0) return time;
    problem = "time " + std::to_string(time) + " is not a positive number of seconds";
    return kDefaultLevelTime;
}

float PlayableVolume(float volume, std::string& problem) {
    problem.clear();
    // Tested first because a NaN fails every comparison and would pass through std::clamp
    // unchanged.
    if (std::isnan(volume)) {
        problem = "volume is not a number";
        return 1;
    }
    if (volume >= 0 && volume <= 1) return volume;
    problem = "volume " + std::to_string(volume) + " is outside 0..1";
    return std::clamp(volume, 0.f, 1.f);
}

int RoundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

int DisplayedScore(float scoreCount) { return static_cast<int>(std::ceil(scoreCount)); }

InterstitialStep InterstitialOnSolve(int levelNumber, bool loaded) {
    if (!loaded) return InterstitialStep::Nothing;
    return levelNumber % 3 == 0 ? InterstitialStep::Show : InterstitialStep::LoadAnother;
}

StageProgress::StageProgress(float bonusPerLevel, float time, float storedHighScore, bool hasTimer)
    : bonusPerLevel_(bonusPerLevel), time_(time), timeLeft_(time), highScore_(storedHighScore), hasTimer_(hasTimer) {}

bool StageProgress::CountUp(float frameTime) {
    if (score_ <= scoreCount_) return false;
    // The share of the remaining gap to close, capped at 1 so a long frame can't overshoot: from 0
    // towards 100, frames of 0.02 s give 20, then 36.
    float step = std::min(frameTime * 10.f, 1.f);
    scoreCount_ += (score_ - scoreCount_) * step;
    return true;
}

bool StageProgress::Countdown(float frameTime) {
    if (timeLeft_ > 0 && timeRunning_) timeLeft_ -= frameTime;
    if (!hasTimer_ || timeUpSeen_ || timeLeft_ > 0) return false;
    timeUpSeen_ = true;
    return true;
}

bool StageProgress::ScoreSolvedWord() {
    float multiplier = hintMultiplier_;
    // Reset before the game-over check, so a hint's reduction is used up even by an answer that
    // scores nothing.
    hintMultiplier_ = 1;
    if (isGameOver_) return false;
    score_ += multiplier * bonusPerLevel_;
    solved_ = true;
    return true;
}

bool StageProgress::RaiseHighScore() {
    if (score_ <= highScore_) return false;
    highScore_ = score_;
    return true;
}

}  // namespace ScrambledWordGame
