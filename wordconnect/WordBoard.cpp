/*
 * Builds the boards that show a level's words, either as a crossword grid (WordBoardGrid) or as
 * columns of words (WordBoardList), and reveals their letters. WordBoard holds the shared reveal,
 * hint and shake code and reaches the cells through CellsOf, which each layout answers in its own
 * way. Setup on either layout creates the pools once, returns the last level's objects to them,
 * lays out blank cells and then replays the saved progress through ShowFoundWords. Later reveals
 * pass through SetWordBoardState, which sets the final look at once and lets AnimateCell play
 * towards it.
 */
#include "wordconnect/WordBoard.h"

#include <cmath>

#include "shell/SoundManager.h"
#include "wordconnect/PackColor.h"

namespace WordConnect {

using namespace Engine;

namespace {

// The default letter box of the boards: a translucent slot, the pack-coloured found tile, the
// letter and a small coin.
Prefab CellPrefab(float side) {
    // Every size in the cell is a fraction of side, so one builder serves both boards. The lambda
    // copies side because the pool runs it after this function has returned.
    return {"WordBoardCell", [side](GameObject& go) {
                go.rect.sizeDelta = {side, side};
                auto* slot = go.AddComponent<Image>(Engine::Color{1, 1, 1, 0.55f}, side * 0.22f);
                slot->shadowOffset = {0, -side * 0.03f};
                slot->shadowColor = {0, 0, 0, 0.12f};
                GameObject* bg = GameObject::Create("Background", &go);
                bg->rect.Stretch();
                auto* bgImg = bg->AddComponent<Image>(Engine::Color::White(), side * 0.22f);
                bgImg->raycastTarget = false;
                bgImg->shadowOffset = {0, -side * 0.04f};
                bgImg->shadowColor = {0, 0, 0, 0.2f};
                GameObject* lt = GameObject::Create("Letter", &go);
                lt->rect.Stretch();
                auto* text = lt->AddComponent<Text>("", side * 0.62f, Engine::Color::White());
                GameObject* coin = GameObject::Create("Coin", &go);
                coin->rect.SetAnchor({0.78f, 0.22f});
                coin->rect.sizeDelta = {side * 0.34f, side * 0.34f};
                BuildCoinIcon(*coin);
                coin->SetActive(false);
                auto* button = go.AddComponent<Button>();
                button->pressScale = 0.96f;
                auto* cell = go.AddComponent<WordBoardCell>();
                cell->normalTextColor = Engine::Color::Hex(0x3B3B58);  // hinted letters on the light slot
                cell->letterText = text;
                cell->letterBackground = bgImg;
                cell->coinObject = coin;
            }};
}

// A plain rectangle without graphics, used for the placeholders that hold cells; the layout code
// sets its real size later.
Prefab BareRect(const std::string& name) {
    return {name, [](GameObject& go) { go.rect.sizeDelta = {100, 100}; }};
}

// Parent for pooled objects. It is inactive, so whatever is parked under it is not drawn, and an
// existing container is found by name and reused.
GameObject* MakePoolContainer(GameObject* board) {
    GameObject* c = board->Find("pool_container");
    if (!c) {
        c = GameObject::Create("pool_container", board);
        c->SetActive(false);
    }
    return c;
}
}  // namespace

// ---------------------------------------------------------------- WordBoardCell

void WordBoardCell::Awake() {
    // A second run would add a second listener and report each click twice.
    if (wired_) return;
    wired_ = true;
    if (auto* b = GetComponent<Button>()) b->onClick.AddListener([this] { OnClick(); });
}

void WordBoardCell::OnClick() {
    if (OnCellClicked.Count() > 0) OnCellClicked.Invoke(Row, Col);
}

// Applies the final look of a state without animation. A blank cell keeps its letter text and only
// makes it transparent. The coin disappears on leaving Blank, but HasCoin stays set, so CoinIconOf
// still returns the icon after a reveal.
void WordBoardCell::SetState(State state) {
    CurrentState = state;
    // The found tile shows by its image alone: switching the image costs a fraction of showing
    // and hiding its object, and it draws the same.
    if (letterBackground) letterBackground->SetEnabled(state == State::Found);
    if (letterText) {
        letterText->color = (state == State::Found ? foundTextColor : normalTextColor).WithAlpha(state == State::Blank ? 0.f : 1.f);
    }
    if (state != State::Blank && HasCoin && coinObject) coinObject->SetActive(false);
}

// ---------------------------------------------------------------- WordBoard

void WordBoard::ShowFoundWords(const ActiveLevel& level) {
    // Replays saved progress without animation. Found words and hints may come in any order even
    // where words cross, because SetWordBoardState does not turn a Found cell back into a Hint.
    for (const WordData& w : level.levelData->Words()) {
        if (level.levelSaveData->HasFoundWord(w.Word())) {
            ShowWord(w, false);
        } else if (const auto* flags = level.levelSaveData->HintFlags(w.Word())) {
            for (size_t i = 0; i < flags->size(); ++i)
                if ((*flags)[i]) ShowLetterForHint(w, static_cast<int>(i), false);
        }
    }
}

// Reveals the letters one after another: cell i waits i * delayBetweenCells, so the third cell
// starts after two delays. A null cell is skipped but still uses up its place in the sequence.
// cells_ is a buffer shared with the hint and coin lookups, and each call refills it.
void WordBoard::ShowWord(const WordData& w, bool animate) {
    CellsOf(w, cells_);
    for (size_t i = 0; i < cells_.size(); ++i)
        if (WordBoardCell* cell = cells_[i]) SetWordBoardState(cell, WordBoardCell::State::Found, animate, delayBetweenCells * static_cast<float>(i));
}

void WordBoard::ShowLetterForHint(const WordData& w, int index, bool animate) {
    CellsOf(w, cells_);
    // An index outside the word, or a position without a cell, leaves the board unchanged.
    if (index < 0 || static_cast<size_t>(index) >= cells_.size() || !cells_[static_cast<size_t>(index)]) return;
    SetWordBoardState(cells_[static_cast<size_t>(index)], WordBoardCell::State::Hint, animate, 0);
}

// Gives the coin object of one letter, or null when the index is out of range or the cell carries
// no coin.
GameObject* WordBoard::CoinIconOf(const WordData& w, int letterIndex) {
    CellsOf(w, cells_);
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= cells_.size()) return nullptr;
    WordBoardCell* cell = cells_[static_cast<size_t>(letterIndex)];
    return cell && cell->HasCoin && cell->coinObject ? cell->coinObject.get() : nullptr;
}

void WordBoard::SetWordBoardState(WordBoardCell* cell, WordBoardCell::State state, bool animate, float startDelay) {
    // Found is final: a crossing word that is revealed later neither changes nor animates the
    // shared cell again.
    if (cell->CurrentState == WordBoardCell::State::Found) return;
    // Has to be read before SetState overwrites it, since AnimateCell picks its effects from the
    // old and new state.
    WordBoardCell::State previous = cell->CurrentState;
    cell->SetState(state);
    if (animateInCells && animate) AnimateCell(cell, previous, state, startDelay);
}

// Plays the way from one state to the next; the cell already has its final colours. Blank to Hint
// fades and scales the letter in. Blank to Found does the same and fades in the tile. Hint to
// Found fades in the tile and blends the letter, already visible, from the normal to the found
// colour. Other changes return before a tween is created.
void WordBoard::AnimateCell(WordBoardCell* cell, WordBoardCell::State from, WordBoardCell::State to, float startDelay) {
    using S = WordBoardCell::State;
    Text* letter = cell->letterText.get();
    Image* bg = cell->letterBackground.get();
    bool letterFadesIn = from == S::Blank && (to == S::Hint || to == S::Found);
    bool backgroundFadesIn = to == S::Found && (from == S::Blank || from == S::Hint);
    bool letterScalesIn = letterFadesIn;
    bool letterTurnsFound = from == S::Hint && to == S::Found;
    if (!letterFadesIn && !backgroundFadesIn && !letterTurnsFound) return;
    // One tween moves every part of the cell: a word reveal starts several cells at once.
    Tween& reveal = Tween::Group(cell->gameObject(), animationDuration).SetEase(animationCurve).SetDelay(startDelay);
    // The colour set by SetState serves as the end value, so this must run after it; the start is
    // the same colour with zero alpha.
    auto fadeIn = [&](Graphic* g) {
        if (g) reveal.AndColorOf(g, g->color.WithAlpha(0), g->color);
    };
    if (letterFadesIn) fadeIn(letter);
    if (backgroundFadesIn) fadeIn(bg);
    if (letterScalesIn && letter) reveal.AndScale(letter->gameObject(), {0, 0}, {1, 1});
    if (letterTurnsFound && letter) reveal.AndColorOf(letter, cell->normalTextColor, cell->foundTextColor);
}

void WordBoard::ShakeWord(const WordData& w) { StartCoroutine(ShakeWordOnBoard(&w)); }

// Swings the cells of a word across its reading direction. The word pointer is read only before
// the first wait, so the word must live until then; afterwards the coroutine works from its own
// Refs and skips objects that are null.
Coroutine WordBoard::ShakeWordOnBoard(const WordData* w) {
    std::vector<WordBoardCell*> cells = GetWordGridCells(*w);
    bool vertical = w->IsVerticalOnBoard();
    std::vector<Ref<GameObject>> objs;
    for (auto* c : cells) objs.emplace_back(c ? c->gameObject() : nullptr);
    float d = 1;
    for (int s = 0; s < 5; ++s) {
        for (size_t j = 0; j < objs.size(); ++j) {
            GameObject* go = objs[j].get();
            if (!go) continue;
            // Neighbouring cells move in opposite directions and d flips at each step: an even
            // cell goes to 10, -10, 10, -10 and then 0. The offsets are measured from zero, which
            // is where both layouts place a cell inside its holder.
            float offset = s == 4 ? 0.f : (j % 2 == 0 ? d * 10.f : -d * 10.f);
            Vec2 p = go->rect.anchoredPosition;
            Tween::MoveTo(go, vertical ? Vec2{offset, p.y} : Vec2{p.x, offset}, 0.05f);
        }
        d = -d;
        co_await WaitForSeconds{0.05f};
    }
}

// ---------------------------------------------------------------- WordBoardGrid

void WordBoardGrid::Initialize() {
    // The pool doubles as the mark that setup has been done, so a repeated call does not build a
    // second container.
    if (cellPlacementPool) return;
    cellPlacements.clear();
    wordBoardCells.clear();
    // Used when no template was assigned. The 200 is only the build size; CreateWordGridCell
    // scales each cell to the square computed for the level.
    if (!wordBoardCellTemplate.build) wordBoardCellTemplate = CellPrefab(200);
    poolContainer = MakePoolContainer(gameObject());
    cellPlacementPool = std::make_unique<ObjectPool>(BareRect("cell_template"), 9, poolContainer.get());
    wordBoardCellPool = std::make_unique<ObjectPool>(wordBoardCellTemplate, 9, poolContainer.get());
    GameObject* bc = GameObject::Create("board_container", gameObject());
    bc->rect.SetAnchor({0.5f, 0.5f});
    bc->AddComponent<GridLayoutGroup>();
    auto* fit = bc->AddComponent<ContentSizeFitter>();
    fit->horizontal = fit->vertical = true;
    boardContainer = bc;
}

void WordBoardGrid::Clear() {
    if (!cellPlacementPool) return;
    // Cells first: they sit inside the placeholders.
    wordBoardCellPool->ReturnAll();
    cellPlacementPool->ReturnAll();
    cellPlacements.clear();
    wordBoardCells.clear();
    level_.reset();
}

// The order matters: the layout fixes gridCellSize, the placeholders use it, the cells are
// parented to the placeholders, and saved progress needs the cells. A level without rows or
// columns leaves the board empty.
void WordBoardGrid::Setup(const ActiveLevel& level) {
    if (!cellPlacementPool) Initialize();
    Clear();
    level_ = level;
    int R = level.levelData->BoardRows(), C = level.levelData->BoardCols();
    if (R <= 0 || C <= 0) return;
    LayoutGrid(R, C);
    CreateCellPlacements(R, C);
    CreateWordGridCells(level);
    ShowFoundWords(level);
}

void WordBoardGrid::LayoutGrid(int R, int C) {
    Vec2 size = gameObject()->Size();
    float H = size.y, W = size.x;
    // Takes the largest square that fits both ways after the gaps are removed. For 5 rows and 6
    // columns with spacing 10 in an area 950 wide and 1000 high, the height allows (1000 - 40) / 5
    // = 192 and the width (950 - 50) / 6 = 150, so the result is 150 unless maxCellSize is
    // smaller.
    gridCellSize = std::min({maxCellSize, (H - cellSpacing * static_cast<float>(R - 1)) / static_cast<float>(R),
                             (W - cellSpacing * static_cast<float>(C - 1)) / static_cast<float>(C)});
    auto* grid = boardContainer->GetComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = C;
    grid->cellSpacing = {cellSpacing, cellSpacing};
    grid->cellSize = {gridCellSize, gridCellSize};
}

// Makes a placeholder for every square, including those without a letter, because the layout group
// positions children by their order and a gap would shift all that follow.
void WordBoardGrid::CreateCellPlacements(int R, int C) {
    cellPlacements.assign(static_cast<size_t>(R), std::vector<GameObject*>(static_cast<size_t>(C), nullptr));
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            GameObject* p = cellPlacementPool->Take(boardContainer.get());
            p->name = Format("cell_{0}_{1}", r, c);
            // Pooled objects can come back in another order, so each is moved to the end to keep
            // the children row by row.
            p->SetAsLastSibling();
            p->rect.sizeDelta = {gridCellSize, gridCellSize};
            cellPlacements[static_cast<size_t>(r)][static_cast<size_t>(c)] = p;
        }
}

// Returns the cell at a square, creating it on first use. Where two words cross, the second word
// gets the cell made for the first. Squares outside the board give null.
WordBoardCell* WordBoardGrid::CreateWordGridCell(int row, int col) {
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= wordBoardCells.size() ||
        static_cast<size_t>(col) >= wordBoardCells[static_cast<size_t>(row)].size())
        return nullptr;
    WordBoardCell*& slot = wordBoardCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (slot) return slot;
    GameObject* go = wordBoardCellPool->Take(cellPlacements[static_cast<size_t>(row)][static_cast<size_t>(col)]);
    go->rect.SetAnchor({0.5f, 0.5f});
    go->rect.anchoredPosition = {0, 0};
    auto* cell = go->GetComponent<WordBoardCell>();
    cell->Row = row;
    cell->Col = col;
    cell->HasCoin = false;
    // A pooled cell still carries the listener of its last use; leaving it would raise one click
    // several times.
    cell->OnCellClicked.RemoveAllListeners();
    cell->OnCellClicked.AddListener([this](int r, int c) { RaiseCellClicked(r, c); });
    cell->SetState(WordBoardCell::State::Blank);
    Vec2 s = go->rect.sizeDelta;
    // Scales the template to the square: a 200 cell in a 150 square gets 0.75. The lower limit of
    // 1 prevents a division by zero for a template without size.
    float k = gridCellSize / std::max({s.x, s.y, 1.f});
    go->rect.localScale = {k, k};
    // A cell's whole reveal is one tween it owns.
    if (cell->letterText) cell->letterText->gameObject()->rect.localScale = {1, 1};
    // Stops a reveal left from the cell's last use, which could otherwise keep changing the fresh
    // blank.
    Tween::Cancel(go);
    slot = cell;
    return cell;
}

void WordBoardGrid::CreateWordGridCells(const ActiveLevel& level) {
    int R = level.levelData->BoardRows(), C = level.levelData->BoardCols();
    wordBoardCells.assign(static_cast<size_t>(R), std::vector<WordBoardCell*>(static_cast<size_t>(C), nullptr));
    Engine::Color packColor = PackColor(*level.packInfo);
    for (const WordData& w : level.levelData->Words()) {
        std::u16string chars = ToChars(w.Word());
        // Counts letters along the word and advances in the inner loop header, so it stays in step
        // even when a square is skipped. A word from row 2, column 1 to row 2, column 4 uses 0 to
        // 3.
        int i = 0;
        for (int row = w.BoardRowStartIndex(); row <= w.BoardRowEndIndex(); ++row)
            for (int col = w.BoardColStartIndex(); col <= w.BoardColEndIndex(); ++col, ++i) {
                WordBoardCell* cell = CreateWordGridCell(row, col);
                if (!cell) continue;
                if (cell->letterText && static_cast<size_t>(i) < chars.size())
                    cell->letterText->text = DisplayLetters(CharToUtf8(chars[static_cast<size_t>(i)]));
                if (cell->letterBackground) cell->letterBackground->color = packColor;
                // Once one word has given a shared cell a coin, a crossing word without a coin
                // there cannot remove it. A completed level gets no coins.
                if (!cell->HasCoin) {
                    const auto& coins = w.CoinIndices();
                    bool has = coins && std::find(coins->begin(), coins->end(), i) != coins->end() &&
                               !level.levelSaveData->completed;
                    cell->HasCoin = has;
                    if (cell->coinObject) cell->coinObject->SetActive(has);
                }
            }
    }
}

// Lists the squares in letter order. Squares without a cell are added as null, so that position i
// still means letter i; callers have to check for null.
void WordBoardGrid::CellsOf(const WordData& w, std::vector<WordBoardCell*>& out) {
    out.clear();
    for (int row = w.BoardRowStartIndex(); row <= w.BoardRowEndIndex(); ++row)
        for (int col = w.BoardColStartIndex(); col <= w.BoardColEndIndex(); ++col) out.push_back(CellAt(row, col));
}

// The range check also covers a cleared board, whose table is empty.
WordBoardCell* WordBoardGrid::CellAt(int row, int col) const {
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= wordBoardCells.size() ||
        static_cast<size_t>(col) >= wordBoardCells[static_cast<size_t>(row)].size())
        return nullptr;
    return wordBoardCells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

// ---------------------------------------------------------------- WordBoardList

void ScaleToFit::Apply() {
    GameObject* go = gameObject();
    if (!go->parent()) return;
    Vec2 own = go->Size(), parent = go->parent()->Size();
    if (own.x == 0 || own.y == 0) return;
    float s = std::min({1.f, parent.x / own.x, parent.y / own.y});
    go->rect.localScale = {s, s};
}

// Prepares one pool for each nesting level: columns hold rows, rows hold cell holders, and holders
// hold cells. The row layout leaves child sizes alone, so a holder keeps the size that
// CreateWordBoardCell gives it.
void WordBoardList::Initialize() {
    if (wordBoardCellPool) return;
    wordBoardCells.clear();
    if (!wordBoardCellTemplate.build) wordBoardCellTemplate = CellPrefab(120);
    float rows = static_cast<float>(spaceBetweenRows), letters = static_cast<float>(spaceBetweenLetters);
    Prefab column{"column_container_template", [rows](GameObject& go) {
                      auto* v = go.AddComponent<VerticalLayoutGroup>();
                      v->spacing = rows;
                      v->controlChildWidth = v->controlChildHeight = true;
                      v->forceExpandWidth = v->forceExpandHeight = false;
                  }};
    Prefab row{"row_container_template", [letters](GameObject& go) {
                   auto* h = go.AddComponent<HorizontalLayoutGroup>();
                   h->spacing = letters;
                   h->controlChildWidth = h->controlChildHeight = false;
                   h->forceExpandWidth = h->forceExpandHeight = false;
               }};
    poolContainer = MakePoolContainer(gameObject());
    wordBoardCellPool = std::make_unique<ObjectPool>(wordBoardCellTemplate, 10, poolContainer.get());
    columnContainerPool = std::make_unique<ObjectPool>(column, 10, poolContainer.get());
    rowContainerPool = std::make_unique<ObjectPool>(row, 10, poolContainer.get());
    cellContainerPool = std::make_unique<ObjectPool>(BareRect("cell_template"), 10, poolContainer.get());
    GameObject* bc = GameObject::Create("board_container", gameObject());
    bc->rect.SetAnchor({0.5f, 0.5f});
    auto* h = bc->AddComponent<HorizontalLayoutGroup>();
    h->spacing = static_cast<float>(spaceBetweenColumns);
    h->controlChildWidth = h->controlChildHeight = true;
    h->forceExpandWidth = h->forceExpandHeight = true;
    auto* fit = bc->AddComponent<ContentSizeFitter>();
    fit->horizontal = fit->vertical = true;
    bc->AddComponent<ScaleToFit>();
    boardContainer = bc;
}

void WordBoardList::Clear() {
    if (!wordBoardCellPool) return;
    // Returned from the inside out, so that no container goes back to its pool with pooled
    // children still in it.
    wordBoardCellPool->ReturnAll();
    cellContainerPool->ReturnAll();
    rowContainerPool->ReturnAll();
    columnContainerPool->ReturnAll();
    wordBoardCells.clear();
    level_.reset();
}

void WordBoardList::Setup(const ActiveLevel& level) {
    if (!wordBoardCellPool) Initialize();
    Clear();
    level_ = level;
    CreateWordList(level);
    ShowFoundWords(level);
}

void WordBoardList::CreateWordList(const ActiveLevel& level) {
    const auto& words = level.levelData->Words();
    int N = static_cast<int>(words.size());
    if (N == 0) return;
    // Rounds up: 11 words at 5 per column give (11 + 4) / 5 = 3 columns, if the maximum allows
    // that many.
    int columns = std::min(maxNumberOfColumns, (N + preferredWordsPerColumn - 1) / preferredWordsPerColumn);
    columns = std::max(columns, 1);
    int perColumn = N / columns;
    // The words left over go one each to the first columns, so 11 words in 3 columns become 4, 4
    // and 3.
    int extra = N - perColumn * columns;
    Engine::Color packColor = PackColor(*level.packInfo);
    int k = 0;
    for (int c = 0; c < columns; ++c) {
        GameObject* column = columnContainerPool->Take(boardContainer.get());
        column->name = Format("column_{0}", c);
        column->SetAsLastSibling();
        int count = perColumn + (extra > 0 ? 1 : 0);
        for (int j = 0; j < count && k < N; ++j, ++k) {
            GameObject* row = rowContainerPool->Take(column);
            row->name = Format("word_{0}", k);
            row->SetAsLastSibling();
            CreateWordBoardCells(row, words[static_cast<size_t>(k)], k, packColor);
        }
        if (extra > 0) --extra;
    }
}

// Here Row is the index of the word and Col the index of the letter, not board coordinates as in
// the grid, so click handlers must read the pair according to the layout.
void WordBoardList::CreateWordBoardCells(GameObject* row, const WordData& w, int k, Engine::Color packColor) {
    std::u16string chars = ToChars(w.Word());
    std::vector<WordBoardCell*> cells;
    for (size_t i = 0; i < chars.size(); ++i) {
        WordBoardCell* cell = CreateWordBoardCell(row, CharToUtf8(chars[i]), w.AwardCoins(), packColor);
        cell->gameObject()->parent()->name = Format("cell_{0}_{1}", k, static_cast<int>(i));
        cell->Row = k;
        cell->Col = static_cast<int>(i);
        cell->OnCellClicked.RemoveAllListeners();
        cell->OnCellClicked.AddListener([this](int r, int c) { RaiseCellClicked(r, c); });
        cells.push_back(cell);
    }
    // CellsOf looks the row up by the same word text, so both places must use the same key.
    wordBoardCells[w.Word()] = std::move(cells);
}

// Unlike the grid, which places coins by letter index, the list gives all letters of a word the
// same coin flag.
WordBoardCell* WordBoardList::CreateWordBoardCell(GameObject* parent, const std::string& letter, bool hasCoin,
                                                  Engine::Color packColor) {
    GameObject* holder = cellContainerPool->Take(parent);
    holder->SetAsLastSibling();
    GameObject* go = wordBoardCellPool->Take(holder);
    go->rect.SetAnchor({0.5f, 0.5f});
    go->rect.anchoredPosition = {0, 0};
    go->rect.localScale = {1, 1};
    // The row spaces its holders by their own size, so the holder takes over the size of the cell.
    holder->rect.sizeDelta = go->rect.sizeDelta;
    auto* cell = go->GetComponent<WordBoardCell>();
    if (cell->letterText) cell->letterText->text = DisplayLetters(letter);
    if (cell->letterBackground) cell->letterBackground->color = packColor;
    cell->SetState(WordBoardCell::State::Blank);
    cell->HasCoin = hasCoin;
    if (cell->coinObject) cell->coinObject->SetActive(hasCoin);
    // A cell's whole reveal is one tween it owns.
    if (cell->letterText) cell->letterText->gameObject()->rect.localScale = {1, 1};
    Tween::Cancel(go);
    return cell;
}

// An unknown word gives an empty list, which makes ShowWord do nothing and the hint and coin
// lookups return early.
void WordBoardList::CellsOf(const WordData& w, std::vector<WordBoardCell*>& out) {
    out.clear();
    auto it = wordBoardCells.find(w.Word());
    if (it != wordBoardCells.end()) out.assign(it->second.begin(), it->second.end());
}

// ---------------------------------------------------------------- ExtraWords

void ExtraWords::SetNumExtraWordsFound(int value) {
    if (extraWordsText) extraWordsText->text = std::to_string(value);
}

// Swings the counter sideways around the position read at the start. From x0 = 40 the targets are
// 50, 30, 50, 30 and finally 40, one every 0.05 seconds.
Coroutine ExtraWords::ShakeContainer() {
    GameObject* go = gameObject();
    float x0 = go->rect.anchoredPosition.x;
    float d = 1;
    for (int s = 0; s < 5; ++s) {
        float x = s == 4 ? x0 : x0 + 10 * d;
        Tween::MoveTo(go, {x, go->rect.anchoredPosition.y}, 0.05f);
        d = -d;
        co_await WaitForSeconds{0.05f};
    }
}

}  // namespace WordConnect
