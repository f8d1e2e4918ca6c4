/*
 * Gives two board layouts, a crossword grid and a word list, one shared interface for showing
 * words, hints and shakes. The base class declares the showing functions and keeps the level. A
 * layout supplies setup, clearing and, through CellsOf, the step from a word to its cells, so code
 * that works on words need not know how a board is arranged. Clicks travel the other way, as
 * events carrying a row and a column. Cell pointers are plain and non-owning, while each layout
 * owns the pools it uses.
 */
#pragma once
// the word boards (crossword and list), the extra-words counter and the coin display.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "shell/CoinDisplay.h"
#include "shell/SingletonComponent.h"
#include "wordconnect/core/ActiveLevel.h"

namespace WordConnect {

class WordBoardCell : public Engine::Component {
public:
    enum class State { Blank = 0, Hint = 1, Found = 2 };

    Engine::Ref<Engine::Text> letterText;
    Engine::Ref<Engine::Image> letterBackground;
    Engine::Ref<Engine::GameObject> coinObject;
    Engine::Color normalTextColor = Engine::Color::White();
    Engine::Color foundTextColor = Engine::Color::White();
    // The event below carries two ints, the same shape as the board's own click event, so a cell's
    // position can be passed on unchanged.
    int Row = 0, Col = 0;
    bool HasCoin = false;
    State CurrentState = State::Blank;
    Engine::Event<int, int> OnCellClicked;

    void Awake() override;
    void SetState(State state);
    void OnClick();

private:
    bool wired_ = false;
};

class WordBoard : public Engine::Component {
public:
    bool animateInCells = true;
    float animationDuration = 0.5f;
    float delayBetweenCells = 0.01f;
    Engine::Ease animationCurve = Engine::Ease::OutBack;
    Engine::Event<int, int> OnWordBoardCellClicked;

    virtual void Initialize() = 0;
    virtual void Setup(const ActiveLevel& level) = 0;
    virtual void Clear() = 0;
    // The cells of a word's letters, in letter order (null where a cell is missing).
    std::vector<WordBoardCell*> GetWordGridCells(const WordData& wordData) {
        // A new vector is allocated per call; code that runs often can pass a kept vector to
        // CellsOf instead.
        std::vector<WordBoardCell*> cells;
        CellsOf(wordData, cells);
        return cells;
    }
    // The same into `out`, whose room is kept from call to call.
    virtual void CellsOf(const WordData& wordData, std::vector<WordBoardCell*>& out) = 0;
    // Forwards to the two-argument overload, which is not virtual. An override of this form
    // therefore changes calls that omit the flag, and a class that declares its own ShowWord hides
    // the other overload unless it brings it back with a using declaration.
    virtual void ShowWord(const WordData& w) { ShowWord(w, true); }
    // The extra argument selects the three-argument overload, so this does not call itself. The
    // rules for overriding are those of ShowWord.
    virtual void ShowLetterForHint(const WordData& w, int index) { ShowLetterForHint(w, index, true); }
    virtual void ShakeWord(const WordData& w);

    // The board shows; the rules decide which uncovered coins are paid and the controller flies
    // them from these icons.
    void ShowFoundWords(const ActiveLevel& level);
    void ShowWord(const WordData& w, bool animate);
    void ShowLetterForHint(const WordData& w, int index, bool animate);
    void SetWordBoardState(WordBoardCell* cell, WordBoardCell::State state, bool animate, float startDelay);
    void AnimateCell(WordBoardCell* cell, WordBoardCell::State from, WordBoardCell::State to, float startDelay);
    // The coin icon of a letter's cell, or null when the cell carries none.
    Engine::GameObject* CoinIconOf(const WordData& w, int letterIndex);

    Engine::Prefab wordBoardCellTemplate;

protected:
    // Receives a pointer, not a copy, so the WordData must stay alive for as long as the coroutine
    // reads it.
    Engine::Coroutine ShakeWordOnBoard(const WordData* w);
    void RaiseCellClicked(int row, int col) { OnWordBoardCellClicked.Invoke(row, col); }
    // Empty stands for no level. When set it holds its own ActiveLevel object, not a reference to
    // the caller's.
    std::optional<ActiveLevel> level_;
    std::vector<WordBoardCell*> cells_;  // CellsOf of the word being shown
};

class WordBoardGrid : public WordBoard {
public:
    float maxCellSize = 200;
    float cellSpacing = 10;
    float gridCellSize = 0;

    void Initialize() override;
    void Setup(const ActiveLevel& level) override;
    void Clear() override;
    void CellsOf(const WordData& wordData, std::vector<WordBoardCell*>& out) override;

    WordBoardCell* CellAt(int row, int col) const;
    Engine::GameObject* BoardContainer() const { return boardContainer.get(); }

private:
    void LayoutGrid(int rows, int cols);
    void CreateCellPlacements(int rows, int cols);
    void CreateWordGridCells(const ActiveLevel& level);
    WordBoardCell* CreateWordGridCell(int row, int col);

    // Null until a pool is created. The board owns both pools, while the tables below hold plain
    // pointers that do not keep their targets alive.
    std::unique_ptr<Engine::ObjectPool> cellPlacementPool, wordBoardCellPool;
    Engine::Ref<Engine::GameObject> boardContainer, poolContainer;
    // Outer and inner vectors give a two-level index. Placements are kept apart from the letter
    // cells, so a position can exist without a letter.
    std::vector<std::vector<Engine::GameObject*>> cellPlacements;
    std::vector<std::vector<WordBoardCell*>> wordBoardCells;
};

// Shrinks its object to fit the parent (never grows).
class ScaleToFit : public Engine::Component {
public:
    // Fitting again on each LateUpdate picks up size changes without the code that made them
    // having to call Apply.
    void LateUpdate() override { Apply(); }
    void Apply();
};

class WordBoardList : public WordBoard {
public:
    int maxNumberOfColumns = 3;
    int preferredWordsPerColumn = 5;
    int spaceBetweenLetters = 5;
    int spaceBetweenRows = 10;
    int spaceBetweenColumns = 20;

    void Initialize() override;
    void Setup(const ActiveLevel& level) override;
    void Clear() override;
    void CellsOf(const WordData& wordData, std::vector<WordBoardCell*>& out) override;

    Engine::GameObject* BoardContainer() const { return boardContainer.get(); }
    // Counts the containers now taken from the pool, so there is no separate counter to keep in
    // step. Before the pool exists the answer is 0.
    int ColumnCount() const { return static_cast<int>(columnContainerPool ? columnContainerPool->Taken().size() : 0); }

private:
    void CreateWordList(const ActiveLevel& level);
    void CreateWordBoardCells(Engine::GameObject* row, const WordData& w, int k, Engine::Color packColor);
    WordBoardCell* CreateWordBoardCell(Engine::GameObject* parent, const std::string& letter, bool hasCoin, Engine::Color packColor);

    std::unique_ptr<Engine::ObjectPool> wordBoardCellPool, columnContainerPool, rowContainerPool, cellContainerPool;
    Engine::Ref<Engine::GameObject> boardContainer, poolContainer;
    // One key has one list of cells, so two words stored under the same string could not be told
    // apart here.
    std::map<std::string, std::vector<WordBoardCell*>> wordBoardCells;
};

class ExtraWords : public Engine::Component {
public:
    Engine::Ref<Engine::Text> extraWordsText;
    void SetNumExtraWordsFound(int value);
    // Returns at once; the movement runs on as a coroutine of this component.
    void Shake() { StartCoroutine(ShakeContainer()); }
    Engine::Coroutine ShakeContainer();
};

// The hub's coin display, reached from everywhere as the single CoinController.
class CoinController : public Corvane::SingletonComponent<CoinController, Corvane::CoinDisplay> {};

using Corvane::BuildCoinIcon;

}  // namespace WordConnect
