#pragma once
// The word grid: every word of the level as a row of letter boxes, filled as words are found
// (their tiles fly from the board into the row) or letters are hinted.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Pool.h"
#include "platform/UI.h"
#include "wordgame/core/BoardState.h"

namespace Corvane::WordGame {

class LetterTile;

class GridTile : public Engine::Component {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Text> letterText;
    Engine::Color emptyColor = Engine::Color(1, 1, 1, 0.45f);
    Engine::Color shownColor = Engine::Color::White();
    Engine::Color hintColor = Engine::Color::Hex(0xFFE08A);
    char letter = 0;
    bool displayed = false;
    void Display(bool hinted);
    void Clear();
};

class WordGrid : public Engine::Component {
public:
    // Settings.
    Engine::Prefab boxTemplate;
    Engine::Ref<Engine::GameObject> tileContainer;
    Engine::Ref<Engine::GameObject> animationLayer;  // found tiles fly above everything here
    float tileSize = 96;
    float spaceBetweenLetters = 10;
    float spaceBetweenWords = 44;
    float spaceBetweenRows = 20;
    float flyDuration = 0.4f;

    void Initialize();
    void Setup(const BoardState& boardState);
    // Moves the found word's tiles onto its row; onFinished runs when they have landed.
    void FoundWord(const std::string& word, const std::vector<LetterTile*>& tiles, std::function<void()> onFinished);
    void DisplayLetter(int wordIndex, int letterIndex, bool hinted);

    // Boxes of each word, in the board's word order.
    const std::vector<std::vector<GridTile*>>& Rows() const { return wordBoxes_; }

private:
    std::unique_ptr<Engine::ObjectPool> boxPool_;
    std::vector<std::string> currentWords_;
    std::vector<std::vector<GridTile*>> wordBoxes_;
};

}  // namespace Corvane::WordGame
