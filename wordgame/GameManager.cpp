/*
 * Joins the rules of the word-building game to its scene and its save file. Awake creates the save
 * store, then the rules that use it, and loads the progress before the board and the grid are
 * initialised. After that the rules decide and the scene follows: a word from the letter board is
 * checked by the rules, flies to the word grid, and on landing may complete the board, which
 * brings up the overlay, the next level or another screen, and perhaps an interstitial.
 * SetupActiveBoard redraws both views from the rules' state.
 */
#include "wordgame/GameManager.h"

#include <chrono>
#include <cstdio>

#include "platform/Application.h"
#include "shell/AdsController.h"
#include "shell/SoundManager.h"
#include "wordgame/LetterBoard.h"
#include "wordgame/Screens.h"
#include "wordgame/WordGrid.h"

namespace Corvane::WordGame {

using namespace Engine;

// Keeps two cases apart: no file gives nullopt, while a file that cannot be read gives an empty
// string.
std::optional<std::string> FileSaveStore::Read() {
    if (!FileExists(path_)) return std::nullopt;
    auto text = ReadFile(path_);
    // A file that exists but cannot be read is damaged as far as the game can tell.
    return text ? text : std::optional<std::string>(std::string());
}

// The text is remembered before the write is tried, so FlushToDisk can write it again even if this
// write fails.
bool FileSaveStore::Write(const std::string& text, std::string& error) {
    lastText_ = text;
    unflushed_ = true;
    return WriteFileAtomic(path_, text, &error, false);
}

void FileSaveStore::FlushToDisk() {
    if (!unflushed_) return;
    std::string error;
    // The flag is cleared only on success, so a failed flush is tried again at the next pause or
    // when the scene ends.
    if (WriteFileAtomic(path_, lastText_, &error, true)) unflushed_ = false;
    else Log::Error("[GameManager] Could not write the save file: " + error);
}

// Renames the save file within its own folder, adding ".corrupt-" and the current time, so its
// content is kept when a new save is written. An empty result means the rename failed.
std::string FileSaveStore::KeepAside() {
    std::string aside = path_ + ".corrupt-" + std::to_string(Time::SystemNow());
    return std::rename(path_.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

LocalDateTime ToLocalDateTime(LocalTime time) {
    using namespace std::chrono;
    // Splits the time at midnight: the whole days give the date and the remainder gives the clock,
    // so a remainder of 14:07:09 yields 14, 7 and 9. Rounding down keeps the remainder from being
    // negative, even before the epoch.
    const local_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{time - day};
    return {{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
             static_cast<int>(static_cast<unsigned>(date.day()))},
            static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

LocalDateTime LocalNow() { return ToLocalDateTime(LocalClock::Now()); }

void GameManager::Awake() {
    RegisteredSingletonComponent::Awake();
    letterTilePool_ = std::make_unique<ObjectPool>(letterTileTemplate, 16, nullptr);
    GameSettings settings;
    settings.adLevelCompleteAmount = adLevelCompleteAmount;
    settings.startingHints = startingHints;
    settings.categoryInfos = categoryInfos;
    settings.dailyPuzzles = dailyPuzzles;
    settings.dailyPuzzleIcon = dailyPuzzleIcon;
    settings.dailyPuzzleDisplayName = dailyPuzzleDisplayName;
    // Must exist before the rules, which are handed a reference to it.
    saveStore_ = std::make_unique<FileSaveStore>(Application::persistentDataPath() + "/save.dat");
    // The rules reach the platform only through what is passed here: a reader for files under
    // "wordgame/", the save store, a random source and a log. The random source adds one to the
    // upper bound, so a request for 0 to 3 becomes Range(0, 4).
    rules_ = std::make_unique<GameRules>(
        std::move(settings),
        [](const std::string& resource) { return ReadFile(Application::assetsPath() + "/wordgame/" + resource); },
        *saveStore_, [](int low, int high) { return Random::Range(low, high + 1); },
        [](WordGame::LogLevel level, const std::string& text) {
            Engine::Log::Write(level == WordGame::LogLevel::Info      ? Engine::LogLevel::Info
                               : level == WordGame::LogLevel::Warning ? Engine::LogLevel::Warning
                                                                      : Engine::LogLevel::Error,
                               text);
        });
    rules_->Load();
    if (letterBoard) {
        letterBoard->Initialize();
        letterBoard->OnWordFound.AddListener(
            [this](std::string word, std::vector<LetterTile*> tiles, bool all) { OnWordFound(word, tiles, all); });
    }
    if (wordGrid) wordGrid->Initialize();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused && saveStore_) saveStore_->FlushToDisk();
}

void GameManager::OnDestroy() {
    if (saveStore_) saveStore_->FlushToDisk();
}

void GameManager::SetupActiveBoard() {
    // The rules must have an active board by now, so callers come here only after the rules have
    // started, restarted or kept one.
    const BoardState* state = rules_->ActiveBoardState();
    if (!state) {
        Log::Error("[GameManager] No activeBoardState when SetupActiveBoard was called.");
        return;
    }
    if (letterBoard) letterBoard->Setup(*state);
    if (wordGrid) wordGrid->Setup(*state);
}

bool GameManager::StartLevel(const std::string& category, int levelIndex) {
    // The rules go first; if they refuse the level, the board and the grid keep what they show.
    if (!rules_->StartLevel(category, levelIndex)) return false;
    SetupActiveBoard();
    return true;
}

bool GameManager::StartDailyPuzzle() {
    if (!rules_->StartDailyPuzzle(LocalNow())) return false;
    SetupActiveBoard();
    return true;
}

void GameManager::DisplayNextHint() {
    // No hint while a found word is still flying to the grid.
    if (!rules_->ActiveBoardState() || rules_->AnimatingWord()) return;
    // With a hint in hand, one letter is revealed. With none, a loaded rewarded advert is shown
    // and pays 3 hints; they are only added, so the player has to ask again to see a letter.
    if (rules_->CurrentHints() >= 1) {
        if (auto hint = rules_->DisplayNextHint()) {
            if (wordGrid) wordGrid->DisplayLetter(hint->wordIndex, hint->letterIndex, true);
            if (auto* sound = SoundManager::Instance()) sound->Play("hint-used");
        }
        return;
    }
    AdsController* ads = AdsController::Exists() ? AdsController::Instance() : nullptr;
    if (!ads || !ads->IsRewardedLoaded()) return;
    // The advert can outlast the scene; the Ref turns empty when the manager is destroyed, and the
    // reward is then skipped.
    Ref<GameManager> self(this);
    ads->ShowRewarded({}, [self](const AdReward&) {
        if (self) self->rules_->AddHints(3);
    });
}

void GameManager::RestartBoard() {
    if (!rules_->RestartBoard()) return;
    SetupActiveBoard();
}

void GameManager::OnWordFound(const std::string& word, const std::vector<LetterTile*>& tiles, bool foundAllWords) {
    // The rules know tiles only by their board index, so the tiles are turned into indices in the
    // order they were selected.
    std::vector<int> indices;
    for (const LetterTile* tile : tiles) indices.push_back(tile->TileIndex);
    auto found = rules_->OnWordFound(word, indices);
    if (!found) {
        // The board and the rules disagree: the board is laid out again from the rules' state.
        Log::Warning("[GameManager] The word \"" + word + "\" was refused; the board is set up again.");
        SetupActiveBoard();
        return;
    }
    // Only a cross-check: completion is decided by the rules in WordLanded, not by the board's
    // flag.
    if (found->foundAllWords != foundAllWords)
        Log::Warning("[GameManager] The board and its state disagree on whether every word is found.");
    if (auto* sound = SoundManager::Instance()) sound->Play("word-correct");
    Ref<GameManager> self(this);
    // Runs when the word has reached the grid, or at once if there is no grid. WordLanded returns
    // a completion only when the board is finished, so for earlier words nothing more happens.
    auto landed = [self] {
        if (!self) return;
        if (auto completion = self->rules_->WordLanded(LocalNow())) self->BoardComplete(completion->hintAwarded);
    };
    if (wordGrid) wordGrid->FoundWord(word, tiles, landed);
    else landed();
}

void GameManager::BoardComplete(bool hintAwarded) {
    if (auto* sound = SoundManager::Instance()) sound->Play("level-complete");
    UIScreenController* screens = UIScreenController::Exists() ? UIScreenController::Instance() : nullptr;
    // With no screen controller there is no overlay to wait for, so the game moves on directly.
    if (!screens) {
        CompletionShown();
        return;
    }
    Ref<GameManager> self(this);
    screens->Show(UIScreenController::CompleteScreenId, false, true, true, SlideStyle::EaseOut,
                  [self] {
                      // The game moves on from the overlay's callback, so the next board is laid
                      // out while the overlay is still up.
                      if (self) self->CompletionShown();
                  },
                  hintAwarded);
}

void GameManager::CompletionShown() {
    // The rules either have started the next level, whose board is then set up, or name the screen
    // to go to. The overlay is taken away later in both cases.
    GameRules::AfterCompletion after = rules_->CompletionShown();
    UIScreenController* screens = UIScreenController::Exists() ? UIScreenController::Instance() : nullptr;
    if (after.startedNextLevel) SetupActiveBoard();
    else if (screens) screens->Show(after.targetScreen, true, false, false, SlideStyle::EaseOut, {}, {});
    StartCoroutine(HideCompleteOverlayLater());
}

Coroutine GameManager::HideCompleteOverlayLater() {
    co_await WaitForSeconds{1.f};
    auto hide = [] {
        if (UIScreenController::Exists())
            UIScreenController::Instance()->HideOverlay(UIScreenController::CompleteScreenId, true, SlideStyle::EaseIn);
    };
    // The overlay slides away once, under the advert if one is due; hiding it again when the
    // advert closes would pull it back on screen only to slide it out a second time.
    AdsController* ads = AdsController::Exists() ? AdsController::Instance() : nullptr;
    // The turn is taken only when an ads controller exists, because the test stops at a null ads.
    if (ads && rules_->TakeInterstitialTurn()) ads->ShowInterstitial();
    hide();
}

}  // namespace Corvane::WordGame
