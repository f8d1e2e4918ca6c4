#pragma once
// The letter board of the word-building game: the level's square of tiles, selected by dragging
// over neighbouring tiles, with a line through the selection; a word is judged on release.
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/UI.h"
#include "wordgame/core/BoardState.h"

namespace Corvane::WordGame {

class LetterTile : public Engine::Component {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Text> letterText;
    Engine::Color normalBackground = Engine::Color::White();
    Engine::Color selectedBackground = Engine::Color::Hex(0xFF8A3D);
    Engine::Color normalLetter = Engine::Color::Hex(0x3A2E5C);
    Engine::Color selectedLetter = Engine::Color::White();

    int TileIndex = 0;
    bool Selected = false;
    bool Found = false;
    char Letter = 0;

    void SetSelected(bool selected);
};

class LetterBoard : public Engine::Component,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    // Settings.
    Engine::Ref<Engine::GameObject> tileContainer;  // the square the tiles fill
    float tileTouchOffset = 0.8f;                   // the part of a tile that reacts to the finger
    float tileSpacing = 18;
    bool enableLine = true;
    Engine::Ref<Engine::MeshGraphic> line;          // drawn over tileContainer's space
    float lineWidth = 34;
    Engine::Color lineColor = Engine::Color::Hex(0xFF8A3D, 0.75f);

    // Events.
    Engine::Event<std::string, std::vector<LetterTile*>, bool> OnWordFound;
    Engine::Event<std::string> OnSelectedWordChanged;

    void Initialize();
    void Setup(const BoardState& boardState);

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    // The selection for a finger at a canvas point.
    void UpdateSelection(Engine::Vec2 canvasPoint);
    void TrySelectedWord();

    const std::vector<LetterTile*>& LetterTiles() const { return letterTiles_; }
    const std::string& SelectedWord() const { return selectedWord_; }
    int CurrentBoardSize() const { return currentBoardSize_; }

private:
    bool MaySelect(const LetterTile* tile) const;
    void RedrawLine();
    void ClearSelection();

    std::vector<LetterTile*> letterTiles_;  // one per board position, null where there is no tile
    std::vector<LetterTile*> selectedLetterTiles_;
    std::vector<std::string> currentWords_;
    std::vector<std::string> foundWords_;
    int currentBoardSize_ = 0;
    float currentTileSize_ = 0;
    std::string selectedWord_;
    bool dragging_ = false;
};

}  // namespace Corvane::WordGame
