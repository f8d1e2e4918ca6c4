/*
 * Lays out the level's words as rows of letter boxes and fills them as words are found or hinted.
 * Initialize must run before Setup, which takes boxes from the pool and records them in wordBoxes_
 * by word and letter. DisplayLetter and FoundWord later reach boxes through those indices, so
 * currentWords_ and wordBoxes_ have to stay in the same order. FoundWord animates borrowed
 * LetterTiles towards their boxes and, on landing, reveals the row and hands the tiles back to
 * GameManager's pool.
 */
#include "wordgame/WordGrid.h"

#include <algorithm>
#include <cctype>

#include "platform/Tween.h"
#include "wordgame/GameManager.h"
#include "wordgame/LetterBoard.h"

namespace Corvane::WordGame {

using namespace Engine;

void GridTile::Display(bool hinted) {
    displayed = true;
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    // Only the shown text is upper-cased; letter keeps its own case.
    if (letterText) letterText->text = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    if (background) background->color = hinted ? hintColor : shownColor;
    Tween::Scale(gameObject(), {1.25f, 1.25f}, {1, 1}, 0.25f).SetEase(Ease::OutBack);
}

void GridTile::Clear() {
    displayed = false;
    if (letterText) letterText->text.clear();
    if (background) background->color = emptyColor;
}

void WordGrid::Initialize() {
    boxPool_ = std::make_unique<ObjectPool>(boxTemplate, 24, nullptr);
}

void WordGrid::Setup(const BoardState& boardState) {
    if (!boxPool_ || !tileContainer) return;
    // Boxes go back to the pool before wordBoxes_ is rebuilt, since the old pointers refer to
    // boxes about to be reused.
    boxPool_->ReturnAll();
    currentWords_ = boardState.words;
    wordBoxes_.assign(boardState.words.size(), {});
    const float width = tileContainer->Size().x;
    const float height = tileContainer->Size().y;
    // Rows are laid out first, then centred as a block; boxes shrink until the block fits.
    struct Placed {
        size_t word;
        float x;
        int row;
    };
    std::vector<Placed> placed;
    std::vector<float> rowWidths;
    float size = tileSize;
    auto layout = [&](float box, float gap) {
        placed.clear();
        rowWidths.assign(1, 0);
        for (size_t w = 0; w < boardState.words.size(); ++w) {
            // The gap after the last letter is taken off: 5 letters at box 96 and gap 10 give 5 *
            // 106 - 10 = 520.
            const float wordWidth = static_cast<float>(boardState.words[w].size()) * (box + gap) - gap;
            // A row's first word is never wrapped, even when wider than the container. With width
            // 1100, two words of 520 share a row, because 520 + 44 + 520 = 1084.
            if (rowWidths.back() > 0 && rowWidths.back() + spaceBetweenWords + wordWidth > width) rowWidths.push_back(0);
            float& current = rowWidths.back();
            const float x = current > 0 ? current + spaceBetweenWords : 0;
            placed.push_back({w, x, static_cast<int>(rowWidths.size()) - 1});
            current = x + wordWidth;
        }
        // Unlike the letter gap, the row gap does not shrink with the boxes: two rows at 96 need 2
        // * 116 - 20 = 212.
        return static_cast<float>(rowWidths.size()) * (box + spaceBetweenRows) - spaceBetweenRows;
    };
    // Shrinking goes in steps of 4 and stops at the first size not above this minimum, even if the
    // block is still too tall. From 96 it can reach 48, where the letter gap has scaled from 10 to
    // 5.
    const float minimum = tileSize * 0.5f;
    while (layout(size, spaceBetweenLetters * size / tileSize) > height && size > minimum) size -= 4;
    const float gap = spaceBetweenLetters * size / tileSize;
    const float blockHeight = layout(size, gap);
    for (size_t w = 0; w < boardState.words.size(); ++w)
        if (static_cast<float>(boardState.words[w].size()) * (size + gap) - gap > width)
            Log::Warning("The word \"" + boardState.words[w] + "\" is to large to fit in the tileContainer using a size of " +
                         std::to_string(static_cast<int>(size)));
    for (const Placed& p : placed) {
        const std::string& word = boardState.words[p.word];
        // Each row is centred by its own width, while top centres the block as a whole.
        const float left = (width - rowWidths[static_cast<size_t>(p.row)]) / 2 + p.x;
        const float top = (height - blockHeight) / 2 + static_cast<float>(p.row) * (size + spaceBetweenRows);
        for (size_t l = 0; l < word.size(); ++l) {
            GameObject* go = boxPool_->Take(tileContainer.get());
            go->name = "Word" + std::to_string(p.word) + "Letter" + std::to_string(l);
            go->rect.SetAnchor({0, 1});
            go->rect.sizeDelta = {size, size};
            // Half a box is added to reach the box centre, and y is negated because top counts
            // downwards. With left and top 0, size 96 and gap 10, letter 2 sits at (260, -48).
            go->rect.anchoredPosition = {left + static_cast<float>(l) * (size + gap) + size / 2, -(top + size / 2)};
            auto* box = go->GetComponent<GridTile>();
            box->letter = word[l];
            // A pooled box may still show its previous letter, so it is wiped before any Display.
            // Clear leaves letter alone, which Display needs.
            box->Clear();
            if (box->letterText) box->letterText->fontSize = size * 0.6f;
            if (box->background) box->background->cornerRadius = size * 0.2f;
            wordBoxes_[p.word].push_back(box);
            if (boardState.IsLetterShown(static_cast<int>(p.word), static_cast<int>(l))) {
                // IsLetterShown is true for found and hinted letters alike; a found word takes the
                // normal colour even where a letter was hinted earlier.
                const bool hinted = !boardState.foundWords[p.word];
                box->Display(hinted);
                // Display starts a pop animation. Letters already known at setup should simply be
                // there, so it is cancelled and the scale it may have changed is put back to 1.
                Tween::Cancel(go);
                go->rect.localScale = {1, 1};
            }
        }
    }
}

void WordGrid::DisplayLetter(int wordIndex, int letterIndex, bool hinted) {
    if (wordIndex < 0 || static_cast<size_t>(wordIndex) >= wordBoxes_.size()) return;
    auto& boxes = wordBoxes_[static_cast<size_t>(wordIndex)];
    if (letterIndex < 0 || static_cast<size_t>(letterIndex) >= boxes.size()) return;
    boxes[static_cast<size_t>(letterIndex)]->Display(hinted);
}

void WordGrid::FoundWord(const std::string& word, const std::vector<LetterTile*>& tiles, std::function<void()> onFinished) {
    GameManager* manager = GameManager::Exists() ? GameManager::Instance() : nullptr;
    auto at = std::find(currentWords_.begin(), currentWords_.end(), word);
    if (at == currentWords_.end()) {
        Log::Error("There is no word \"" + word + "\" on the WordGrid. Hidding the GameTiles.");
        for (LetterTile* tile : tiles)
            if (manager) manager->LetterTilePool().Return(tile->gameObject());
        // An unknown word has no row to fly to, but the callback still runs, at once, so a caller
        // waiting on it can go on.
        if (onFinished) onFinished();
        return;
    }
    const size_t wordIndex = static_cast<size_t>(at - currentWords_.begin());
    auto& boxes = wordBoxes_[wordIndex];
    auto remaining = std::make_shared<int>(static_cast<int>(tiles.size()));
    auto finished = std::make_shared<std::function<void()>>(std::move(onFinished));
    Ref<WordGrid> self(this);
    for (size_t i = 0; i < tiles.size() && i < boxes.size(); ++i) {
        GameObject* tileObject = tiles[i]->gameObject();
        GridTile* box = boxes[i];
        // Read before the reparenting below, which could move the tile; the same position is then
        // set again under the new parent.
        const Vec2 from = tileObject->WorldPosition();
        const Vec2 to = box->gameObject()->WorldPosition();
        const Vec2 fromSize = tileObject->rect.sizeDelta;
        if (animationLayer) {
            tileObject->SetParent(animationLayer.get());
            tileObject->SetWorldPosition(from);
        }
        Ref<GameObject> flying(tileObject);
        // Starts are staggered by 0.04 per letter: with flyDuration 0.4, tile 4 waits 0.16 and
        // arrives at 0.56.
        Tween::Value(tileObject, flyDuration,
                     [flying, from, to, fromSize, size = box->gameObject()->rect.sizeDelta](float t) {
                         if (!flying) return;
                         flying->SetWorldPosition(Vec2::Lerp(from, to, t));
                         flying->rect.sizeDelta = Vec2::Lerp(fromSize, size, t);
                     })
            .SetEase(Ease::InOutQuad)
            .SetDelay(0.04f * static_cast<float>(i))
            .OnComplete([remaining, finished] {
                if (--*remaining == 0 && *finished) (*finished)();
            });
    }
    // Boxes show their letters and the tiles go back to the pool once every tile has arrived.
    auto land = [self, wordIndex, tiles] {
        if (!self) return;
        GameManager* owner = GameManager::Exists() ? GameManager::Instance() : nullptr;
        // Display(false) covers the whole row, so boxes coloured as hints change to the found
        // colour too.
        for (GridTile* box : self->wordBoxes_[wordIndex]) box->Display(false);
        for (LetterTile* tile : tiles)
            if (owner && tile->IsAlive()) owner->LetterTilePool().Return(tile->gameObject());
    };
    // The tweens share the pointer finished and read the function behind it only on completion, so
    // replacing it here still takes effect. The caller's callback runs after land, even when land
    // returns early because the grid is gone.
    auto original = *finished;
    *finished = [land, original] {
        land();
        if (original) original();
    };
    // Without tiles no tween would ever complete, so the landing runs immediately.
    if (tiles.empty() && *finished) (*finished)();
}

}  // namespace Corvane::WordGame
