/*
 * Runs one puzzle at a time, from the menu choices to a completed board or a spent clock. Start-up
 * restores a save, fills gaps in the choices and loads the words; StartCategory then copies the
 * selected choices into the active ones and returns a numbered request. The board comes back
 * through OnBoardDelivered, and only from then on do OnWordSelected and Tick have an effect. State
 * changes during play pass through SetState, which tells the handlers at once, so the other fields
 * are made ready before it is called.
 */
#include "wordsearch/core/WordSearchGame.h"

#include <algorithm>
#include <cmath>

namespace WordSearch {

namespace {
// Null for any index outside the list, including the -1 that marks a choice not made. The pointer
// goes straight into the vector, so it lasts only while that vector is unchanged.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace

WordSearchGame::WordSearchGame(WordSearchSettings settings, LogSink log)
    : settings_(std::move(settings)), log_(std::move(log)) {}

const ModeInfo* WordSearchGame::ActiveMode() const { return At(settings_.modeInfos, activeMode_); }
const DifficultyInfo* WordSearchGame::ActiveDifficulty() const { return At(settings_.difficultyInfos, activeDifficulty_); }
const CategoryInfo* WordSearchGame::ActiveCategory() const { return At(settings_.categoryInfos, activeCategory_); }

// Rounds up, so 0.2 seconds left still shows as 1 and the display reaches 0 only when the time is
// gone.
int WordSearchGame::TimeLeftInSeconds() const { return static_cast<int>(std::ceil(timeLeft_)); }

void WordSearchGame::ApplySave(const WordSearchSaveData& save) {
    // A save may name an entry the present settings no longer have; such an index becomes -1
    // instead of pointing past the list.
    auto pick = [](int index, std::size_t count) { return index >= 0 && index < static_cast<int>(count) ? index : -1; };
    selectedMode_ = pick(save.SelectedModeIndex, settings_.modeInfos.size());
    selectedDifficulty_ = pick(save.SelectedDifficultyIndex, settings_.difficultyInfos.size());
    activeMode_ = pick(save.ActiveModeIndex, settings_.modeInfos.size());
    activeDifficulty_ = pick(save.ActiveDifficultyIndex, settings_.difficultyInfos.size());
    activeCategory_ = pick(save.ActiveCategoryIndex, settings_.categoryInfos.size());
    // A puzzle needs all three active choices. The selected ones above are restored even when this
    // gives up on the rest.
    if (activeMode_ < 0 || activeDifficulty_ < 0 || activeCategory_ < 0) return;
    levelsToStartBeforeAd_ = save.LevelsToStartBeforeAd;
    if (auto problem = save.PuzzleProblem(); !problem.empty()) {
        Emit(log_, LogLevel::Error, "[WordSearchController] The saved puzzle is dropped: " + problem + ".");
        return;
    }
    activeBoard_ = save.ActiveBoard;
    // A puzzle that was still generating has no board to come back to.
    state_ = save.ActiveBoardState == BoardState::Generating || !activeBoard_ ? BoardState::None : save.ActiveBoardState;
    activeSeqIndex_ = save.ActiveSeqIndex;
    timeLeft_ = save.TimeLeft;
    foundWords_ = {save.FoundWords.begin(), save.FoundWords.end()};
}

// Fills only choices still at -1. It must follow ApplySave, which overwrites both selected indices
// and could put -1 back.
void WordSearchGame::SelectDefaults() {
    if (selectedMode_ < 0) {
        if (settings_.modeInfos.empty())
            Emit(log_, LogLevel::Error, "[WordSearchController] There are no Mode Infos set in the inspector.");
        else selectedMode_ = 0;
    }
    if (selectedDifficulty_ < 0) {
        if (settings_.difficultyInfos.empty())
            Emit(log_, LogLevel::Error, "[WordSearchController] There are no Difficulty Infos set in the inspector.");
        else selectedDifficulty_ = 0;
    }
}

void WordSearchGame::LoadCategoryWords(const std::vector<std::string>& wordFileTexts) {
    int longest = 0;
    // The words are cleaned once for all difficulties, so the widest limit applies here: limits of
    // 6, 8 and 10 keep words of up to 10 letters. ChooseWords applies the limit of the difficulty
    // being played.
    for (const auto& difficulty : settings_.difficultyInfos) longest = std::max(longest, difficulty.maxWordLength);
    for (std::size_t i = 0; i < settings_.categoryInfos.size(); ++i) {
        const auto& category = settings_.categoryInfos[i];
        const std::string text = i < wordFileTexts.size() ? wordFileTexts[i] : std::string();
        // The category name is the key, so names must differ: a second category with the same name
        // replaces the first one's words.
        allCategoryWords_[category.categoryName] =
            CleanCategoryWords(category.categoryName, text, longest, settings_.filterWords, log_);
    }
}

// An index outside the list leaves the old choice standing. The running puzzle is untouched, as it
// plays by the active mode.
void WordSearchGame::SetSelectedMode(int index) {
    if (At(settings_.modeInfos, index)) selectedMode_ = index;
}

void WordSearchGame::SetSelectedDifficulty(int index) {
    if (At(settings_.difficultyInfos, index)) selectedDifficulty_ = index;
}

// All three checks come before the first change, so a refused start leaves the current puzzle and
// the advert counter as they were.
std::optional<WordSearchGame::GenerationRequest> WordSearchGame::StartCategory(int categoryIndex,
                                                                                IInterstitialAds* ads,
                                                                                Random& random) {
    const CategoryInfo* category = At(settings_.categoryInfos, categoryIndex);
    if (!category) {
        Emit(log_, LogLevel::Error,
             "[WordSearchController] Cannot start a category because there is no category " +
                 std::to_string(categoryIndex) + ".");
        return std::nullopt;
    }
    if (!At(settings_.difficultyInfos, selectedDifficulty_)) {
        Emit(log_, LogLevel::Error,
             "[WordSearchController] Cannot start a category because there is no selected difficult.");
        return std::nullopt;
    }
    if (!At(settings_.modeInfos, selectedMode_)) {
        Emit(log_, LogLevel::Error, "[WordSearchController] Cannot start a category because there is no selected mode.");
        return std::nullopt;
    }
    if (ads && ads->InterstitialsEnabled()) {
        // After an advert with the setting at 3, the next starts count 2, 1, 0, and the third
        // shows an advert again. A new game begins at 0, so its first start is already due.
        --levelsToStartBeforeAd_;
        if (levelsToStartBeforeAd_ < 1) {
            isAdShowing_ = true;  // set first: a network that closes at once must clear it after
            // The callback holds a plain pointer to this game and may run after the game is
            // destroyed, so it tests this before touching a member.
            std::weak_ptr<int> alive = lifetime_;
            const bool shown = ads->ShowInterstitial([this, alive] {
                if (!alive.expired()) isAdShowing_ = false;
            });
            // Without an advert no closing call can be counted on, and a flag left set would hold
            // the countdown for good. The counter stays below 1, so the next start tries again.
            if (!shown) isAdShowing_ = false;
            if (shown) levelsToStartBeforeAd_ = settings_.numLevelStartBeforeAdShown;
        }
    }
    foundWords_.clear();
    activeSeqIndex_ = 0;
    // From here the puzzle has its own copy of the choices. IsTimedMode and ActiveDifficulty below
    // read these indices, so they must be set first.
    activeMode_ = selectedMode_;
    activeDifficulty_ = selectedDifficulty_;
    activeCategory_ = categoryIndex;
    activeBoard_.reset();
    const DifficultyInfo& difficulty = *ActiveDifficulty();
    if (IsTimedMode()) timeLeft_ = difficulty.timedModeStartTime;

    GenerationRequest request;
    // Numbers start at 1 because 0 means nothing is awaited. A second start overwrites the pending
    // number, which is how a late board for the first is recognised.
    request.requestId = nextRequest_++;
    pendingRequest_ = request.requestId;
    // The seed is drawn before the words from the same source; swapping the two would change which
    // puzzle a given random sequence produces.
    request.seed = random.NextU64();
    auto found = allCategoryWords_.find(category->categoryName);
    if (found != allCategoryWords_.end()) request.config.words = ChooseWords(found->second, difficulty, random);
    request.config.rowSize = difficulty.boardRowSize;
    request.config.columnSize = difficulty.boardColumnSize;
    request.config.filterWords = settings_.filterWords;
    request.config.randomCharacters = settings_.randomCharacters;
    // Handlers run inside this call, before the request is returned, and already see the new
    // choices and no board.
    SetState(BoardState::Generating);
    return request;
}

bool WordSearchGame::OnBoardDelivered(int requestId, std::optional<Board> board, Random& random) {
    // A board for a request the player has left behind never mixes with the newer puzzle.
    if (requestId != pendingRequest_ || state_ != BoardState::Generating) return false;
    pendingRequest_ = 0;
    // A board without words counts as a failure: completion is tested only when a word is found,
    // so it could never end.
    if (!board || board->usedWords.empty()) {
        Emit(log_, LogLevel::Error, "[WordSearchController] Failed to create board.");
        SetState(BoardState::None);
        return false;
    }
    // Sorted before it becomes active, because activeSeqIndex_ counts through usedWords in this
    // final order.
    SortUsedWords(*board, ActiveMode()->sortType, random);
    activeBoard_ = std::move(board);
    SetState(BoardState::BoardActive);
    return true;
}

std::optional<std::string> WordSearchGame::OnWordSelected(Position start, Position end) {
    if (state_ != BoardState::BoardActive || !activeBoard_) return std::nullopt;
    const auto forward = ReadLine(*activeBoard_, start, end);
    if (!forward) return std::nullopt;
    const std::string backward(forward->rbegin(), forward->rend());
    // A line counts in both directions, so "cat" is found by dragging from c to t or from t to c.
    // Words already found no longer match.
    auto matches = [&](const std::string& letters) {
        return (*forward == letters && !IsFound(*forward)) || (backward == letters && !IsFound(backward));
    };
    const auto& words = activeBoard_->usedWords;
    // Only the word whose turn it is can match here; a line over another listed word gives none.
    if (IsSequentialMode()) {
        if (activeSeqIndex_ < 0 || activeSeqIndex_ >= static_cast<int>(words.size())) return std::nullopt;
        const std::string& word = words[static_cast<std::size_t>(activeSeqIndex_)];
        if (!matches(RemoveSpaces(word))) return std::nullopt;
        // Advanced before SetWordFound, so its handlers already see the next word's index.
        ++activeSeqIndex_;
        SetWordFound(RemoveSpaces(word));
        return word;
    }
    for (const auto& word : words) {
        if (matches(RemoveSpaces(word))) {
            SetWordFound(RemoveSpaces(word));
            return word;
        }
    }
    return std::nullopt;
}

// Expects a listed word with its spaces removed and not found before: the set ignores a repeat,
// but the time bonus would be added again.
void WordSearchGame::SetWordFound(const std::string& word) {
    foundWords_.insert(word);
    if (IsTimedMode()) timeLeft_ += ActiveDifficulty()->timedModeFoundBouns;
    // Handlers must not add or remove handlers here, as that would upset the loop over the vector.
    // For the last word they run while the state is still BoardActive.
    for (auto& handler : OnWordFound) handler(word);
    // Comparing counts works because the used words differ from each other once spaces are
    // removed.
    if (activeBoard_ && foundWords_.size() == activeBoard_->usedWords.size()) SetState(BoardState::Completed);
}

void WordSearchGame::Tick(float deltaSeconds, bool gameScreenShown) {
    if (!IsTimedMode() || state_ != BoardState::BoardActive || !gameScreenShown || isAdShowing_) return;
    timeLeft_ -= deltaSeconds;
    if (timeLeft_ <= 0) {
        // Stops at exactly 0 when a frame overshoots, as with 0.01 seconds left and a frame of
        // 0.016. Leaving BoardActive means TimesUp is announced once.
        timeLeft_ = 0;
        SetState(BoardState::TimesUp);
    }
}

void WordSearchGame::SetState(BoardState state) {
    state_ = state;
    for (auto& handler : OnBoardStateChanged) handler();
}

// The awaited request and the advert flag are not saved. A state of Generating is written as it
// is, and ApplySave turns it into None.
WordSearchSaveData WordSearchGame::ToSaveData() const {
    WordSearchSaveData save;
    save.SelectedModeIndex = selectedMode_;
    save.SelectedDifficultyIndex = selectedDifficulty_;
    save.ActiveModeIndex = activeMode_;
    save.ActiveDifficultyIndex = activeDifficulty_;
    save.ActiveCategoryIndex = activeCategory_;
    save.ActiveBoardState = state_;
    save.ActiveSeqIndex = activeSeqIndex_;
    save.TimeLeft = timeLeft_;
    save.LevelsToStartBeforeAd = levelsToStartBeforeAd_;
    save.FoundWords.assign(foundWords_.begin(), foundWords_.end());
    save.ActiveBoard = activeBoard_;
    return save;
}

}  // namespace WordSearch
