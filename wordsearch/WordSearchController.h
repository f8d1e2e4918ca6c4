#pragma once
// The word-search game's controller in the scene: starts up from the shipped settings and the save
// file, routes the views' events to the rules (WordSearchGame) and applies what they answer to the
// grid and the word list, runs generation on a worker thread, and saves on pause and at the end.
#include <memory>
#include <optional>

#include "platform/UI.h"
#include "platform/Worker.h"
#include "shell/SingletonComponent.h"
#include "wordsearch/CharacterGrid.h"
#include "wordsearch/WordList.h"
#include "wordsearch/core/WordSearchGame.h"

namespace WordSearch {

// The game's single-instance base: the shell's, under the game's own name.
template <typename T>
using SingletonComponent = Corvane::SingletonComponent<T>;

// A board being made on a worker thread for one puzzle start.
struct BoardGeneration {
    int requestId = 0;
    long startFrame = 0;
    std::unique_ptr<Engine::WorkerTask<std::optional<Board>>> task;
};

class WordSearchController : public SingletonComponent<WordSearchController> {
public:
    Engine::Ref<CharacterGrid> characterGrid;
    Engine::Ref<WordList> wordList;
    std::string settingsFile = "wordsearch/wordsearch.json";  // under the assets folder

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void SetSelectedMode(int index);
    void SetSelectedDifficulty(int index);
    void StartCategory(int index);
    void StartActiveCategoryAgain();
    std::optional<std::string> OnWordSelected(Position start, Position end);
    bool Save();
    static std::string SaveFilePath();

    WordSearchGame& Game() { return *game_; }
    const WordSearchGame& Game() const { return *game_; }
    nlohmann::ordered_json State() const;

    Engine::Event<> OnBoardStateChanged;
    Engine::Event<> OnWordFound;
    // The screen shown now, for the countdown; the screens set it.
    std::function<std::string()> currentScreenId;

private:
    void LoadSave();
    void OnBoardCompleted(int requestId, std::optional<Board> board);
    void ShowBoard(bool fromSave);

    void PollGeneration();

    std::unique_ptr<WordSearchGame> game_;
    std::optional<BoardGeneration> generation_;
    // Generations the player left behind: cancelled, kept until their threads end, never delivered.
    std::vector<std::unique_ptr<Engine::WorkerTask<std::optional<Board>>>> abandoned_;
    Random random_{1};
    bool restorePending_ = false;
    int restoreFrames_ = 0;
};



}  // namespace WordSearch
