#pragma once
// Score, countdown, hint multiplier and high score of one level, without the scene.
#include <string>

namespace ScrambledWordGame {

// A level's time when its content gives none that can be played.
inline constexpr float kDefaultLevelTime = 10.f;

// A time of 0 or less (or not a number) would divide the timer bar by zero or end the level at
// once: it falls back to the default. problem names what was wrong, empty when nothing was.
float PlayableTime(float time, std::string& problem);
// A stored volume outside 0..1 is brought back into it (1 when it is not a number).
float PlayableVolume(float volume, std::string& problem);

// Whole seconds on the timer text: the nearest integer, a half going to the even neighbour.
int RoundHalfToEven(float value);
// The displayed score: the smallest integer not below the counted value.
int DisplayedScore(float scoreCount);

enum class InterstitialStep { Nothing, Show, LoadAnother };
// What a solved level does with the interstitial: every third level shows a loaded one; others
// replace a loaded one with a fresh load.
InterstitialStep InterstitialOnSolve(int levelNumber, bool loaded);

class StageProgress {
public:
    StageProgress(float bonusPerLevel, float time, float storedHighScore, bool hasTimer);

    // Per-frame count-up of the displayed score; true when the display needs a refresh.
    bool CountUp(float frameTime);
    // Per-frame countdown; true exactly once, in the frame time runs out.
    bool Countdown(float frameTime);

    void StartClock() { timeRunning_ = true; }
    void StopClock() { timeRunning_ = false; }
    // The level ends by time-up or victory: no later swap can score.
    void EndLevel() { isGameOver_ = true; }
    // A swap spelt the answer. Scores it unless the level is already over; the multiplier
    // returns to 1 either way. False when nothing was scored.
    bool ScoreSolvedWord();
    // The hint button was pressed: the current word keeps this share of its points.
    void RevealHint(float hintBonusLoss) { hintMultiplier_ = hintBonusLoss; }
    // Raises the high score to the score when it is higher; true when it changed (and so must be stored).
    bool RaiseHighScore();

    float score() const { return score_; }
    float scoreCount() const { return scoreCount_; }
    float timeLeft() const { return timeLeft_; }
    float time() const { return time_; }
    float highScore() const { return highScore_; }
    float hintMultiplier() const { return hintMultiplier_; }
    bool timeRunning() const { return timeRunning_; }
    bool isGameOver() const { return isGameOver_; }
    bool hasTimer() const { return hasTimer_; }
    bool solved() const { return solved_; }
    // Fill of the timer bar: 1 when the level starts, 0 or below at time-up.
    float TimerFill() const { return timeLeft_ / time_; }
    int DisplayedSeconds() const { return RoundHalfToEven(timeLeft_); }

private:
    float bonusPerLevel_;
    float time_;
    float timeLeft_;
    float score_ = 0;
    float scoreCount_ = 0;
    float highScore_;
    float hintMultiplier_ = 1;
    bool hasTimer_;
    bool timeRunning_ = false;
    bool isGameOver_ = false;
    bool timeUpSeen_ = false;
    bool solved_ = false;
};

}  // namespace ScrambledWordGame
