/*
 * Builds and updates the panel of words for a board, as rows of items or as one centred item taken
 * from a queue. Setup() empties the panel and fills it from the board's used words; SetWordFound()
 * then either marks an item or moves the queue on, depending on the mode given to Setup(). Items
 * are looked up by the word without spaces, while the label shows it in capitals. Initialize() has
 * to run before Setup(), which uses the container it creates.
 */
#include "wordsearch/WordList.h"

#include <algorithm>

#include "platform/Core.h"
#include "platform/Tween.h"
#include "wordsearch/core/WordSearchRules.h"

namespace WordSearch {

using namespace Engine;


// Fills rows greedily: an item joins the current row until the row's length, one trailing gap
// included, reaches an equal share of the whole. Four items 100 wide with gap 10 in 2 rows give a
// target of (400 + 30) / 2 = 215; two items reach 220, so the row closes and the third starts the
// next. Items wider than zero never need more than `rows` rows, but may fill fewer.
WordListLayoutGroup::Result WordListLayoutGroup::Lay(const std::vector<Vec2>& itemSizes, int spacing, int rows,
                                                     Padding padding) {
    Result result;
    const float gap = static_cast<float>(spacing);
    const int rowCount = std::max(rows, 1);
    // Returning here keeps the unsigned size() - 1 from wrapping and front() from being called on
    // an empty vector.
    if (itemSizes.empty()) {
        result.size = {padding.left + padding.right, padding.top + padding.bottom};
        return result;
    }
    float total = 0;
    for (const auto& size : itemSizes) total += size.x;
    const float target = (total + gap * static_cast<float>(itemSizes.size() - 1)) / static_cast<float>(rowCount);
    const float x0 = padding.left;
    const float y0 = padding.top;
    float x = x0;
    float y = y0;
    float longestRow = 0;
    for (const auto& size : itemSizes) {
        result.positions.push_back({x, y});
        x += size.x + gap;
        if (x - x0 >= target) {
            longestRow = std::max(longestRow, x - x0);  // a row's items plus one gap each
            x = x0;
            y += size.y + gap;
        }
    }
    // The height counts all rowCount rows at the first item's height, even if fewer were filled,
    // so items are expected to be equally high. A last row left open is shorter than the target
    // and cannot be the longest.
    result.size = {longestRow + padding.left + padding.right,
                   static_cast<float>(rowCount - 1) * gap + static_cast<float>(rowCount) * itemSizes.front().y +
                       padding.top + padding.bottom};
    return result;
}

void WordListLayoutGroup::Arrange() {
    auto children = LayoutChildren();
    std::vector<Vec2> sizes;
    for (auto* child : children) sizes.push_back(PreferredOf(child));
    const Result laid = Lay(sizes, static_cast<int>(spacing), rows, padding);
    // centre the rows in the group's rectangle
    const Vec2 own = gameObject()->Size();
    // Clamped at zero, so rows too large for the group start at its top left corner instead of
    // being pushed out beyond it.
    const float offsetX = std::max(0.0f, (own.x - laid.size.x) / 2);
    const float offsetY = std::max(0.0f, (own.y - laid.size.y) / 2);
    for (std::size_t i = 0; i < children.size(); ++i)
        Place(children[i], laid.positions[i].x + offsetX, laid.positions[i].y + offsetY, sizes[i].x, sizes[i].y);
    preferredSize = laid.size;
}

void WordList::Initialize() {
    container_ = GameObject::CreateStretched("word_list_container", gameObject());
    container_->AddComponent<CanvasGroup>();
    auto* layout = container_->AddComponent<WordListLayoutGroup>();
    layout->rows = 3;
    layout->spacing = 14;
}

// Creates the item and registers it under its spaceless word. Two words that differ only in spaces
// share one key, and the later item takes it.
GameObject* WordList::MakeItem(const std::string& word) {
    const std::string shown = ToUpper(word);
    GameObject* go = GameObject::CreateAt("word_" + RemoveSpaces(word), container_.get(), {0.5f, 0.5f}, {100, 64});
    auto* back = go->AddComponent<Image>(Color::White(), 32);
    back->shadowOffset = {0, -4};
    back->shadowColor = Color(0.2f, 0.1f, 0.4f, 0.12f);
    back->raycastTarget = false;
    auto* item = go->AddComponent<WordListItem>();
    GameObject* textObject = GameObject::CreateStretched("text", go);
    auto* text = textObject->AddComponent<Text>(shown, 40, Color::Hex(0x3A2E5C));
    text->font = FontFace::Display;
    text->shrinkToFit = false;
    item->wordText = text;
    GameObject* mark = GameObject::CreateStretched("found_indicator", go, 18, 0, 18, 0);
    mark->rect.sizeDelta.y = 5;
    mark->rect.SetAnchors({0, 0.5f}, {1, 0.5f});
    mark->AddComponent<Image>(Color::Hex(0xFF4F81), 3)->raycastTarget = false;
    mark->SetActive(false);
    item->foundIndicator = mark;
    auto* element = go->AddComponent<LayoutElement>();
    // The width is measured once the font and size are set, then widened by 44 to leave room
    // around the text; the layout group reads it as the item's preferred size.
    element->preferredWidth = text->PreferredSize().x + 44;
    element->preferredHeight = 64;
    go->rect.sizeDelta = {element->preferredWidth, 64};
    wordListItems_[RemoveSpaces(word)] = item;
    return go;
}

void WordList::Clear() {
    if (container_)
        for (auto& child : container_->children()) World::Destroy(child.get());
    wordListItems_.clear();
    sequentialWords_.clear();
    currentSequentialWord_.clear();
    // Without this reset, the next NextSequentialWord() would treat the item from the previous
    // board as the one to slide out.
    currentItem_ = nullptr;
}

void WordList::Setup(const Board& board, bool isSequential) {
    Clear();
    sequential = isSequential;
    auto* layout = container_->GetComponent<WordListLayoutGroup>();
    if (sequential) {
        // An active layout group would place the item itself and work against the slide tween.
        layout->SetEnabled(false);  // one word, centred, free to slide
        sequentialWords_.assign(board.usedWords.begin(), board.usedWords.end());
        NextSequentialWord(false);
    } else {
        layout->SetEnabled(true);
        for (const auto& word : board.usedWords) MakeItem(word);
    }
    if (auto* group = container_->GetComponent<CanvasGroup>()) Tween::AlphaOf(group, 0, 1, 0.4f).SetEase(Ease::OutQuad);
}

// Takes the next word off the queue and makes its item, then retires the previous one. With the
// queue empty, the current word becomes an empty string and no item is current.
void WordList::NextSequentialWord(bool animate) {
    GameObject* old = currentItem_.get();
    GameObject* next = nullptr;
    if (!sequentialWords_.empty()) {
        currentSequentialWord_ = sequentialWords_.front();
        sequentialWords_.pop_front();
        next = MakeItem(currentSequentialWord_);
        next->rect.SetAnchor({0.5f, 0.5f});
        next->rect.anchoredPosition = {0, 0};
    } else {
        currentSequentialWord_.clear();
    }
    const float width = gameObject()->Size().x;
    if (old) {
        if (animate) {
            Tween::Move(old, old->rect.anchoredPosition, old->rect.anchoredPosition - Vec2{width, 0}, 1.0f)
                .SetEase(Ease::OutQuad)
                .OnComplete([old] { World::Destroy(old); });
        } else {
            old->SetActive(false);
            World::Destroy(old);
        }
    }
    // Starts one panel width to the right and ends in the centre, over the same second in which
    // the old item leaves by the same distance to the left.
    if (next && animate) Tween::Move(next, {width, 0}, {0, 0}, 1.0f).SetEase(Ease::OutQuad);
    currentItem_ = next;
}

// In sequential mode the word itself is not looked at: each call advances the queue by one.
// Restoring a puzzle with two found words therefore calls this twice, without animation, and
// leaves the third word showing. In the other mode `word` must be the spaceless key.
void WordList::SetWordFound(const std::string& word, bool fromSave) {
    if (sequential) {
        NextSequentialWord(!fromSave);
        return;
    }
    auto found = wordListItems_.find(word);
    if (found == wordListItems_.end() || !found->second) {
        Log::Warning("[WordList] Word does not exist in the word list: " + word);
        return;
    }
    found->second->foundIndicator->SetActive(true);
    found->second->wordText->color = Color::Hex(0xB3AACB);
}

// The indicator's active state is the only record of a find, so words found in sequential mode,
// which never switches it on, are not reported here.
bool WordList::IsMarkedFound(const std::string& word) const {
    auto found = wordListItems_.find(word);
    return found != wordListItems_.end() && found->second && found->second->foundIndicator->activeSelf();
}

}  // namespace WordSearch
