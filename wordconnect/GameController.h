#pragma once
// The word-connect game controller: start-up, level start with the advert step, and the routes
// from the widgets' events through the rules core (wordconnect/core) back to the widgets, sounds
// and popups; its save section.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "shell/SaveManager.h"
#include "shell/ScreenManager.h"
#include "shell/SingletonComponent.h"
#include "platform/UI.h"
#include "wordconnect/core/ActiveLevel.h"
#include "wordconnect/core/GameCore.h"
#include "wordconnect/PackColor.h"

namespace WordConnect {

class WordBoardGrid;
class WordBoardList;
class WordBoard;
class LetterWheel;
class SelectedLetters;
class ExtraWords;

class GameController : public Corvane::SingletonComponent<GameController>, public Corvane::ISaveable {
    // The rules and the state they keep; the named fields below are the core's.
    GameCore core_;

public:
    // ---- settings ----
    Engine::Ref<WordBoardGrid> wordBoardGrid;
    Engine::Ref<WordBoardList> wordBoardList;
    Engine::Ref<LetterWheel> letterWheel;
    Engine::Ref<SelectedLetters> selectedLetters;
    Engine::Ref<ExtraWords> extraWords;
    std::string saveFileName = "save";
    std::string wordFile;  // the word file's whole text, when given instead of a path
    std::string wordFilePath;  // where it is read from at first use, when no text was given
    int coinsToStart = 500;
    int& coinsMultiplier = core_.settings.coinsMultiplier;
    int& coinCostPerHint = core_.settings.coinCostPerHint;
    int& coinCostPerTargetHint = core_.settings.coinCostPerTargetHint;
    int& coinCostPerMultiHint = core_.settings.coinCostPerMultiHint;
    int& numToShowForMultiHint = core_.settings.numToShowForMultiHint;
    int& numLevelsTillAd = core_.settings.numLevelsTillAd;
    bool debugDisableLocking = false;  // not consulted
    std::vector<PackInfo>& packInfos = core_.packInfos;
    // Shows an interstitial advert; empty asks Corvane::MobileAdsManager. Tests replace it.
    std::function<bool()> showInterstitialAd;

    // ---- state ----
    std::optional<ActiveLevel>& CurrentActiveLevel = core_.CurrentActiveLevel;
    int& NextPackIndex = core_.next.packIndex;
    int& NextCategoryIndex = core_.next.categoryIndex;
    int& NextLevelIndex = core_.next.levelIndex;
    int& GamePoints = core_.GamePoints;
    int& Coins = core_.Coins;
    int& NumLevelsTillAdShows = core_.NumLevelsTillAdShows;
    bool& PlayerSelectingHint = core_.PlayerSelectingHint;
    bool& LastLevelCompleted = core_.next.lastLevelCompleted;

    // ---- events the menus follow ----
    Engine::Event<> OnLevelStarted;
    // The next level, the locks or the points changed: labels and lists are stale.
    Engine::Event<> OnProgressChanged;
    Engine::Event<bool> OnPlayerSelectingHintChanged;

    GameCore& Core() { return core_; }
    const GameCore& Core() const { return core_; }
    std::vector<PackInfo>& PackInfos() { return packInfos; }
    int CoinCostPerHint() const { return core_.settings.coinCostPerHint; }
    int CoinCostPerTargetHint() const { return core_.settings.coinCostPerTargetHint; }
    int CoinCostPerMultiHint() const { return core_.settings.coinCostPerMultiHint; }
    bool DebugDisableLocking() const { return false; }
    // The extra words, read from the word file on first use (a level start reads them too).
    const std::unordered_set<std::string>& AllWords() {
        if (!wordFileLoaded_) LoadWordFile();
        return core_.allWords;
    }
    NextLevelPosition NextLevel() const { return core_.next; }
    // The progress table in table order.
    const std::vector<ProgressTable::Entry>& LevelSaveDatas() const { return core_.levelSaveDatas.Entries(); }

    // ---- lifecycle: Awake runs the start-up sequence ----
    void Awake() override;
    void OnDestroy() override;
    // Start-up steps 3 and 4 for widgets not yet wired (widgets handed over or found in the
    // scene). Awake runs it; a scene part built after the controller woke may run it again.
    void ConnectWidgets();
    bool IsStarted() const { return awoken_; }

    // ---- level start ----
    void StartLevel(int packIndex, int categoryIndex, int levelIndex);
    void StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, int levelIndex);
    void StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, LevelData* levelData);
    void StartLevel(const ActiveLevel& level);
    LevelData* GetLevelData(int packIndex, int categoryIndex, int levelIndex);
    LevelSaveData* GetLevelSaveData(const std::string& levelId) { return core_.GetLevelSaveData(levelId); }
    void SetNextLevelIndices() { core_.SetNextLevelIndices(); }
    bool FindInfos(const std::string& levelId, PackInfo*& packInfo, CategoryInfo*& categoryInfo, LevelData*& levelData);

    // ---- view events ----
    void OnWordSelected(const std::string& word);
    void OnSelectedLettersUpdated(const std::string& letters);
    void ShowHint();
    void ShowMultiHint();
    void TogglePlayerSelectingHint();
    void OnWordGridCellClicked(int row, int col);
    void EndPlayerSelectingHint();

    // ---- completion and moving on ----
    // Completes the level by the rules and shows the level-complete popup half a second later.
    void CompleteLevel(const ActiveLevel& level);
    void OnLevelCompletePopupClosed(bool cancelled, const Corvane::PopupData& outData);
    void PlayNextLevel(const ActiveLevel& level);
    void GiveCoins(int coins, bool applyMultiplier) { core_.GiveCoins(coins, applyMultiplier); }

    // ---- save ----
    std::string SaveId() const override { return saveFileName; }
    Json Save() override;
    void AppendSaveText(std::string& out) override;
    bool LoadSave();
    void ParseSaveData(const Json& json);
    // Reads a controller section from a checked document indexed four levels deep; progress
    // records keep their stored text until their level starts. Values it cannot take go to
    // issues, named under `where`. False when the section is not an object (nothing read).
    bool ParseSaveSection(const JsonText::Value& section, JsonText::ReadIssues& issues, const std::string& where);
    std::string SaveFilePath() const;  // the old save file

    // Building the catalogue (run by the start-up sequence) and the word file (read when the
    // first level starts).
    void CreateCategoryLevelDatas();
    void LoadWordFile();

private:
    Engine::Coroutine ShowLevelCompletePopup(LevelReward reward);
    WordBoard* BoardFor(const ActiveLevel& level) const;
    // Shows what the rules did: the board's words and letters, the coins they uncovered, the popup.
    void ApplyReveal(const ActiveLevel& level, const BoardReveal& reveal);
    void ApplyCompletion(const std::optional<LevelReward>& completion);
    void ApplyHint(const HintResult& result);
    void ShowCoins();
    void Play(const std::string& sound);
    void ShowPopup(const std::string& id);
    static void CatalogueLog(int level, const std::string& message);

    bool registeredWithSaveManager_ = false;
    bool awoken_ = false;
    bool wordFileLoaded_ = false;
    Engine::Ref<WordBoardGrid> connectedGrid_;
    Engine::Ref<WordBoardList> connectedList_;
    Engine::Ref<LetterWheel> connectedWheel_;
    std::vector<Engine::GameObject*> coinIcons_;  // of the reveal being shown, room kept
};

}  // namespace WordConnect
