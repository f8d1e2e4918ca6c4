/*
 * Lays out the letter tiles of the active board and turns a drag across them into a word. Setup
 * places the tiles from the board state; a drag adds neighbouring tiles one by one, and its end
 * checks the word against the board's list. A new word is announced through OnWordFound, whose
 * listener may call Setup again, so the selection is cleared before the event is sent. The list of
 * tiles is indexed by board position and holds null where no tile was placed.
 */
#include "wordgame/LetterBoard.h"

#include <algorithm>

#include "shell/SoundManager.h"
#include "wordgame/GameManager.h"

namespace Corvane::WordGame {

using namespace Engine;

void LetterTile::SetSelected(bool selected) {
    Selected = selected;
    if (background) background->color = selected ? selectedBackground : normalBackground;
    if (letterText) letterText->color = selected ? selectedLetter : normalLetter;
    gameObject()->rect.localScale = selected ? Vec2{1.06f, 1.06f} : Vec2{1, 1};
}

void LetterBoard::Initialize() { ClearSelection(); }

// Rebuilds the board from the state, which replaces the words found so far as well as the tiles.
// Without a manager or a container, or with a size of zero or less, the lists are updated but no
// tile is placed.
void LetterBoard::Setup(const BoardState& boardState) {
    GameManager* manager = GameManager::Exists() ? GameManager::Instance() : nullptr;
    // Done first, so that selected tiles lose their highlight and larger scale before they return
    // to the pool.
    ClearSelection();
    if (manager)
        for (LetterTile* tile : letterTiles_)
            if (tile) manager->LetterTilePool().Return(tile->gameObject());
    letterTiles_.assign(boardState.tileStates.size(), nullptr);
    currentBoardSize_ = boardState.wordBoardSize;
    currentWords_ = boardState.words;
    foundWords_.clear();
    for (size_t w = 0; w < boardState.words.size(); ++w)
        if (boardState.foundWords[w]) foundWords_.push_back(boardState.words[w]);
    if (!manager || !tileContainer || currentBoardSize_ <= 0) return;

    const float side = tileContainer->Size().x;
    // The gaps are taken off before the side is divided: a side of 320 with spacing 10 and 3 tiles
    // a row gives (320 - 20) / 3 = 100.
    currentTileSize_ = (side - tileSpacing * static_cast<float>(currentBoardSize_ - 1)) / static_cast<float>(currentBoardSize_);
    for (size_t i = 0; i < boardState.tileStates.size(); ++i) {
        // Other positions get no tile, and their null entry keeps the remaining indices equal to
        // board positions.
        if (boardState.tileStates[i] != BoardState::TileState::UsedButNotFound) continue;
        GameObject* go = manager->LetterTilePool().Take(tileContainer.get());
        go->name = "Tile" + std::to_string(i);
        const int row = static_cast<int>(i) / currentBoardSize_, column = static_cast<int>(i) % currentBoardSize_;
        go->rect.SetAnchor({0, 1});
        go->rect.pivot = {0.5f, 0.5f};
        go->rect.sizeDelta = {currentTileSize_, currentTileSize_};
        // Measured from the container's top left corner to the tile's centre, with y going down as
        // negative. With tiles of 100, spacing 10 and 3 a row, index 5 is row 1, column 2, and
        // lands at (270, -160).
        go->rect.anchoredPosition = {(currentTileSize_ + tileSpacing) * static_cast<float>(column) + currentTileSize_ / 2,
                                     -((currentTileSize_ + tileSpacing) * static_cast<float>(row) + currentTileSize_ / 2)};
        go->rect.localScale = {1, 1};
        auto* tile = go->GetComponent<LetterTile>();
        tile->TileIndex = static_cast<int>(i);
        tile->Letter = boardState.tileLetters[i];
        // Tiles come from a pool, so the flags and colours of their last use have to be reset.
        tile->Found = false;
        tile->SetSelected(false);
        if (tile->letterText) tile->letterText->text = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(tile->Letter))));
        if (tile->letterText) tile->letterText->fontSize = currentTileSize_ * 0.55f;
        if (tile->background) tile->background->cornerRadius = currentTileSize_ * 0.22f;
        letterTiles_[i] = tile;
    }
}

void LetterBoard::OnBeginDrag(PointerEventData& e) {
    GameManager* manager = GameManager::Exists() ? GameManager::Instance() : nullptr;
    // A found word still flying: the board waits until it has landed.
    if (manager && manager->AnimatingWord()) return;
    dragging_ = true;
    // A drag is reported only after the pointer has moved, so the point where it went down is
    // tried first; otherwise the first letter could be missed.
    UpdateSelection(e.pressPosition);
    UpdateSelection(e.position);
}

void LetterBoard::OnDrag(PointerEventData& e) {
    if (dragging_) UpdateSelection(e.position);
}

void LetterBoard::OnEndDrag(PointerEventData& /*e*/) {
    if (!dragging_) return;
    dragging_ = false;
    TrySelectedWord();
}

bool LetterBoard::MaySelect(const LetterTile* tile) const {
    // Any tile may start a word; each later one must be a neighbour of the tile selected last.
    if (selectedLetterTiles_.empty()) return true;
    return AreNeighbourTiles(selectedLetterTiles_.back()->TileIndex, tile->TileIndex, currentBoardSize_);
}

void LetterBoard::UpdateSelection(Vec2 canvasPoint) {
    // The touch area is a square around the tile's centre, scaled by tileTouchOffset: a tile of
    // 100 with an offset of 0.8 reacts within 40 units each way, which leaves room to pass
    // diagonally between two others.
    const float half = currentTileSize_ * tileTouchOffset * 0.5f;
    for (LetterTile* tile : letterTiles_) {
        // Tiles of found words fly off to the word grid and back to the pool; they are no longer here.
        if (!tile || !tile->IsAlive() || tile->gameObject()->parent() != tileContainer.get()) continue;
        const Vec2 centre = tile->gameObject()->WorldCenter();
        if (!(canvasPoint.x > centre.x - half && canvasPoint.x < centre.x + half && canvasPoint.y > centre.y - half &&
              canvasPoint.y < centre.y + half))
            continue;
        // The pointer is on this tile, so the search ends here. Going back over a selected tile
        // changes nothing; letters are not taken off again.
        if (tile->Selected || tile->Found || !MaySelect(tile)) return;
        tile->SetSelected(true);
        selectedLetterTiles_.push_back(tile);
        selectedWord_ += tile->Letter;
        RedrawLine();
        if (auto* sound = SoundManager::Instance()) sound->Play("letter-selected");
        OnSelectedWordChanged.Invoke(selectedWord_);
        return;
    }
}

void LetterBoard::TrySelectedWord() {
    const bool isWord = std::find(currentWords_.begin(), currentWords_.end(), selectedWord_) != currentWords_.end();
    const bool found = std::find(foundWords_.begin(), foundWords_.end(), selectedWord_) != foundWords_.end();
    if (isWord && !found) {
        // Noted here at once, so the same word is refused if it is selected again before the next
        // Setup.
        foundWords_.push_back(selectedWord_);
        for (LetterTile* tile : selectedLetterTiles_) tile->Found = true;
        // True when every tile placed has been used; null entries count as done.
        const bool all = std::all_of(letterTiles_.begin(), letterTiles_.end(), [](const LetterTile* t) { return !t || t->Found; });
        // Copies, because ClearSelection empties the originals before the event passes them on.
        const std::string word = selectedWord_;
        const std::vector<LetterTile*> tiles = selectedLetterTiles_;
        ClearSelection();
        OnWordFound.Invoke(word, tiles, all);
    } else {
        if (!selectedWord_.empty())
            if (auto* sound = SoundManager::Instance()) sound->Play("word-invalid");
        ClearSelection();
    }
    // Sent after a hit and a miss alike, so whatever displays the current word is emptied.
    OnSelectedWordChanged.Invoke(std::string());
}

void LetterBoard::ClearSelection() {
    // Only the highlight is taken off; Found stays set, so tiles of a found word cannot be
    // selected again.
    for (LetterTile* tile : selectedLetterTiles_)
        if (tile && tile->IsAlive()) tile->SetSelected(false);
    selectedLetterTiles_.clear();
    selectedWord_.clear();
    RedrawLine();
}

void LetterBoard::RedrawLine() {
    if (!line) return;
    line->Clear();
    if (!enableLine || selectedLetterTiles_.empty()) return;
    // Points in the line object's own space, which lies over the tile container.
    GameObject* space = line->gameObject();
    // Tile centres are world positions; subtracting the line object's centre gives points relative
    // to it.
    const Vec2 origin = space->WorldCenter();
    auto local = [&](const LetterTile* tile) { return tile->gameObject()->WorldCenter() - origin; };
    for (size_t i = 1; i < selectedLetterTiles_.size(); ++i)
        line->AddLine(local(selectedLetterTiles_[i - 1]), local(selectedLetterTiles_[i]), lineWidth, lineColor);
    // Circles of half the line width round off the joints, and a larger one marks the latest
    // letter: with a width of 20 the sizes are 10 and 18.
    for (const LetterTile* tile : selectedLetterTiles_) line->AddCircle(local(tile), lineWidth * 0.5f, lineColor);
    line->AddCircle(local(selectedLetterTiles_.back()), lineWidth * 0.9f, lineColor);
}

}  // namespace Corvane::WordGame
