#pragma once
// The words still to find: every word with its found mark, or in sequential mode only the next
// word, the old one sliding out as the new one slides in.
#include <deque>
#include <map>
#include <string>

#include "platform/UI.h"
#include "wordsearch/core/Board.h"

namespace WordSearch {

class WordListItem : public Engine::Component {
public:
    Engine::Ref<Engine::Text> wordText;
    Engine::Ref<Engine::GameObject> foundIndicator;
};

// Spreads the items over `rows` rows of about equal length; items are never split.
class WordListLayoutGroup : public Engine::LayoutGroup {
public:
    // `spacing` (the base's) is the gap across and down
    int rows = 2;
    void Arrange() override;
    // The placement rule on plain sizes: item positions (x, y from the top-left) and the size the
    // group reports, padding included.
    struct Result {
        std::vector<Engine::Vec2> positions;
        Engine::Vec2 size;
    };
    static Result Lay(const std::vector<Engine::Vec2>& itemSizes, int spacing, int rows, Engine::Padding padding);
};

class WordList : public Engine::Component {
public:
    bool sequential = false;
    void Initialize();
    void Setup(const Board& board, bool isSequential);
    void SetWordFound(const std::string& word, bool fromSave);
    void Clear();
    const std::string& CurrentSequentialWord() const { return currentSequentialWord_; }
    bool IsMarkedFound(const std::string& word) const;

private:
    Engine::GameObject* MakeItem(const std::string& word);
    void NextSequentialWord(bool animate);

    Engine::Ref<Engine::GameObject> container_;
    std::map<std::string, Engine::Ref<WordListItem>> wordListItems_;  // by word without spaces
    std::deque<std::string> sequentialWords_;
    std::string currentSequentialWord_;
    Engine::Ref<Engine::GameObject> currentItem_;
};

}  // namespace WordSearch
