#pragma once
// The level scene's controller: lays the chosen word out as scrambled tiles, swaps the tiles the
// player picks, checks the row, counts the score and the time, and ends the level. The rules
// themselves are in scrambled/core; this component routes the scene's input to them and shows
// their results.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Ads.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Coroutine.h"
#include "platform/UI.h"
#include "scrambled/core/StageProgress.h"
#include "scrambled/core/WordWithHints.h"

namespace ScrambledWordGame {

using WordList = std::shared_ptr<std::vector<WordWithHints>>;

class SWGGameController : public Engine::Component {
public:
    // ---- scene settings ----
    WordList wordsWithHints = std::make_shared<std::vector<WordWithHints>>();
    bool randomizeList = true;
    bool mixWholeSentences = false;
    float bonusPerLevel = 100;
    float time = 10;
    bool showHintAtStart = false;
    float hintBonusLoss = 0.5f;
    Engine::Ref<Engine::GameObject> startCanvas, pauseCanvas, gameOverCanvas, victoryCanvas;
    // The level menu: the scene a level's main-menu key goes back to.
    std::string mainMenuLevelName = "CS_LevelMenu";
    Engine::AudioClipPtr soundSelect, soundCorrect, soundSwap, soundTimeUp, soundGameOver, soundVictory;
    std::string soundSourceTag = "Sound";
    std::string confirmButton = "Submit";
    std::string pauseButton = "Cancel";
    Engine::Ref<Engine::Button> buttonNext;
    std::string interstitialAdUnitId = "sample-interstitial";

    // ---- events for the scene's views ----
    Engine::Event<float> OnSolved;         // the word was solved; the level's score
    Engine::Event<bool> OnLevelOver;       // a game-over or victory menu is shown; whether the word was solved

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Pause(bool showMenu);
    void Unpause();
    void Restart();
    void MainMenu();
    void SelectLetter(Engine::GameObject* source);
    void ShowHint();

    // What the script mode's `state` reports.
    nlohmann::ordered_json State() const;

    bool isPaused() const { return isPaused_; }
    bool isGameOver() const { return progress_ && progress_->isGameOver(); }
    const std::string& currentWord() const { return currentWord_; }
    const StageProgress* progress() const { return progress_ ? &*progress_ : nullptr; }
    // The visible tiles in row order.
    std::vector<Engine::GameObject*> Tiles() const;
    std::string RowText() const;

private:
    Engine::Coroutine UpdateLevel();
    Engine::Coroutine SwapLetters(Engine::Ref<Engine::GameObject> firstLetter, Engine::Vec2 firstTarget,
                                  Engine::Ref<Engine::GameObject> secondLetter, Engine::Vec2 secondTarget);
    Engine::Coroutine CheckWord();
    Engine::Coroutine GameOver(float delay);
    Engine::Coroutine Victory(float delay);
    Engine::Coroutine EndMenu(Engine::Ref<Engine::GameObject> canvas, float delay, bool needsBothScores,
                              Engine::AudioClipPtr sound);
    void EndGame();
    void UpdateScore();
    void UpdateTime(bool timeUp);
    void RequestInterstitial();
    void ShowEndScores(Engine::GameObject* canvas, bool needsBoth);
    void StoreHighScore();
    void PlayOnce(const Engine::AudioClipPtr& clip);
    static void PlayClip(Engine::GameObject* target, const std::string& clip);
    Engine::GameObject* CreateTile(const std::string& text);
    std::vector<Engine::GameObject*> GridChildren() const;
    void ApplyChildOrder(const std::vector<Engine::GameObject*>& order);
    void UpdateCursor();
    bool EndMenuHasSelection() const;

    Engine::Ref<Engine::Text> textHintObject_, scoreText_, levelText_, timerText_, timeBonusText_;
    Engine::Ref<Engine::Image> imageHintObject_, timerBar_;
    Engine::Ref<Engine::Button> buttonHint_;
    Engine::Ref<Engine::GameObject> lettersGrid_, letterDefault_, letterCurrent_, timerIcon_, cursor_, soundSource_;
    Engine::Ref<Engine::GameObject> buttonBeforePause_;
    bool eventSystem_ = false;
    std::string currentWord_;
    size_t wordFoundIndex_ = 0;
    bool wordFound_ = false;
    int lettersCount_ = 10000;
    int wordsInSentence_ = 0;
    std::optional<StageProgress> progress_;
    std::optional<WordWithHints> currentEntry_;
    bool isPaused_ = false;
    bool isSwapping_ = false;
    std::unique_ptr<Engine::InterstitialAd> interstitial_;
};

// The two ways a scene hands its word list to the controller on the same object.
class SWGWords : public Engine::Component {
public:
    std::vector<std::string> words;
    void Awake() override;

private:
    Engine::Ref<SWGGameController> gameController_;
};

class SWGWordsWithHints : public Engine::Component {
public:
    bool showHintAtStart = false;
    float hintBonusLoss = 0.5f;
    WordList wordsWithHints = std::make_shared<std::vector<WordWithHints>>();
    // A hint shown at the start costs nothing: turning it on forces the multiplier to 1.
    void SetShowHintAtStart(bool on) {
        showHintAtStart = on;
        if (on) hintBonusLoss = 1;
    }
    void Awake() override;
};

}  // namespace ScrambledWordGame
