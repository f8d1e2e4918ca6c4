#pragma once
// The word-connect rules without the engine: the player's coins, points and progress, level start
// with the advert count, judging a formed word, the three hints and level completion. Every
// operation returns what happened; the scene's controller shows it on the widgets and plays the
// sounds.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "wordconnect/core/ActiveLevel.h"
#include "wordconnect/core/Progress.h"
#include "wordconnect/core/RandomSource.h"

namespace WordConnect {

struct RulesSettings {
    int coinsMultiplier = 1;
    int coinCostPerHint = 10;
    int coinCostPerTargetHint = 25;
    int coinCostPerMultiHint = 50;
    int numToShowForMultiHint = 5;
    int numLevelsTillAd = 3;
};

// One letter of a level word: on a crossword it names the board cell, on a list the letter box.
struct LetterRef {
    const WordData* word = nullptr;
    int letterIndex = 0;
    bool operator==(const LetterRef&) const = default;
};

// One change of the board, in the order the board shows them.
struct RevealStep {
    enum class Kind { Word, HintLetter };
    Kind kind = Kind::Word;
    LetterRef letter;  // for a word, the word and index 0
    bool operator==(const RevealStep&) const = default;
};

// What a judged word or a hint shows on the board and which coin cells it uncovered. The board
// coins are paid already: Coins went from coinsBefore to coinsAfter.
struct BoardReveal {
    std::vector<RevealStep> steps;
    std::vector<LetterRef> coinCells;
    int coinsBefore = 0;
    int coinsAfter = 0;
    bool empty() const { return steps.empty(); }
};

// The rewards of a completed level, as the level-complete popup counts them up.
struct LevelReward {
    ActiveLevel level;
    bool wasCompletedBefore = false;  // a replay: nothing is paid
    int gamePointsBefore = 0;
    int gamePointsAwarded = 0;
    int categoryCoins = 0;  // the category's award before the multiplier, when this level finished it
    int coinsBeforeCategoryAward = 0;
    int coinsAfterCategoryAward = 0;
    int extraWords = 0;  // extra words paid now
    int coinsBeforeExtraWords = 0;
    int coinsAfterExtraWords = 0;
    bool isLastLevel = false;
    bool operator==(const LevelReward&) const = default;
};

enum class WordOutcome { LevelWord, ExtraWord, AlreadyFound, Invalid };

struct WordJudgement {
    WordOutcome outcome = WordOutcome::Invalid;
    // The level word the text spells (also when already found); null for other texts.
    const WordData* levelWord = nullptr;
    BoardReveal reveal;
    int extraWordsFound = 0;  // the level's extra-word count afterwards
    std::optional<LevelReward> completion;
};

enum class HintOutcome {
    Given,           // paid and shown (a hint that found no letter is paid too)
    NotEnoughCoins,  // nothing changed; the "not_enough_coins" popup is due
    Ignored,         // no level, or a touch on a cell that has nothing to give
    SelectionOn,     // the target-hint mode was switched on (nothing paid yet)
    SelectionOff,    // the target-hint mode was switched off
};

struct HintResult {
    HintOutcome outcome = HintOutcome::Ignored;
    int price = 0;
    int coinsAfterPrice = 0;  // what the coin display shows at once
    BoardReveal reveal;
    bool selectionModeEnded = false;  // a target hint or a refusal ended the mode
    std::optional<LevelReward> completion;
};

class GameCore {
public:
    GameCore() = default;
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // ---- settings and content ----
    RulesSettings settings;
    std::vector<PackInfo> packInfos;
    std::unordered_set<std::string> allWords;  // lower-cased extra words
    RandomSource random;
    Logger logger;

    // ---- state ----
    ProgressTable levelSaveDatas;
    std::optional<ActiveLevel> CurrentActiveLevel;
    NextLevelPosition next;
    int GamePoints = 0;
    int Coins = 0;
    int NumLevelsTillAdShows = 0;
    bool PlayerSelectingHint = false;

    // ---- level start ----
    // The level with its progress record, made and stored when the level has none; a stored
    // record that no longer fits the level is rebuilt. None for a level without words.
    std::optional<ActiveLevel> MakeActiveLevel(PackInfo& packInfo, CategoryInfo& categoryInfo, LevelData& levelData);
    // Level starts count down to the next interstitial advert.
    bool IsAdvertDue() const { return NumLevelsTillAdShows <= 0; }
    void CountLevelStart(bool advertShown);
    // The level being played from now on.
    void SetCurrentLevel(const ActiveLevel& level);

    // ---- progress ----
    void SetNextLevelIndices() { next = FindNextLevel(packInfos, levelSaveDatas); }
    LevelSaveData* GetLevelSaveData(const std::string& levelId) const { return levelSaveDatas.Find(levelId); }
    bool IsCategoryCompleted(const CategoryInfo& categoryInfo) const {
        return WordConnect::IsCategoryCompleted(categoryInfo, levelSaveDatas);
    }
    bool IsLastLevel(const LevelData& levelData) const { return WordConnect::IsLastLevel(packInfos, levelData); }
    void GiveCoins(int coins, bool applyMultiplier);
    // value + change held inside 32 bits: a counter read at the end of its range (a hand-edited
    // save) stays defined; a warning names what was held.
    int Held(int value, int change, const char* what) const;

    // ---- judging (on CurrentActiveLevel) ----
    // What the word did; the reference holds until the next judged word. Its lists keep their
    // room from word to word, so judging allocates nothing once play has warmed up.
    const WordJudgement& JudgeWord(const std::string& word);

    // ---- hints (on CurrentActiveLevel) ----
    HintResult ShowHint();
    HintResult ShowMultiHint();
    HintResult TogglePlayerSelectingHint();
    // A touch on a board cell: the target hint when the selection mode is on.
    HintResult OnWordGridCellClicked(int row, int col);
    // True when the mode was on.
    bool EndPlayerSelectingHint();

    // ---- the steps of the rules, on a given level; each adds to the reveal under way ----
    void FoundWord(const ActiveLevel& level, const WordData& w);
    void FoundExtraWord(const ActiveLevel& level, const std::string& word);
    void PlaceWordOnCharacterGrid(const ActiveLevel& level, const WordData& w);
    void PlaceLetterOnCharacterGrid(const ActiveLevel& level, const WordData& w, int letterIndex);
    bool CheckIsFoundWord(const ActiveLevel& level, const WordData& w);
    std::vector<const WordData*> CheckForFoundWords(const ActiveLevel& level, const WordData& w);
    void ShowWordOnBoard(const ActiveLevel& level, const WordData& w);
    void ShowWordsOnBoard(const ActiveLevel& level, const std::vector<const WordData*>& list);
    bool IsBoardComplete(const ActiveLevel& level) const;
    int GetHintIndex(const ActiveLevel& level, const WordData& w) const;
    void ShowHint(const ActiveLevel& level);
    void ShowLetterForHint(const ActiveLevel& level, const WordData& w, int letterIndex);
    void ShowMultiHint(const ActiveLevel& level, int numberOfHints);
    void ShowMultiHintForGrid(const ActiveLevel& level, int numberOfHints);
    void ShowMultiHintForList(const ActiveLevel& level, int numberOfHints);
    LevelReward CompleteLevel(const ActiveLevel& level);

    // The steps above collect what they show from BeginAction on; the Take calls hand it over
    // (TakeRevealInto trades lists with `into`, so both keep their room).
    void BeginAction(const ActiveLevel& level);
    BoardReveal TakeReveal();
    void TakeRevealInto(BoardReveal& into);
    std::optional<LevelReward> TakeCompletion();

private:
    // Whether a letter's box carries a coin, and whether it was still blank when the action began.
    bool CarriesCoin(const ActiveLevel& level, const WordData& w, int letterIndex) const;
    bool WasBlank(const ActiveLevel& level, const WordData& w, int letterIndex) const;
    void PayCoinCells(const ActiveLevel& level, const WordData& w, int firstIndex, int count);
    void RecordHintLetter(const ActiveLevel& level, const WordData& w, int letterIndex);
    HintResult BuyHint(int price, bool oneLetter);
    void Log(int level, const std::string& message) const;

    // What the action under way changed on the record: coins are paid for boxes that were blank
    // when it began, and these answer that without a copy of the board per action.
    struct ActionChanges {
        size_t foundWordsBefore = 0;                    // found words the record held at the start
        std::vector<std::pair<int, int>> filledCells;   // crossword cells this action filled
        std::vector<LetterRef> hintedLetters;           // hint flags this action set
    } changes_;
    BoardReveal reveal_;
    WordJudgement judgement_;
    std::optional<LevelReward> completion_;
    // Crossword coins show only on a level not completed when it started.
    bool gridCoinsShown_ = true;
};

}  // namespace WordConnect
