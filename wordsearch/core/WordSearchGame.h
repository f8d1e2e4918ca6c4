#pragma once
// The state and rules of the word-search controller without the engine: menu choices, starting a
// puzzle (advert step, word choice, the generation request), taking the delivered board, judging
// lines, found words, the countdown and the save data. The scene's controller routes events here
// and applies what comes back to its views.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "wordsearch/core/Board.h"
#include "wordsearch/core/Log.h"
#include "wordsearch/core/Random.h"
#include "wordsearch/core/WordSearchRules.h"
#include "wordsearch/core/WordSearchSave.h"

namespace WordSearch {

struct WordSearchSettings {
    std::string randomCharacters = "abcdefghijklmnopqrstuvwxyz";
    int numLevelStartBeforeAdShown = 3;
    std::vector<ModeInfo> modeInfos;
    std::vector<DifficultyInfo> difficultyInfos;
    std::vector<CategoryInfo> categoryInfos;
    std::vector<std::string> filterWords;
};

// What the game needs of the advert service.
class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual bool InterstitialsEnabled() const = 0;
    // True when an advert is now on screen; `onClosed` runs when it goes.
    virtual bool ShowInterstitial(std::function<void()> onClosed) = 0;
};

class WordSearchGame {
public:
    WordSearchGame(WordSearchSettings settings, LogSink log);

    const WordSearchSettings& Settings() const { return settings_; }

    // Start-up, in order: the save (if any), default choices, the category word files (one text
    // per category, in order; a missing file is an empty text).
    void ApplySave(const WordSearchSaveData& save);
    void SelectDefaults();
    void LoadCategoryWords(const std::vector<std::string>& wordFileTexts);

    void SetSelectedMode(int index);
    void SetSelectedDifficulty(int index);

    struct GenerationRequest {
        int requestId = 0;
        std::uint64_t seed = 0;  // for the generator's own random source
        BoardConfig config;
    };
    // Starts a new puzzle with the selected choices; none (with its error) when a choice is missing.
    std::optional<GenerationRequest> StartCategory(int categoryIndex, IInterstitialAds* ads, Random& random);
    // A board from the generator. False when it belongs to an earlier request (dropped) or failed.
    bool OnBoardDelivered(int requestId, std::optional<Board> board, Random& random);

    // The level word the line spells (as listed), or none.
    std::optional<std::string> OnWordSelected(Position start, Position end);
    void SetWordFound(const std::string& word);

    // One frame of the countdown.
    void Tick(float deltaSeconds, bool gameScreenShown);

    WordSearchSaveData ToSaveData() const;

    // Events: the found word (spaces removed) and the state change.
    std::vector<std::function<void(const std::string&)>> OnWordFound;
    std::vector<std::function<void()>> OnBoardStateChanged;

    int SelectedModeIndex() const { return selectedMode_; }
    int SelectedDifficultyIndex() const { return selectedDifficulty_; }
    int ActiveModeIndex() const { return activeMode_; }
    int ActiveDifficultyIndex() const { return activeDifficulty_; }
    int ActiveCategoryIndex() const { return activeCategory_; }
    const ModeInfo* ActiveMode() const;
    const DifficultyInfo* ActiveDifficulty() const;
    const CategoryInfo* ActiveCategory() const;
    const std::optional<Board>& ActiveBoard() const { return activeBoard_; }
    BoardState ActiveBoardState() const { return state_; }
    int ActiveSeqIndex() const { return activeSeqIndex_; }
    const std::set<std::string>& FoundWords() const { return foundWords_; }
    float TimeLeft() const { return timeLeft_; }
    int TimeLeftInSeconds() const;
    int LevelsToStartBeforeAd() const { return levelsToStartBeforeAd_; }
    bool IsAdShowing() const { return isAdShowing_; }
    bool IsTimedMode() const { return ActiveMode() && ActiveMode()->isTimed; }
    bool IsSequentialMode() const { return ActiveMode() && ActiveMode()->isSequential; }
    const std::map<std::string, std::vector<std::string>>& AllCategoryWords() const { return allCategoryWords_; }
    int PendingRequestId() const { return pendingRequest_; }

private:
    void SetState(BoardState state);
    bool IsFound(const std::string& letters) const { return foundWords_.count(letters) > 0; }

    WordSearchSettings settings_;
    LogSink log_;
    std::map<std::string, std::vector<std::string>> allCategoryWords_;
    int selectedMode_ = -1;
    int selectedDifficulty_ = -1;
    int activeMode_ = -1;
    int activeDifficulty_ = -1;
    int activeCategory_ = -1;
    std::optional<Board> activeBoard_;
    BoardState state_ = BoardState::None;
    int activeSeqIndex_ = 0;
    std::set<std::string> foundWords_;
    float timeLeft_ = 0;
    int levelsToStartBeforeAd_ = 0;
    bool isAdShowing_ = false;
    int nextRequest_ = 1;
    int pendingRequest_ = 0;  // the request whose board is awaited; 0 when none
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // an advert closing after us finds it gone
};

}  // namespace WordSearch
