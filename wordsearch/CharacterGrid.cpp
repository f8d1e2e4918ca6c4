/*
 * Lays out the letter cells of a word search board and turns a pointer drag into a straight line
 * of cells. Initialize has to run first, since it makes the containers that Setup and the bars
 * fill. A press starts a selection, each drag moves its end through HitCell and SnapEnd, and the
 * release hands start and end to OnLineSelected. Cell creation, hit testing and bar placement
 * share the geometry of CellLocal, so they agree as long as the sizes set in Setup stay unchanged.
 */
#include "wordsearch/CharacterGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Tween.h"
#include "wordsearch/core/WordSearchRules.h"

namespace WordSearch {

using namespace Engine;

namespace {
int SignOf(int value) { return value < 0 ? -1 : 1; }  // 0 counts as positive
}  // namespace

// The one selecting bar is made here, hidden, and reused for every drag; bars for highlighted
// words are made later, one each.
void CharacterGrid::Initialize() {
    gridContainer_ = GameObject::CreateStretched("grid_container", gameObject());
    gridContainer_->AddComponent<CanvasGroup>();
    overlayContainer_ = GameObject::CreateStretched("grid_overlay_container", gameObject());
    GameObject* finger = GameObject::CreateAt("selecting_highlight", overlayContainer_.get(), {0.5f, 0.5f}, {10, 10});
    auto* image = finger->AddComponent<Image>(Color::White(), 1000);
    image->raycastTarget = false;
    finger->SetActive(false);
    selectingHighlight_ = finger;
}

// Returns to the state without a board but keeps the containers and the selecting bar, which is
// only hidden. lastEndCharacter_ may stay set, because it is not read until OnPointerDown has set
// it again.
void CharacterGrid::Clear() {
    for (auto& row : characterItems_)
        for (auto& item : row)
            if (item) World::Destroy(item->gameObject());
    characterItems_.clear();
    for (auto& bar : highlights_)
        if (bar) World::Destroy(bar.get());
    highlights_.clear();
    currentBoard_ = nullptr;
    rows_ = columns_ = 0;
    isSelecting_ = false;
    startCharacter_.reset();
    if (selectingHighlight_) selectingHighlight_->SetActive(false);
}

// Keeps the address of the board, not a copy, so the board must live until the next Clear or
// Setup.
void CharacterGrid::Setup(const Board& board) {
    Clear();
    rows_ = board.rowSize;
    columns_ = board.columnSize;
    const Vec2 area = gameObject()->Size();
    const float sx = spacing.x * currentScale_;
    const float sy = spacing.y * currentScale_;
    // What remains after gaps and padding is shared among the columns; std::max avoids a division
    // by zero on an empty board.
    const float byWidth = (area.x - sx * static_cast<float>(columns_ - 1) - padding.left - padding.right) /
                          static_cast<float>(std::max(columns_, 1));
    const float byHeight = (area.y - sy * static_cast<float>(rows_ - 1) - padding.top - padding.bottom) /
                           static_cast<float>(std::max(rows_, 1));
    // The smallest of the three keeps cells square and inside both directions. Without gaps or
    // padding, an area of 600 by 900 with 10 columns and 10 rows gives 60 and 90; with a maximum
    // of 100 the cell is 60 and the scale 0.6.
    currentCellSize_ = std::min({byWidth, byHeight, maxCellSize});
    currentScale_ = currentCellSize_ / maxCellSize;

    for (int row = 0; row < rows_; ++row) {
        characterItems_.emplace_back();
        for (int col = 0; col < columns_; ++col) {
            // CellLocal reads the counts, cell size and scale, so these must be final before the
            // first cell is placed.
            GameObject* cell = GameObject::CreateAt("cell_" + std::to_string(row) + "_" + std::to_string(col),
                                                    gridContainer_.get(), {0.5f, 0.5f},
                                                    {currentCellSize_, currentCellSize_}, CellLocal({row, col}));
            auto* back = cell->AddComponent<Image>(Color::Hex(0xF4F1FF), currentCellSize_ * 0.28f);
            back->raycastTarget = true;
            auto* item = cell->AddComponent<CharacterGridItem>();
            item->Row = row;
            item->Col = col;
            GameObject* letterObject = GameObject::CreateStretched("letter", cell);
            letterObject->rect.anchoredPosition = letterOffsetInCell * currentScale_;
            // Only the displayed letter is upper-cased; the board's own character stays as it is.
            auto* letter = letterObject->AddComponent<Text>(
                ToUpper(ToUtf8(board.boardCharacters[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)])),
                letterFontSize * currentScale_, letterColor);
            letter->font = FontFace::Display;
            item->letter = letter;
            characterItems_.back().push_back(item);
        }
    }
    currentBoard_ = &board;
    if (auto* group = gridContainer_->GetComponent<CanvasGroup>())
        Tween::AlphaOf(group, 0, 1, 0.4f).SetEase(Ease::OutQuad);
}

// Gives the cell's centre relative to the middle of the whole block, with row 0 at the top and y
// growing upward. Three columns of 60 with gaps of 10 make a block of 200, and their centres lie
// at -70, 0 and 70.
Vec2 CharacterGrid::CellLocal(Position cell) const {
    const float sx = spacing.x * currentScale_;
    const float sy = spacing.y * currentScale_;
    const float blockWidth = static_cast<float>(columns_) * currentCellSize_ + static_cast<float>(columns_ - 1) * sx;
    const float blockHeight = static_cast<float>(rows_) * currentCellSize_ + static_cast<float>(rows_ - 1) * sy;
    return {-blockWidth / 2 + currentCellSize_ / 2 + static_cast<float>(cell.col) * (currentCellSize_ + sx),
            blockHeight / 2 - currentCellSize_ / 2 - static_cast<float>(cell.row) * (currentCellSize_ + sy)};
}

Vec2 CharacterGrid::CellCentre(Position cell) const {
    return (gridContainer_ ? gridContainer_->WorldCenter() : Vec2{0, 0}) + CellLocal(cell);
}

// Gaps belong to the cells beside them. The lower edge counts and the upper does not, so a point
// between two cells hits just one of them; beyond the outer half gap nothing is hit.
std::optional<Position> CharacterGrid::HitCell(Vec2 canvasPoint) const {
    const float sx = spacing.x * currentScale_;
    const float sy = spacing.y * currentScale_;
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < columns_; ++col) {
            const Vec2 centre = CellCentre({row, col});
            // the cell's rectangle grown by half the gap on every side
            const float x = canvasPoint.x - centre.x + (currentCellSize_ + sx) / 2;
            const float y = canvasPoint.y - centre.y + (currentCellSize_ + sy) / 2;
            if (x >= 0 && x < currentCellSize_ + sx && y >= 0 && y < currentCellSize_ + sy) return Position{row, col};
        }
    }
    return std::nullopt;
}

// Bends the offset from start to target into a row, a column or a diagonal, then shortens it to
// the board. The start must itself lie on the board.
Position CharacterGrid::SnapEnd(Position start, Position target, int rowCount, int columnCount) {
    int dc = target.col - start.col;
    int dr = target.row - start.row;
    // The other diagonal, dr == -dc, enters this block too but comes out unchanged.
    if (!(dc == 0 || dr == 0 || dr == dc)) {
        const int absC = std::abs(dc);
        const int absR = std::abs(dr);
        if (absC > absR) {
            // Mostly sideways: 5 columns and 3 rows become a diagonal of 3, while 5 columns and 2
            // rows become a plain row.
            if (absC - absR <= absR) dc = absR * SignOf(dc);
            else dr = 0;
        } else {
            // Mostly up or down: 5 rows and 3 columns become a diagonal of 5, 5 rows and 2 columns
            // a plain column. The diagonal takes the longer distance here, so it can pass the side
            // edge.
            if (absR - absC <= absC) dc = absR * SignOf(dc);
            else dc = 0;
        }
    }
    // For a target on the board, only that widened diagonal gets here. From row 0, column 3
    // towards row 5, column 0, dc becomes -5, is cut to -3, and dr follows to 3, ending at row 3,
    // column 0.
    if (start.col + dc < 0) {
        dc = -start.col;
        dr = std::abs(dc) * SignOf(dr);
    } else if (start.col + dc >= columnCount) {
        dc = columnCount - 1 - start.col;
        dr = std::abs(dc) * SignOf(dr);
    }
    // A diagonal can still leave the board through the top or bottom: shorten it to match, so
    // the line never reads outside the board.
    if (dr != 0 && dc != 0) {
        // Both offsets get the same shortened length, so the line stays a true diagonal.
        int limit = std::abs(dc);
        if (start.row + dr < 0) limit = std::min(limit, start.row);
        if (start.row + dr >= rowCount) limit = std::min(limit, rowCount - 1 - start.row);
        dr = limit * SignOf(dr);
        dc = limit * SignOf(dc);
    } else {
        // std::clamp needs its upper bound not below the lower one; std::max ensures that when
        // there are no rows.
        dr = std::clamp(start.row + dr, 0, std::max(rowCount - 1, 0)) - start.row;
    }
    return {start.row + dr, start.col + dc};
}

// Every call draws anew, so a colour that must last has to be kept by the caller; the selecting
// bar's image does that for a drag.
Color CharacterGrid::NextHighlightColour() {
    Color colour = Color::White();
    switch (highlightType) {
        case HighlightType::Random:
            colour = Color(static_cast<float>(random.NextDouble()), static_cast<float>(random.NextDouble()),
                           static_cast<float>(random.NextDouble()));
            break;
        case HighlightType::Range:
            colour = Color(static_cast<float>(random.Range(redMin, redMax)) / 255.0f,
                           static_cast<float>(random.Range(greenMin, greenMax)) / 255.0f,
                           static_cast<float>(random.Range(blueMin, blueMax)) / 255.0f);
            break;
        case HighlightType::Custom:
            // With an empty list the colour stays white, so a bar can still be shown.
            if (customColors.empty()) Log::Error("[CharacterGrid] Custom Colors is empty.");
            else colour = customColors[random.Below(static_cast<std::uint32_t>(customColors.size()))];
            break;
    }
    // Replaces whatever alpha the chosen colour had, custom colours included.
    colour.a = highlightAlpha;
    return colour;
}

// Centres the bar between the two cells and turns it along the line. The length runs from centre
// to centre, so one more cell size is added to cover both end cells: centres 210 apart with cells
// of 60 give 270 plus the extra. A single cell has length 0 and angle 0.
void CharacterGrid::PlaceBar(GameObject* bar, Position start, Position end) const {
    const Vec2 from = CellLocal(start);
    const Vec2 to = CellLocal(end);
    const Vec2 delta = to - from;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const float extra = highlightExtraSize * currentScale_;
    bar->rect.anchoredPosition = (from + to) * 0.5f;
    bar->rect.sizeDelta = {length + currentCellSize_ + extra, currentCellSize_ * 0.86f};
    bar->rect.localRotation = std::atan2(delta.y, delta.x) * 180.0f / 3.14159265f;
    if (auto* image = bar->GetComponent<Image>()) image->cornerRadius = currentCellSize_;
}

// With useSelectedColour the bar takes the colour of the latest drag, which the selecting bar
// keeps even while hidden; otherwise a new colour is drawn.
void CharacterGrid::HighlightWord(Position start, Position end, bool useSelectedColour) {
    GameObject* bar = GameObject::CreateAt("highlight_" + std::to_string(highlights_.size()), overlayContainer_.get(),
                                           {0.5f, 0.5f}, {10, 10});
    Color colour = useSelectedColour && selectingHighlight_ ? selectingHighlight_->GetComponent<Image>()->color
                                                            : NextHighlightColour();
    auto* image = bar->AddComponent<Image>(colour, 1000);
    image->raycastTarget = false;
    PlaceBar(bar, start, end);
    highlights_.push_back(bar);
    // The new bar was added after the selecting bar, so that one is moved back to the end of the
    // siblings.
    if (selectingHighlight_) selectingHighlight_->SetAsLastSibling();
}

void CharacterGrid::ShowFloatingWord(const std::string& word, Position start, Position end) {
    Color colour = selectingHighlight_ ? selectingHighlight_->GetComponent<Image>()->color : Color::White();
    // The selecting bar's colour carries highlightAlpha; the word starts opaque and is faded by
    // its own tween below.
    colour.a = 1;
    const Vec2 middle = (CellLocal(start) + CellLocal(end)) * 0.5f;
    GameObject* floating = GameObject::CreateAt("floating_word", overlayContainer_.get(), {0.5f, 0.5f},
                                                {currentCellSize_ * 8, currentCellSize_ * 1.4f}, middle);
    auto* text = floating->AddComponent<Text>(ToUpper(word), 72 * std::max(currentScale_, 0.7f), Color::Hex(0x3A2E5C));
    text->font = FontFace::Display;
    text->color = Color::Lerp(colour, Color::Hex(0x3A2E5C), 0.45f);
    Tween::Move(floating, middle, middle + Vec2{0, 75}, 1.0f);
    // highlights_ does not hold this object, so Clear leaves it alone and the end of the fade
    // destroys it.
    Tween::AlphaOf(text, 1, 0, 1.0f).OnComplete([floating] { World::Destroy(floating); });
}

// Off the grid the line keeps its last end, which is already snapped and so is not snapped again.
void CharacterGrid::UpdateSelection(Vec2 canvasPoint) {
    if (!startCharacter_) return;
    const auto hit = HitCell(canvasPoint);
    const Position target = hit ? *hit : lastEndCharacter_.value_or(*startCharacter_);
    const Position end = hit ? SnapEnd(*startCharacter_, target, rows_, columns_) : target;
    PlaceBar(selectingHighlight_.get(), *startCharacter_, end);
    lastEndCharacter_ = end;
}

// An unset canSelect counts as a refusal. The colour is drawn once per press, so it stays the same
// throughout the drag and for a highlight that reuses it.
void CharacterGrid::OnPointerDown(PointerEventData& data) {
    if (!canSelect || !canSelect() || !currentBoard_) return;
    const auto hit = HitCell(data.position);
    if (!hit) return;
    isSelecting_ = true;
    startCharacter_ = *hit;
    lastEndCharacter_ = *hit;
    selectingHighlight_->GetComponent<Image>()->color = NextHighlightColour();
    selectingHighlight_->SetActive(true);
    selectingHighlight_->SetAsLastSibling();
    UpdateSelection(data.position);
}

void CharacterGrid::OnDrag(PointerEventData& data) {
    if (isSelecting_) UpdateSelection(data.position);
}

// The release point is applied first, so the reported line ends where the pointer was let go.
// canSelect is asked again because the answer may have changed during the drag. A press and
// release on one cell reports that cell as both start and end.
void CharacterGrid::OnPointerUp(PointerEventData& data) {
    if (isSelecting_) UpdateSelection(data.position);
    if (isSelecting_ && startCharacter_ && lastEndCharacter_ && canSelect && canSelect())
        OnLineSelected.Invoke(*startCharacter_, *lastEndCharacter_);
    // The selection is dropped even when nothing was reported, so the next drag starts clean.
    startCharacter_.reset();
    isSelecting_ = false;
    if (selectingHighlight_) selectingHighlight_->SetActive(false);
}

}  // namespace WordSearch
