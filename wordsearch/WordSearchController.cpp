/*
 * Connects the rules in WordSearchGame to the scene: it starts the game from settings and save,
 * passes selections in, and shows the results in the grid and the word list. Starting a category
 * clears both views and hands generation to a worker task; Update() polls that task on later
 * frames and shows the board once the game accepts it. A saved puzzle takes another way in,
 * waiting a few frames after Awake() and then having its found words marked again. All calls that
 * use the game need Awake() to have run first.
 */
#include "wordsearch/WordSearchController.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

#include "platform/Application.h"
#include "platform/Worker.h"
#include "shell/AdsController.h"
#include "shell/SoundManager.h"
#include "wordsearch/core/BoardCreator.h"
#include "wordsearch/core/WordSearchContent.h"

namespace WordSearch {

using namespace Engine;

namespace {

// Given to the game and also to the board generator, which calls it on the worker's thread.
void EngineLog(LogLevel level, const std::string& text) {
    // the engine's log is safe from any thread, so the generator may use it
    switch (level) {
        case LogLevel::Info: Log::Info(text); break;
        case LogLevel::Warning: Log::Warning(text); break;
        case LogLevel::Error: Log::Error(text); break;
    }
}

// The advert step through the scene's advert controller.
class SceneAds : public IInterstitialAds {
public:
    bool InterstitialsEnabled() const override {
        return Corvane::AdsController::Exists() && Corvane::AdsController::Instance()->AreInterstitialsEnabled();
    }
    // Uses the controller instance without asking whether it exists, so InterstitialsEnabled()
    // must have answered true first.
    bool ShowInterstitial(std::function<void()> onClosed) override {
        return Corvane::AdsController::Instance()->ShowInterstitial(std::move(onClosed));
    }
};

void PlaySound(const std::string& id) {
    if (Corvane::SoundManager::Exists()) Corvane::SoundManager::Instance()->Play(id);
}

}  // namespace

std::string WordSearchController::SaveFilePath() { return Application::persistentDataPath() + "/save_data.json"; }

// The order matters: the game must exist before LoadSave(), which checks the save against its
// settings, and the word list and grid are initialized before Update() can put a restored board on
// them.
void WordSearchController::Awake() {
    if (game_) return;  // the scene builder may wake it early, to fill the screens from its settings
    SetInstance();
    Log::Info("[WordSearchController] Save file location: " + SaveFilePath());
    // Two draws, one shifted up by 32 bits, are combined to fill the 64-bit seed.
    random_.Seed(static_cast<std::uint64_t>(Engine::Random::Engine()()) << 32 | Engine::Random::Engine()());
    const std::string settingsPath = Application::assetsPath() + "/" + settingsFile;
    // If the file is missing or does not parse, these default settings stay in use, so the game
    // object is created in either case.
    WordSearchSettings settings;
    if (auto text = ReadTextFile(settingsPath)) {
        auto read = ParseSettings(*text);
        if (read.settings) settings = std::move(*read.settings);
        else Log::Error("[WordSearchController] " + settingsPath + ": " + read.error);
    } else {
        Log::Error("[WordSearchController] Cannot read the settings " + settingsPath);
    }
    game_ = std::make_unique<WordSearchGame>(std::move(settings), EngineLog);
    // The list is updated before the public event is raised, so listeners already see the new
    // list.
    game_->OnWordFound.push_back([this](const std::string& word) {
        if (wordList) wordList->SetWordFound(word, false);
        OnWordFound.Invoke();
    });
    game_->OnBoardStateChanged.push_back([this] { OnBoardStateChanged.Invoke(); });

    LoadSave();
    game_->SelectDefaults();
    if (characterGrid) {
        characterGrid->Initialize();
        // Seeded from the controller's own source, so the grid's random choices follow from the
        // same seed.
        characterGrid->random.Seed(random_.NextU64());
        characterGrid->canSelect = [this] { return game_->ActiveBoardState() == BoardState::BoardActive; };
        characterGrid->OnLineSelected.AddListener([this](Position start, Position end) { OnWordSelected(start, end); });
    }
    if (wordList) wordList->Initialize();
    std::vector<std::string> texts;
    for (const auto& category : game_->Settings().categoryInfos) {
        auto text = ReadTextFile(Application::assetsPath() + "/wordsearch/" + category.wordsFile);
        if (!text) Log::Error("[WordSearchController] Cannot read the word file " + category.wordsFile);
        // An unreadable file still adds an empty string, because the texts are matched to the
        // categories by position; skipping one would shift all that follow.
        texts.push_back(text.value_or(""));
    }
    game_->LoadCategoryWords(texts);
    // The grid needs its laid-out size: the restored board goes up once the first frames ran.
    restorePending_ = game_->ActiveBoard() && game_->ActiveBoardState() == BoardState::BoardActive;
}

// Finds the first problem in order: unreadable or unparsable text, indices that do not fit the
// current settings, then the puzzle itself. A missing file is no problem and leaves the game as it
// was built.
void WordSearchController::LoadSave() {
    const std::string path = SaveFilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    const auto text = ReadTextFile(path);
    auto read = text ? WordSearchSaveData::Read(*text) : WordSearchSaveRead{std::nullopt, "it cannot be read"};
    std::string problem = read.error;
    if (read.data && problem.empty()) {
        const auto& settings = game_->Settings();
        problem = read.data->IndexProblem(settings.modeInfos.size(), settings.difficultyInfos.size(),
                                          settings.categoryInfos.size());
        if (problem.empty()) problem = read.data->PuzzleProblem();
    }
    if (!problem.empty()) {
        // The file is moved away before anything else is saved, since the next Save() writes to
        // this same path and would replace it.
        const std::string aside = KeepFileAside(path);
        Log::Error("[WordSearchController] The save file " + path + " is damaged (" + problem + "); kept as " +
                   (aside.empty() ? std::string("(could not be moved)") : aside) + ".");
    }
    // Whatever still fits is kept: menu choices survive a damaged puzzle.
    if (read.data) game_->ApplySave(*read.data);
}

// Returns true only when the file was written; an empty error text means success. Before Awake()
// there is nothing to save, and it returns false.
bool WordSearchController::Save() {
    if (!game_) return false;
    const std::string error = WriteFileAtomically(SaveFilePath(), game_->ToSaveData().ToText());
    if (!error.empty()) Log::Error("[WordSearchController] Save failed: " + error);
    return error.empty();
}

void WordSearchController::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void WordSearchController::OnDestroy() { Save(); }

void WordSearchController::Update() {
    PollGeneration();
    // The counter is raised before the comparison, so the first Update() makes it 1 and the second
    // makes it 2 and shows the board.
    if (restorePending_ && ++restoreFrames_ >= 2) {
        restorePending_ = false;
        // Checked again because the state may have changed since Awake() set the flag.
        if (game_->ActiveBoard() && game_->ActiveBoardState() == BoardState::BoardActive) ShowBoard(true);
    }
    // As long as no screen callback is set, the game is ticked as if another screen were showing.
    const bool onGame = currentScreenId && currentScreenId() == "game";
    game_->Tick(Time::deltaTime, onGame);
}

void WordSearchController::SetSelectedMode(int index) { game_->SetSelectedMode(index); }
void WordSearchController::SetSelectedDifficulty(int index) { game_->SetSelectedDifficulty(index); }

// If the game gives no request, the views and a running generation stay untouched. Otherwise the
// views are emptied at once and stay so until PollGeneration() delivers a board.
void WordSearchController::StartCategory(int index) {
    SceneAds ads;
    auto request = game_->StartCategory(index, &ads, random_);
    if (!request) return;
    // Drops a restore that is still waiting, as the views now belong to the new puzzle.
    restorePending_ = false;
    if (characterGrid) characterGrid->Clear();
    if (wordList) wordList->Clear();
    if (generation_) {
        generation_->task->Cancel();
        // Moved aside rather than destroyed, because its thread may still be running;
        // PollGeneration() removes it once it has stopped.
        abandoned_.push_back(std::move(generation_->task));
    }
    generation_.emplace();
    generation_->requestId = request->requestId;
    generation_->startFrame = Time::frameCount;
    generation_->task = std::make_unique<WorkerTask<std::optional<Board>>>();
    // The task owns its configuration and captures nothing of the controller, so the worker shares
    // no game state with the main thread.
    generation_->task->Start([config = std::move(request->config)](WorkerContext& context) {
        // the worker's own source, seeded from the game's, so --seed reproduces the board
        Random random((static_cast<std::uint64_t>(context.random()()) << 32) | context.random()());
        // The last argument lets the generator ask during its search whether Cancel() was called.
        return BoardCreator::Generate(config, random, EngineLog, [&context] { return context.cancelled(); });
    });
}

// Runs each frame, first clearing out abandoned tasks, then looking at the current one. For a tap
// in frame 10, a poll in frame 10 does not wait, while one in frame 11 may wait up to 50 ms for
// the result.
void WordSearchController::PollGeneration() {
    std::erase_if(abandoned_, [](auto& task) {
        task->Poll();  // drops the result
        return !task->Running();
    });
    if (!generation_) return;
    auto result = generation_->task->Poll();
    // A board takes microseconds: from the frame after the tap, wait for it rather than show the
    // loading state for a frame more. The wait is bounded; a long search is polled as usual.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (!result && generation_->task->Running() && Time::frameCount > generation_->startFrame &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        result = generation_->task->Poll();
    }
    // Only a task still running is left for the next frame. One that stopped without a result goes
    // on and is delivered as no board, so the game hears of the failure.
    if (!result && generation_->task->Running()) return;
    const int requestId = generation_->requestId;
    // The id is copied out first because this destroys the generation. Resetting before delivery
    // also means that a new generation started by a listener during the delivery is not wiped out
    // afterwards.
    generation_.reset();
    // The outer optional says whether the task handed over a result, the inner one whether that
    // result holds a board.
    OnBoardCompleted(requestId, result ? std::move(*result) : std::nullopt);
}

void WordSearchController::StartActiveCategoryAgain() {
    // A negative index means no category is active, and then nothing happens.
    if (game_->ActiveCategoryIndex() >= 0) StartCategory(game_->ActiveCategoryIndex());
}

// The game decides by the request id whether the board is taken; the views change only when it
// answers true.
void WordSearchController::OnBoardCompleted(int requestId, std::optional<Board> board) {
    if (game_->OnBoardDelivered(requestId, std::move(board), random_)) ShowBoard(false);
}

// Needs an active board, which is dereferenced without a check. The views are set up before any
// word is marked, because setting up the list clears it.
void WordSearchController::ShowBoard(bool fromSave) {
    const Board& board = *game_->ActiveBoard();
    if (characterGrid) characterGrid->Setup(board);
    if (wordList) wordList->Setup(board, game_->IsSequentialMode());
    if (!fromSave) return;
    // found words of the restored puzzle: marked without animation, their lines highlighted
    for (const auto& word : board.usedWords) {
        // Found words and placements are compared without spaces, so a used word "ICE CREAM" is
        // looked up as "ICECREAM".
        const std::string letters = RemoveSpaces(word);
        if (!game_->FoundWords().count(letters)) continue;
        // In sequential mode each of these calls moves the list on by one word, so it ends at the
        // first word after those already found.
        if (wordList) wordList->SetWordFound(letters, true);
        for (const auto& placement : board.wordPlacements)
            if (placement->word == letters && characterGrid)
                characterGrid->HighlightWord(placement->startingPosition, placement->EndPosition(), false);
    }
}

// Gives back the word on the line, or nothing if the game does not accept it, in which case no
// highlight or sound follows. The word list is not touched here; it is updated through the
// callback registered in Awake().
std::optional<std::string> WordSearchController::OnWordSelected(Position start, Position end) {
    auto word = game_->OnWordSelected(start, end);
    if (word && characterGrid) {
        characterGrid->HighlightWord(start, end, true);
        characterGrid->ShowFloatingWord(*word, start, end);
        PlaySound("word-correct");
    }
    return word;
}

// Builds a snapshot of the game as JSON, with the keys in the order they are added. It reads
// through game_, so it needs Awake() to have run.
nlohmann::ordered_json WordSearchController::State() const {
    nlohmann::ordered_json out;
    const auto& settings = game_->Settings();
    auto modes = nlohmann::ordered_json::array();
    for (const auto& mode : settings.modeInfos)
        modes.push_back({{"name", mode.modeName}, {"timed", mode.isTimed}, {"sequential", mode.isSequential},
                         {"sortType", static_cast<int>(mode.sortType)}});
    out["modes"] = modes;
    auto difficulties = nlohmann::ordered_json::array();
    for (const auto& difficulty : settings.difficultyInfos)
        difficulties.push_back({{"name", difficulty.difficultyName}, {"rows", difficulty.boardRowSize},
                                {"columns", difficulty.boardColumnSize}, {"maxWords", difficulty.maxWords}});
    out["difficulties"] = difficulties;
    auto categories = nlohmann::ordered_json::array();
    for (const auto& category : settings.categoryInfos) categories.push_back(category.categoryName);
    out["categories"] = categories;
    out["selectedMode"] = game_->SelectedModeIndex();
    out["selectedDifficulty"] = game_->SelectedDifficultyIndex();
    out["activeMode"] = game_->ActiveModeIndex();
    out["activeDifficulty"] = game_->ActiveDifficultyIndex();
    out["activeCategory"] = game_->ActiveCategoryIndex();
    // Indexed by the numeric value of BoardState, so the names must stay in the enum's order, and
    // a new state needs its entry here.
    static const char* states[] = {"None", "Generating", "BoardActive", "Completed", "TimesUp"};
    out["boardState"] = states[static_cast<int>(game_->ActiveBoardState())];
    if (const auto& board = game_->ActiveBoard()) {
        auto rows = nlohmann::ordered_json::array();
        for (const auto& row : board->boardCharacters) rows.push_back(ToUtf8(row));
        out["board"] = rows;
        out["usedWords"] = board->usedWords;
        auto placements = nlohmann::ordered_json::array();
        for (const auto& placement : board->wordPlacements)
            placements.push_back({{"word", placement->word},
                                  {"start", {placement->startingPosition.row, placement->startingPosition.col}},
                                  {"end", {placement->EndPosition().row, placement->EndPosition().col}}});
        out["placements"] = placements;
    } else {
        // Without a board, "board" is null and "usedWords" and "placements" are left out, so
        // readers should test "board" first.
        out["board"] = nullptr;
    }
    out["foundWords"] = nlohmann::ordered_json(std::vector<std::string>(game_->FoundWords().begin(),
                                                                        game_->FoundWords().end()));
    out["activeSeqIndex"] = game_->ActiveSeqIndex();
    out["timeLeft"] = game_->TimeLeft();
    out["levelsToStartBeforeAd"] = game_->LevelsToStartBeforeAd();
    out["isAdShowing"] = game_->IsAdShowing();
    out["highlights"] = characterGrid ? static_cast<int>(characterGrid->Highlights().size()) : 0;
    out["gridPath"] = characterGrid ? characterGrid->gameObject()->Path() + "/grid_container" : "";
    out["screen"] = currentScreenId ? currentScreenId() : "";
    return out;
}

// Gives an empty object when there is no controller in the scene, so callers need not check for
// one.
nlohmann::ordered_json WordSearchState() {
    auto* controller = WordSearchController::Instance();
    if (!controller) return nlohmann::ordered_json::object();
    return controller->State();
}

}  // namespace WordSearch
