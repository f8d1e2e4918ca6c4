/*
 * Runs the play of a level: it finds or makes the progress record, judges words, sells hints, pays
 * coins and finishes the level. A player action starts with BeginAction, which clears reveal_,
 * completion_ and changes_; the steps after it update the record and fill these three, and the
 * Take methods hand the outcome to the caller. The record must be changed before coins are paid,
 * and completion must come last, because CompleteLevel resets the record the other steps rely on.
 * Words are passed as pointers into the level's word list, which must not be parsed again
 * meanwhile.
 */
#include "wordconnect/core/GameCore.h"

#include "common/JsonText.h"

#include <algorithm>
#include <climits>

namespace WordConnect {

namespace {
int Length(const std::string& word) { return static_cast<int>(CharCount(word)); }

// The cell of letter i, counted from zero: a vertical word starting at row 1, column 4 has its
// letter 2 at row 3, column 4. The result is not checked against the board; GridCell does that.
std::pair<int, int> CellOf(const WordData& w, int i) {
    return w.IsVerticalOnBoard() ? std::pair{w.BoardRowStartIndex() + i, w.BoardColStartIndex()}
                                 : std::pair{w.BoardRowStartIndex(), w.BoardColStartIndex() + i};
}

// Gives null for a cell outside the grid, and measures each row on its own, so rows need not be
// equally long. As a template it returns a const pointer for a const grid and a writable one
// otherwise.
template <typename Grid>
auto* GridCell(Grid& characterGrid, int row, int col) {
    using Cell = std::remove_reference_t<decltype(characterGrid[0][0])>;
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= characterGrid.size()) return static_cast<Cell*>(nullptr);
    auto& cells = characterGrid[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= cells.size()) return static_cast<Cell*>(nullptr);
    return &cells[static_cast<size_t>(col)];
}

// A level type read from a file can be neither Grid nor List. Both tests are then false, which is
// why callers ask for each kind by name.
bool IsGrid(const ActiveLevel& level) { return level.levelData->LevelType() == LevelData::Type::Grid; }
bool IsList(const ActiveLevel& level) { return level.levelData->LevelType() == LevelData::Type::List; }

// Compares the words byte for byte, so it expects the spelling of the level's own word. Null means
// that the table has no entry for it.
const std::vector<bool>* FlagsOf(const std::vector<LevelSaveData::HintEntry>& table, const std::string& word) {
    for (const auto& entry : table)
        if (entry.first == word) return &entry.second;
    return nullptr;
}
}  // namespace

// With no logger set the message is dropped.
void GameCore::Log(int level, const std::string& message) const {
    if (logger) logger(level, message);
}

// ---------------------------------------------------------------- level start

std::optional<ActiveLevel> GameCore::MakeActiveLevel(PackInfo& packInfo, CategoryInfo& categoryInfo, LevelData& levelData) {
    // Parsing comes first because the record is looked up by the level's id, which is empty until
    // then.
    if (!levelData.IsLoaded()) levelData.ParseLevelFile();
    // A level that is missing, unreadable or without words cannot be started; with no words
    // IsBoardComplete would be true from the outset.
    if (levelData.Words().empty()) return std::nullopt;
    LevelSaveData* record = levelSaveDatas.Find(levelData.Id());
    if (!record) {
        // The table owns the new record, and the ActiveLevel only points to it, as it does to the
        // pack, category and level. All four must outlive the play.
        record = &levelSaveDatas.Put(levelData.Id(), std::make_unique<LevelSaveData>(levelData));
    } else if (std::string why; !record->FitsLevel(levelData, &why)) {
        // A stored record that no longer fits its level is rebuilt; completed stays.
        Log(LogWarning, "[GameController] The saved progress of level " + levelData.Id() + " does not fit the level (" + why +
                            "); it is rebuilt.");
        record->Reset(levelData);
    }
    return ActiveLevel{&packInfo, &categoryInfo, &levelData, record};
}

// An advert restarts the countdown, and the level now starting is counted at once: with a setting
// of 3 the counter stands at 2 afterwards.
void GameCore::CountLevelStart(bool advertShown) {
    if (advertShown) NumLevelsTillAdShows = settings.numLevelsTillAd;
    NumLevelsTillAdShows = Held(NumLevelsTillAdShows, -1, "The advert counter");
}

// Whether grid coins show is settled once, at the start: a crossword completed earlier pays none
// on a replay. The flag is kept apart from the record, since CompleteLevel marks the record
// completed during play.
void GameCore::SetCurrentLevel(const ActiveLevel& level) {
    CurrentActiveLevel = level;
    gridCoinsShown_ = !level.levelSaveData->completed;
}

void GameCore::GiveCoins(int coins, bool applyMultiplier) {
    Coins = Held(Coins, applyMultiplier ? coins * settings.coinsMultiplier : coins, "Coins");
}

// Adds without wrapping and logs when the limit was met. The true sum is formed in 64 bits for
// comparison: 2147483640 + 10 gives 2147483650, so the result is held at 2147483647. The change
// may be negative, as for the advert counter.
int GameCore::Held(int value, int change, const char* what) const {
    int sum = JsonText::SaturatingAdd(value, change);
    if (sum != static_cast<int64_t>(value) + change)
        Log(LogWarning, std::string("[GameController] ") + what + " would pass the 32-bit range (" + std::to_string(value) + " + " +
                            std::to_string(change) + "); held at " + std::to_string(sum) + ".");
    return sum;
}

// ---------------------------------------------------------------- actions and their reveal

void GameCore::BeginAction(const ActiveLevel& level) {
    // Must run before the first change to the record, for it notes the state that WasBlank later
    // compares with. A hint's price is taken before this call, so coinsBefore already excludes it.
    reveal_.steps.clear();
    reveal_.coinCells.clear();
    reveal_.coinsBefore = reveal_.coinsAfter = Coins;
    completion_.reset();
    // Found words are only appended during an action, so the old count is enough to tell earlier
    // words from new ones without copying the list.
    changes_.foundWordsBefore = level.levelSaveData->foundWords.size();
    changes_.filledCells.clear();
    changes_.hintedLetters.clear();
}

BoardReveal GameCore::TakeReveal() {
    BoardReveal out = std::move(reveal_);
    // A moved-from object has no promised contents, so the member is set back to a fresh one.
    reveal_ = {};
    return out;
}

void GameCore::TakeRevealInto(BoardReveal& into) {
    // Swapping lets both sides keep their allocated lists from one judged word to the next. What
    // arrives from the caller is old data, and its lists are emptied here.
    std::swap(into, reveal_);
    reveal_.steps.clear();
    reveal_.coinCells.clear();
}

std::optional<LevelReward> GameCore::TakeCompletion() {
    std::optional<LevelReward> out = std::move(completion_);
    // Moving out of an optional leaves it holding a value. Without the reset the level would still
    // look completed to whoever tests completion_.
    completion_.reset();
    return out;
}

// On a List level the coin flag belongs to the whole word, so each of its letters carries a coin.
// A grid coin belongs to a cell and is found through any word that crosses it.
bool GameCore::CarriesCoin(const ActiveLevel& level, const WordData& w, int letterIndex) const {
    if (IsList(level)) return w.AwardCoins();
    if (!IsGrid(level) || !gridCoinsShown_) return false;
    // A crossword cell carries a coin when any word through it puts one on its letter there.
    auto [row, col] = CellOf(w, letterIndex);
    for (const WordData& other : level.levelData->Words()) {
        if (!other.ContainsCell(row, col) || !other.CoinIndices()) continue;
        // The coin list counts letters of the other word, so the cell is turned into that word's
        // own index: row 2 on a vertical word from row 0 is letter 2.
        int index = other.IsVerticalOnBoard() ? row - other.BoardRowStartIndex() : col - other.BoardColStartIndex();
        const auto& coins = *other.CoinIndices();
        if (std::find(coins.begin(), coins.end(), index) != coins.end()) return true;
    }
    return false;
}

// Tells whether the letter was hidden when the action began, although the record may have changed
// since. That is why payment can follow the placing of letters and still skip those the player had
// already seen.
bool GameCore::WasBlank(const ActiveLevel& level, const WordData& w, int letterIndex) const {
    const LevelSaveData& record = *level.levelSaveData;
    if (IsGrid(level)) {
        // Only this action fills cells, so a cell filled now was blank at its start when this
        // action filled it.
        auto [row, col] = CellOf(w, letterIndex);
        const char16_t* cell = GridCell(record.characterGrid, row, col);
        if (!cell) return false;
        if (*cell == u' ') return true;
        const auto& filled = changes_.filledCells;
        return std::find(filled.begin(), filled.end(), std::pair{row, col}) != filled.end();
    }
    // Only the first foundWordsBefore entries count. With 4 words found earlier, a fifth added by
    // this action is passed over, and its letters can still pay. The min keeps the iterator inside
    // the list.
    auto foundBefore = record.foundWords.begin() +
                       static_cast<std::ptrdiff_t>(std::min(changes_.foundWordsBefore, record.foundWords.size()));
    if (std::find(record.foundWords.begin(), foundBefore, w.Word()) != foundBefore) return false;
    const std::vector<bool>* flags = FlagsOf(record.hintIndicesUsed, w.Word());
    // With no hint flag set for the letter, nothing had shown it before.
    if (!flags || letterIndex < 0 || static_cast<size_t>(letterIndex) >= flags->size() ||
        !(*flags)[static_cast<size_t>(letterIndex)])
        return true;
    // The flag is set, so the letter was hidden at the start only if this very action set it.
    const auto& hinted = changes_.hintedLetters;
    return std::find(hinted.begin(), hinted.end(), LetterRef{&w, letterIndex}) != hinted.end();
}

// Pays one coin, times the multiplier, for each coin letter in the range that this action
// uncovered. The count is gathered first and paid in one sum, and coinsAfter follows the new
// balance.
void GameCore::PayCoinCells(const ActiveLevel& level, const WordData& w, int firstIndex, int count) {
    int paid = 0;
    for (int i = firstIndex; i < firstIndex + count; ++i) {
        if (!CarriesCoin(level, w, i) || !WasBlank(level, w, i)) continue;
        // A cell is paid once, also when two words of the same action cross on it.
        bool already = std::any_of(reveal_.coinCells.begin(), reveal_.coinCells.end(), [&](const LetterRef& coin) {
            // On a grid the same cell can be reached as letter 3 of one word and letter 0 of
            // another, so the cells are compared and not the letters.
            if (IsGrid(level)) return CellOf(*coin.word, coin.letterIndex) == CellOf(w, i);
            return coin.word == &w && coin.letterIndex == i;
        });
        if (already) continue;
        reveal_.coinCells.push_back({&w, i});
        ++paid;
    }
    if (paid == 0) return;
    GiveCoins(paid, true);
    reveal_.coinsAfter = Coins;
}

// ---------------------------------------------------------------- judging

const WordJudgement& GameCore::JudgeWord(const std::string& word) {
    // The answer lives in a member that the next call overwrites; a caller that needs it longer
    // must copy it. All fields are reset first, so a call without a current level returns Invalid
    // and the present balance.
    WordJudgement& judgement = judgement_;
    judgement.outcome = WordOutcome::Invalid;
    judgement.levelWord = nullptr;
    judgement.extraWordsFound = 0;
    judgement.completion.reset();
    judgement.reveal.steps.clear();
    judgement.reveal.coinCells.clear();
    judgement.reveal.coinsBefore = judgement.reveal.coinsAfter = Coins;
    if (!CurrentActiveLevel) return judgement;
    ActiveLevel level = *CurrentActiveLevel;
    BeginAction(level);
    const WordData* levelWord = level.levelData->GetLevelWordData(word);
    judgement.levelWord = levelWord;
    // Found words are tested first, so typing a word again, whether a level word or an extra one,
    // neither pays nor counts twice.
    if (level.levelSaveData->HasFoundWord(word)) {
        judgement.outcome = WordOutcome::AlreadyFound;
    } else if (levelWord) {
        judgement.outcome = WordOutcome::LevelWord;
        FoundWord(level, *levelWord);
    } else if (allWords.count(ToLowerAscii(word))) {
        judgement.outcome = WordOutcome::ExtraWord;
        FoundExtraWord(level, word);
    } else {
        judgement.outcome = WordOutcome::Invalid;
    }
    // Read after the word was handled: if the word finished the level, this is the count that
    // Reset left in the record.
    judgement.extraWordsFound = level.levelSaveData->extraWords;
    TakeRevealInto(judgement.reveal);
    judgement.completion = TakeCompletion();
    return judgement;
}

void GameCore::FoundWord(const ActiveLevel& level, const WordData& w) {
    // Noted before the crossing words are checked and before the completion test, which goes by
    // this list.
    level.levelSaveData->foundWords.push_back(w.Word());
    if (IsGrid(level)) {
        // The letters must be on the grid before crossing words are checked, since a word counts
        // as found through its filled cells. Words completed this way are shown ahead of the typed
        // one.
        PlaceWordOnCharacterGrid(level, w);
        ShowWordsOnBoard(level, CheckForFoundWords(level, w));
    }
    ShowWordOnBoard(level, w);
    // Last, because completing resets the grid and the found words that the steps above read.
    if (IsBoardComplete(level)) CompleteLevel(level);
}

// Joins foundWords so that a repeat is recognised. No coin is paid here; CompleteLevel pays for
// the count at the end.
void GameCore::FoundExtraWord(const ActiveLevel& level, const std::string& word) {
    level.levelSaveData->extraWords += 1;
    level.levelSaveData->foundWords.push_back(word);
}

void GameCore::PlaceLetterOnCharacterGrid(const ActiveLevel& level, const WordData& w, int letterIndex) {
    std::u16string chars = ToChars(w.Word());
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= chars.size()) return;
    auto [row, col] = CellOf(w, letterIndex);
    if (char16_t* cell = GridCell(level.levelSaveData->characterGrid, row, col)) {
        // Tested before the letter is written. A cell already showing a crossing letter is not
        // noted, so WasBlank reports it as seen and it pays nothing.
        if (*cell == u' ') changes_.filledCells.emplace_back(row, col);
        *cell = chars[static_cast<size_t>(letterIndex)];
    }
}

void GameCore::PlaceWordOnCharacterGrid(const ActiveLevel& level, const WordData& w) {
    int n = Length(w.Word());
    for (int i = 0; i < n; ++i) PlaceLetterOnCharacterGrid(level, w, i);
}

// Not a plain test: when all cells are filled it also adds the word to foundWords. The caller must
// make sure the word is not in the list yet, or it would be entered twice. A cell outside the grid
// counts as unfilled.
bool GameCore::CheckIsFoundWord(const ActiveLevel& level, const WordData& w) {
    int n = Length(w.Word());
    for (int i = 0; i < n; ++i) {
        auto [row, col] = CellOf(w, i);
        const char16_t* cell = GridCell(level.levelSaveData->characterGrid, row, col);
        if (!cell || *cell == u' ') return false;
    }
    level.levelSaveData->foundWords.push_back(w.Word());
    return true;
}

// Looks through each cell of the word for one running the other way, and collects those that its
// letters have just completed. The found test comes first, which keeps CheckIsFoundWord from
// entering a word again.
std::vector<const WordData*> GameCore::CheckForFoundWords(const ActiveLevel& level, const WordData& w) {
    std::vector<const WordData*> result;
    int n = Length(w.Word());
    for (int i = 0; i < n; ++i) {
        auto [row, col] = CellOf(w, i);
        const WordData* other = level.levelData->GetLevelWordData(!w.IsVerticalOnBoard(), row, col);
        if (other && !level.levelSaveData->HasFoundWord(other->Word()) && CheckIsFoundWord(level, *other))
            result.push_back(other);
    }
    return result;
}

// A word step names its word alone, so the letter index is left at 0. Coins are worked out after
// the step is noted and cover the whole word.
void GameCore::ShowWordOnBoard(const ActiveLevel& level, const WordData& w) {
    if (!IsGrid(level) && !IsList(level)) return;
    reveal_.steps.push_back({RevealStep::Kind::Word, {&w, 0}});
    PayCoinCells(level, w, 0, Length(w.Word()));
}

void GameCore::ShowWordsOnBoard(const ActiveLevel& level, const std::vector<const WordData*>& list) {
    for (const WordData* w : list) ShowWordOnBoard(level, *w);
}

// Goes by the found words, not by the cells, so a word whose letters are all showing must have
// been entered by CheckIsFoundWord to count.
bool GameCore::IsBoardComplete(const ActiveLevel& level) const {
    for (const WordData& w : level.levelData->Words())
        if (!level.levelSaveData->HasFoundWord(w.Word())) return false;
    return true;
}

// ---------------------------------------------------------------- completion

LevelReward GameCore::CompleteLevel(const ActiveLevel& level) {
    // Marks the level completed, clears its record for another play and works out the reward. What
    // the reward needs from the record is copied out before the reset, and the result is also left
    // in completion_ for the running action.
    const LevelData& data = *level.levelData;
    LevelSaveData& record = *level.levelSaveData;
    Log(LogInfo, "[GameController] Level " + std::to_string(data.GameLevelNumber) + " complete");
    LevelReward reward;
    reward.level = level;
    reward.wasCompletedBefore = record.completed;
    // Saved now because the payment further down comes after Reset.
    int extraWordsThisPlay = record.extraWords;
    // Set before IsCategoryCompleted is asked, so that this level is included in the answer.
    record.completed = true;
    record.Reset(data);
    reward.gamePointsBefore = GamePoints;
    // Points, category coins and extra-word coins come with the first completion only; a replay
    // leaves all three at their defaults.
    if (!reward.wasCompletedBefore) {
        reward.gamePointsAwarded = CalculateGamePointsAwardedForLevel(data);
        GamePoints = Held(GamePoints, reward.gamePointsAwarded, "Game points");
        // The level already counts as completed here, so the award comes with the category's last open level.
        if (IsCategoryCompleted(*level.categoryInfo)) {
            reward.categoryCoins = level.categoryInfo->coinsAwarded;
            reward.coinsBeforeCategoryAward = Coins;
            // The multiplier applies here too: an award of 25 with a multiplier of 2 adds 50,
            // while categoryCoins still reports 25.
            Coins = Held(Coins, settings.coinsMultiplier * reward.categoryCoins, "Coins");
            reward.coinsAfterCategoryAward = Coins;
        }
        if (extraWordsThisPlay >= 1) {
            reward.extraWords = extraWordsThisPlay;
            reward.coinsBeforeExtraWords = Coins;
            Coins = Held(Coins, settings.coinsMultiplier * extraWordsThisPlay, "Coins");
            reward.coinsAfterExtraWords = Coins;
        }
    }
    reward.isLastLevel = IsLastLevel(data);
    SetNextLevelIndices();
    // Also the signal that stops a multi-hint loop, whose list of blanks belongs to the play just
    // ended.
    completion_ = reward;
    return reward;
}

// ---------------------------------------------------------------- hints

HintResult GameCore::BuyHint(int price, bool oneLetter) {
    // Shared path of the single and the multi hint. A balance equal to the price is enough; with
    // less, nothing is taken and no action begins.
    HintResult result;
    if (!CurrentActiveLevel) return result;
    result.price = price;
    if (Coins < price) {
        result.outcome = HintOutcome::NotEnoughCoins;
        result.coinsAfterPrice = Coins;
        return result;
    }
    ActiveLevel level = *CurrentActiveLevel;
    // The price is paid before a letter is looked for; there is no refund when none qualifies.
    Coins -= price;
    result.coinsAfterPrice = Coins;
    BeginAction(level);
    if (oneLetter) ShowHint(level);
    else ShowMultiHint(level, settings.numToShowForMultiHint);
    result.outcome = HintOutcome::Given;
    result.reveal = TakeReveal();
    result.completion = TakeCompletion();
    return result;
}

HintResult GameCore::ShowHint() { return BuyHint(settings.coinCostPerHint, true); }

HintResult GameCore::ShowMultiHint() { return BuyHint(settings.coinCostPerMultiHint, false); }

// Picks the word whose next hidden letter lies nearest its start. The strict comparison keeps the
// earlier word on a tie: for indices 2, 0, 0 the second word is chosen. When no word has a letter
// left, nothing is shown.
void GameCore::ShowHint(const ActiveLevel& level) {
    const WordData* best = nullptr;
    int bestIndex = INT_MAX;
    for (const WordData& w : level.levelData->Words()) {
        int i = GetHintIndex(level, w);
        if (i != -1 && i < bestIndex) {
            bestIndex = i;
            best = &w;
        }
    }
    if (best) ShowLetterForHint(level, *best, bestIndex);
}

// Gives the first letter of the word still to be shown, or -1 when the word is found or has none.
// With flags {true, false, false} the search starts at 1; if a crossing word already shows that
// cell, the answer is 2.
int GameCore::GetHintIndex(const ActiveLevel& level, const WordData& w) const {
    const LevelSaveData& record = *level.levelSaveData;
    if (record.HasFoundWord(w.Word())) return -1;
    int i = 0;
    int n = Length(w.Word());
    if (const std::vector<bool>* flags = record.HintFlags(w.Word())) {
        auto it = std::find(flags->begin(), flags->end(), false);
        if (it == flags->end()) return -1;
        i = static_cast<int>(it - flags->begin());
    }
    if (IsGrid(level)) {
        // Letters already shown through crossing words or earlier hints are passed over.
        while (i < n) {
            auto [row, col] = CellOf(w, i);
            const char16_t* cell = GridCell(record.characterGrid, row, col);
            // A cell outside the grid is null and is passed over like a filled one.
            if (cell && *cell == u' ') break;
            ++i;
        }
    }
    return i < n ? i : -1;
}

void GameCore::RecordHintLetter(const ActiveLevel& level, const WordData& w, int letterIndex) {
    reveal_.steps.push_back({RevealStep::Kind::HintLetter, {&w, letterIndex}});
    PayCoinCells(level, w, letterIndex, 1);
}

// Shows one letter and lets everything that follows from it happen: words it completes, coins and
// perhaps the end of the level. Each kind of hint ends up here, with BeginAction already called.
void GameCore::ShowLetterForHint(const ActiveLevel& level, const WordData& w, int letterIndex) {
    LevelSaveData& record = *level.levelSaveData;
    std::vector<bool>* flags = record.HintFlags(w.Word());
    // Records are made to fit their level; an index outside the word names no letter.
    if (!flags || letterIndex < 0 || static_cast<size_t>(letterIndex) >= flags->size()) return;
    // Noted before the flag is set, since WasBlank needs to know that the letter was hidden until
    // this action.
    if (!(*flags)[static_cast<size_t>(letterIndex)]) changes_.hintedLetters.push_back({&w, letterIndex});
    (*flags)[static_cast<size_t>(letterIndex)] = true;
    if (IsList(level)) {
        // A List word has no grid to show its state, so it counts as found once every letter has
        // been hinted.
        if (std::all_of(flags->begin(), flags->end(), [](bool flag) { return flag; })) {
            record.foundWords.push_back(w.Word());
            ShowWordOnBoard(level, w);
        }
        // The letter may have been paid with its whole word just above; PayCoinCells then finds it
        // in coinCells and does not pay again.
        RecordHintLetter(level, w, letterIndex);
    } else if (IsGrid(level)) {
        PlaceLetterOnCharacterGrid(level, w, letterIndex);
        // The one letter can finish its own word and a crossing one, and both are checked against
        // the grid it was just placed on.
        if (CheckIsFoundWord(level, w)) ShowWordOnBoard(level, w);
        ShowWordsOnBoard(level, CheckForFoundWords(level, w));
        RecordHintLetter(level, w, letterIndex);
    }
    if (IsBoardComplete(level)) CompleteLevel(level);
}

void GameCore::ShowMultiHint(const ActiveLevel& level, int numberOfHints) {
    if (IsGrid(level)) ShowMultiHintForGrid(level, numberOfHints);
    else if (IsList(level)) ShowMultiHintForList(level, numberOfHints);
}

void GameCore::ShowMultiHintForGrid(const ActiveLevel& level, int numberOfHints) {
    // Collected once for all picks. Each pick is struck from the list, so no cell is drawn twice,
    // and placing one letter leaves the other blanks as they were.
    std::vector<std::pair<int, int>> blanks;
    const auto& grid = level.levelSaveData->characterGrid;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            if (grid[r][c] == u' ') blanks.emplace_back(static_cast<int>(r), static_cast<int>(c));
    for (int k = 0; k < numberOfHints; ++k) {
        if (blanks.empty() || completion_) return;
        // The result is used directly as an index, so the upper bound given to Range must not be
        // drawn itself.
        int pick = random.Range(0, static_cast<int>(blanks.size()));
        auto [row, col] = blanks[static_cast<size_t>(pick)];
        blanks.erase(blanks.begin() + pick);
        int letterIndex = 0;
        if (const WordData* w = level.levelData->GetLevelWordData(row, col, letterIndex)) ShowLetterForHint(level, *w, letterIndex);
    }
}

void GameCore::ShowMultiHintForList(const ActiveLevel& level, int numberOfHints) {
    // Each unfound word with the letters not yet hinted. Words with none left are kept out, so the
    // second draw below always has a position to choose from.
    std::vector<std::pair<const WordData*, std::vector<int>>> candidates;
    for (const WordData& w : level.levelData->Words()) {
        if (level.levelSaveData->HasFoundWord(w.Word())) continue;
        std::vector<int> positions;
        if (const auto* flags = level.levelSaveData->HintFlags(w.Word()))
            for (size_t i = 0; i < flags->size(); ++i)
                if (!(*flags)[i]) positions.push_back(static_cast<int>(i));
        if (!positions.empty()) candidates.emplace_back(&w, std::move(positions));
    }
    for (int k = 0; k < numberOfHints; ++k) {
        // A completed level was reset: the candidates no longer describe its record.
        if (candidates.empty() || completion_) return;
        int wordPick = random.Range(0, static_cast<int>(candidates.size()));
        auto& candidate = candidates[static_cast<size_t>(wordPick)];
        int positionPick = random.Range(0, static_cast<int>(candidate.second.size()));
        int position = candidate.second[static_cast<size_t>(positionPick)];
        // Word and position are copied before anything is erased: removing the candidate would
        // leave the reference pointing at another entry or past the end.
        const WordData* w = candidate.first;
        candidate.second.erase(candidate.second.begin() + positionPick);
        if (candidate.second.empty()) candidates.erase(candidates.begin() + wordPick);
        ShowLetterForHint(level, *w, position);
    }
}

HintResult GameCore::TogglePlayerSelectingHint() {
    HintResult result;
    if (!CurrentActiveLevel) return result;
    result.coinsAfterPrice = Coins;
    // Switching off comes before the price test, so the mode can be left even when the coins no
    // longer suffice.
    if (PlayerSelectingHint) {
        EndPlayerSelectingHint();
        result.outcome = HintOutcome::SelectionOff;
        return result;
    }
    result.price = settings.coinCostPerTargetHint;
    if (Coins < settings.coinCostPerTargetHint) {
        result.outcome = HintOutcome::NotEnoughCoins;
        return result;
    }
    // Turning the mode on costs nothing; the price is taken when a letter is picked.
    PlayerSelectingHint = true;
    result.outcome = HintOutcome::SelectionOn;
    return result;
}

// Tells whether the mode was on, so that the caller can report the change.
bool GameCore::EndPlayerSelectingHint() {
    if (!PlayerSelectingHint) return false;
    PlayerSelectingHint = false;
    return true;
}

// Spends the target hint on the clicked cell. A click that hits no hidden letter returns early: no
// coins are taken and the mode stays on for another try.
HintResult GameCore::OnWordGridCellClicked(int row, int col) {
    HintResult result;
    if (!CurrentActiveLevel || !PlayerSelectingHint) return result;
    ActiveLevel level = *CurrentActiveLevel;
    result.coinsAfterPrice = Coins;
    const WordData* w = nullptr;
    int letterIndex = 0;
    if (IsList(level)) {
        // On a List level the row is the word's place in word order and the column is its letter.
        const auto& words = level.levelData->Words();
        if (row < 0 || static_cast<size_t>(row) >= words.size()) return result;
        w = &words[static_cast<size_t>(row)];
        const auto* flags = level.levelSaveData->HintFlags(w->Word());
        if (level.levelSaveData->HasFoundWord(w->Word()) || !flags || col < 0 || static_cast<size_t>(col) >= flags->size() ||
            (*flags)[static_cast<size_t>(col)])
            return result;
        letterIndex = col;
    } else if (IsGrid(level)) {
        const char16_t* cell = GridCell(level.levelSaveData->characterGrid, row, col);
        if (!cell || *cell != u' ') return result;
        w = level.levelData->GetLevelWordData(row, col, letterIndex);
    }
    // Also catches a blank cell that no word covers and a level that is neither Grid nor List.
    if (!w) return result;
    result.price = settings.coinCostPerTargetHint;
    // The price is tested again when the hint is paid for, so coins never go below zero here.
    if (Coins < settings.coinCostPerTargetHint) {
        result.outcome = HintOutcome::NotEnoughCoins;
        result.selectionModeEnded = EndPlayerSelectingHint();
        return result;
    }
    Coins -= settings.coinCostPerTargetHint;
    result.coinsAfterPrice = Coins;
    // The mode ends with one paid letter; the next target hint has to be switched on again.
    result.selectionModeEnded = EndPlayerSelectingHint();
    BeginAction(level);
    ShowLetterForHint(level, *w, letterIndex);
    result.outcome = HintOutcome::Given;
    result.reveal = TakeReveal();
    result.completion = TakeCompletion();
    return result;
}

}  // namespace WordConnect
