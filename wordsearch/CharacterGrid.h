#pragma once
// The letter grid: lays a board out in cells, turns a finger drag into a straight line of cells
// snapped to one of eight directions, and highlights found words. It raises the line the player
// let go of; the controller judges it and tells the grid what to show.
#include <optional>
#include <vector>

#include "platform/UI.h"
#include "wordsearch/core/Board.h"
#include "wordsearch/core/Random.h"

namespace WordSearch {

class CharacterGridItem : public Engine::Component {
public:
    int Row = 0;
    int Col = 0;
    Engine::Ref<Engine::Text> letter;
};

class CharacterGrid : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IDragHandler,
                      public Engine::IPointerUpHandler {
public:
    enum class HighlightType { Random = 0, Range = 1, Custom = 2 };

    float maxCellSize = 110;
    Engine::Vec2 spacing{6, 6};
    Engine::Padding padding{24, 24, 24, 24};
    float letterFontSize = 64;
    Engine::Color letterColor = Engine::Color::Hex(0x3A2E5C);
    Engine::Vec2 letterOffsetInCell{0, 0};
    float highlightExtraSize = 8;
    float highlightAlpha = 0.55f;
    HighlightType highlightType = HighlightType::Range;
    int redMin = 90, redMax = 255, greenMin = 90, greenMax = 230, blueMin = 120, blueMax = 255;
    std::vector<Engine::Color> customColors;

    // Whether lines may be drawn now (the controller's board is active).
    std::function<bool()> canSelect;
    // The player let go of a line from the first cell to the second.
    Engine::Event<Position, Position> OnLineSelected;

    void Initialize();
    void Setup(const Board& board);
    void Clear();
    void HighlightWord(Position start, Position end, bool useSelectedColour);
    // The found word rising from the middle of its line, in the finger highlight's colour.
    void ShowFloatingWord(const std::string& word, Position start, Position end);

    // Snaps the line from `start` towards `target` to one of eight directions, kept on the board.
    static Position SnapEnd(Position start, Position target, int rowCount, int columnCount);
    // The cell under a canvas point, if any.
    std::optional<Position> HitCell(Engine::Vec2 canvasPoint) const;
    Engine::Vec2 CellCentre(Position cell) const;  // canvas units
    float CurrentCellSize() const { return currentCellSize_; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Highlights() const { return highlights_; }
    Engine::Color NextHighlightColour();

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    Random random{12345};

private:
    Engine::Vec2 CellLocal(Position cell) const;  // in the container, from its centre, y up
    void PlaceBar(Engine::GameObject* bar, Position start, Position end) const;
    void UpdateSelection(Engine::Vec2 canvasPoint);

    const Board* currentBoard_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
    float currentScale_ = 1;
    float currentCellSize_ = 0;
    Engine::Ref<Engine::GameObject> gridContainer_;
    Engine::Ref<Engine::GameObject> overlayContainer_;
    std::vector<std::vector<Engine::Ref<CharacterGridItem>>> characterItems_;
    std::vector<Engine::Ref<Engine::GameObject>> highlights_;
    Engine::Ref<Engine::GameObject> selectingHighlight_;
    bool isSelecting_ = false;
    std::optional<Position> startCharacter_;
    std::optional<Position> lastEndCharacter_;
};

}  // namespace WordSearch
