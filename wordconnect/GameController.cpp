#include "wordconnect/GameController.h"

#include <filesystem>

#include "platform/Application.h"
#include "shell/MobileAdsManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/LetterWheel.h"
#include "wordconnect/SceneLookup.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using Engine::Log;


void GameController::CatalogueLog(int level, const std::string& message) {
    if (level >= LogError) Log::Error(message);
    else if (level == LogWarning) Log::Warning(message);
    else Log::Info(message);
}

// ---------------------------------------------------------------- start-up

void GameController::Awake() {
    core_.logger = &CatalogueLog;
    // The rules draw from a source of their own, seeded from the run's seed.
    core_.random.Reseed(static_cast<uint32_t>(Engine::Random::Engine()()));
    // 1. single-instance registration
    SetInstance();
    // 2. register with the save manager
    if (Corvane::SaveManager::Exists()) {
        Corvane::SaveManager::Instance()->Register(this);
        registeredWithSaveManager_ = true;
    }
    // 3., 4. boards and wheel
    ConnectWidgets();
    // 5. catalogue
    CreateCategoryLevelDatas();
    // 6. saved state
    if (!LoadSave()) Coins = coinsToStart;
    // 7. coin display
    ShowCoins();
    // 8. word file
    LoadWordFile();
    // 9. next level
    SetNextLevelIndices();
    awoken_ = true;
}

void GameController::ConnectWidgets() {
    // Widgets the scene did not hand over are looked up (inactive ones too).
    if (!wordBoardGrid) wordBoardGrid = FindAny<WordBoardGrid>();
    if (!wordBoardList) wordBoardList = FindAny<WordBoardList>();
    if (!letterWheel) letterWheel = FindAny<LetterWheel>();
    if (!selectedLetters) selectedLetters = FindAny<SelectedLetters>();
    if (!extraWords) extraWords = FindAny<ExtraWords>();
    if (wordBoardGrid && connectedGrid_.get() != wordBoardGrid.get()) {
        wordBoardGrid->Initialize();
        wordBoardGrid->OnWordBoardCellClicked.AddListener([this](int r, int c) { OnWordGridCellClicked(r, c); });
        connectedGrid_ = wordBoardGrid.get();
    }
    if (wordBoardList && connectedList_.get() != wordBoardList.get()) {
        wordBoardList->Initialize();
        wordBoardList->OnWordBoardCellClicked.AddListener([this](int r, int c) { OnWordGridCellClicked(r, c); });
        connectedList_ = wordBoardList.get();
    }
    if (letterWheel && connectedWheel_.get() != letterWheel.get()) {
        letterWheel->Initialize();
        letterWheel->random = &core_.random;
        letterWheel->OnWordSelected.AddListener([this](std::string w) { OnWordSelected(w); });
        letterWheel->OnSelectedLettersUpdated.AddListener([this](std::string l) { OnSelectedLettersUpdated(l); });
        connectedWheel_ = letterWheel.get();
    }
    if (awoken_) ShowCoins();
}

void GameController::OnDestroy() {
    // The save manager saves from its own destroy handler; the record memory is still here then.
}

void GameController::CreateCategoryLevelDatas() { WordConnect::CreateCategoryLevelDatas(packInfos, &CatalogueLog); }

void GameController::LoadWordFile() { WordConnect::LoadWordFile(wordFile, core_.allWords, &CatalogueLog); }

void GameController::ShowCoins() {
    if (CoinController::Exists()) CoinController::Instance()->SetCoinsText(Coins);
}

void GameController::Play(const std::string& sound) {
    if (Corvane::SoundManager::Exists()) Corvane::SoundManager::Instance()->Play(sound);
}

void GameController::ShowPopup(const std::string& id) {
    if (Corvane::PopupManager::Exists()) Corvane::PopupManager::Instance()->Show(id);
    else Log::Warning("[GameController] No popup manager to show " + id);
}

LevelData* GameController::GetLevelData(int p, int c, int l) { return WordConnect::GetLevelData(packInfos, p, c, l); }

bool GameController::FindInfos(const std::string& levelId, PackInfo*& packInfo, CategoryInfo*& categoryInfo,
                               LevelData*& levelData) {
    for (auto& pack : packInfos)
        for (auto& cat : pack.categoryInfos)
            for (auto& level : cat.LevelDatas) {
                if (level.Id() == levelId) {
                    packInfo = &pack;
                    categoryInfo = &cat;
                    levelData = &level;
                    return true;
                }
            }
    packInfo = nullptr;
    categoryInfo = nullptr;
    levelData = nullptr;
    return false;
}

// ---------------------------------------------------------------- level start

void GameController::StartLevel(int p, int c, int l) {
    if (p < 0 || static_cast<size_t>(p) >= packInfos.size()) return;
    auto& pack = packInfos[static_cast<size_t>(p)];
    if (c < 0 || static_cast<size_t>(c) >= pack.categoryInfos.size()) return;
    StartLevel(&pack, &pack.categoryInfos[static_cast<size_t>(c)], l);
}

void GameController::StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, int levelIndex) {
    if (!packInfo || !categoryInfo || levelIndex < 0 || static_cast<size_t>(levelIndex) >= categoryInfo->LevelDatas.size())
        return;
    StartLevel(packInfo, categoryInfo, &categoryInfo->LevelDatas[static_cast<size_t>(levelIndex)]);
}

void GameController::StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, LevelData* levelData) {
    if (!packInfo || !categoryInfo || !levelData) return;
    std::optional<ActiveLevel> level = core_.MakeActiveLevel(*packInfo, *categoryInfo, *levelData);
    if (!level) {
        // A level file that could not be read gives a level without words; it is skipped.
        Log::Error(Engine::Format("[GameController] Level {0} has no words (its level file could not be read); it is skipped.",
                                  levelData->GameLevelNumber));
        PlayNextLevel(ActiveLevel{packInfo, categoryInfo, levelData, nullptr});
        return;
    }
    // Advert step.
    bool shown = false;
    if (core_.IsAdvertDue()) {
        if (showInterstitialAd) shown = showInterstitialAd();
        else if (Corvane::MobileAdsManager::Exists()) shown = Corvane::MobileAdsManager::Instance()->ShowInterstitialAd();
    }
    core_.CountLevelStart(shown);
    StartLevel(*level);
}

void GameController::StartLevel(const ActiveLevel& level) {
    core_.SetCurrentLevel(level);
    const LevelData& data = *level.levelData;
    if (data.LevelType() == LevelData::Type::List) {
        if (wordBoardList) wordBoardList->Setup(level);
        if (wordBoardGrid) wordBoardGrid->Clear();
    } else if (data.LevelType() == LevelData::Type::Grid) {
        if (wordBoardGrid) wordBoardGrid->Setup(level);
        if (wordBoardList) wordBoardList->Clear();
    }
    if (extraWords) extraWords->SetNumExtraWordsFound(level.levelSaveData->extraWords);
    if (letterWheel) letterWheel->Setup(level);
    OnLevelStarted.Invoke();
}

// ---------------------------------------------------------------- judging

WordBoard* GameController::BoardFor(const ActiveLevel& level) const {
    switch (level.levelData->LevelType()) {
        case LevelData::Type::List: return wordBoardList.get();
        case LevelData::Type::Grid: return wordBoardGrid.get();
    }
    return nullptr;
}

void GameController::OnSelectedLettersUpdated(const std::string& letters) {
    if (!selectedLetters || !CurrentActiveLevel) return;
    selectedLetters->SetSelectedLetters(letters, PackColor(*CurrentActiveLevel->packInfo));
}

void GameController::ApplyReveal(const ActiveLevel& level, const BoardReveal& reveal) {
    WordBoard* board = BoardFor(level);
    if (!board) return;
    for (const RevealStep& step : reveal.steps) {
        if (step.kind == RevealStep::Kind::Word) board->ShowWord(*step.letter.word);
        else board->ShowLetterForHint(*step.letter.word, step.letter.letterIndex);
    }
    if (reveal.coinCells.empty() || !CoinController::Exists()) return;
    std::vector<Engine::GameObject*> coinIcons;
    for (const LetterRef& cell : reveal.coinCells)
        if (Engine::GameObject* icon = board->CoinIconOf(*cell.word, cell.letterIndex)) coinIcons.push_back(icon);
    if (!coinIcons.empty()) CoinController::Instance()->AnimateCoins(reveal.coinsBefore, reveal.coinsAfter, coinIcons);
    else ShowCoins();
}

void GameController::ApplyCompletion(const std::optional<LevelReward>& completion) {
    if (completion) StartCoroutine(ShowLevelCompletePopup(*completion));
}

void GameController::OnWordSelected(const std::string& word) {
    if (!CurrentActiveLevel) return;
    ActiveLevel level = *CurrentActiveLevel;
    WordJudgement judgement = core_.JudgeWord(word);
    switch (judgement.outcome) {
        case WordOutcome::AlreadyFound:
            if (selectedLetters) selectedLetters->FadeOutContainer();
            if (judgement.levelWord) {
                if (WordBoard* board = BoardFor(level)) board->ShakeWord(*judgement.levelWord);
            } else if (extraWords) {
                extraWords->Shake();
            }
            Play("word-already-found");
            break;
        case WordOutcome::LevelWord:
            ApplyReveal(level, judgement.reveal);
            ApplyCompletion(judgement.completion);
            if (selectedLetters) {
                selectedLetters->FadeOutBackground();
                selectedLetters->FadeUpText();
            }
            Play("word-correct");
            break;
        case WordOutcome::ExtraWord:
            if (extraWords) extraWords->SetNumExtraWordsFound(judgement.extraWordsFound);
            if (selectedLetters) {
                selectedLetters->FadeOutBackground();
                selectedLetters->FadeTextTo(extraWords ? extraWords->gameObject() : nullptr);
            }
            Play("word-extra");
            break;
        case WordOutcome::Invalid:
            if (selectedLetters) selectedLetters->StartCoroutine(selectedLetters->Shake());
            Play("word-invalid");
            break;
    }
}

// ---------------------------------------------------------------- completion

void GameController::CompleteLevel(const ActiveLevel& level) { ApplyCompletion(core_.CompleteLevel(level)); }

Engine::Coroutine GameController::ShowLevelCompletePopup(LevelReward reward) {
    co_await Engine::WaitForSeconds{0.5f};
    if (Corvane::PopupManager::Exists())
        Corvane::PopupManager::Instance()->Show("level_complete", {reward}, [this](bool cancelled, Corvane::PopupData out) {
            OnLevelCompletePopupClosed(cancelled, out);
        });
}

void GameController::OnLevelCompletePopupClosed(bool cancelled, const Corvane::PopupData& outData) {
    // However the popup closed, the coin display ends on the balance.
    ShowCoins();
    if (cancelled || outData.size() != 1) {
        if (Corvane::ScreenManager::Exists()) Corvane::ScreenManager::Instance()->Back();
        return;
    }
    const std::string* action = std::any_cast<std::string>(&outData[0]);
    if (action && *action == "play_next" && CurrentActiveLevel) PlayNextLevel(*CurrentActiveLevel);
}

void GameController::PlayNextLevel(const ActiveLevel& level) {
    if (std::optional<LevelPosition> next = GetNextLevel(packInfos, level)) {
        if (static_cast<size_t>(next->levelIndex) < next->categoryInfo->LevelDatas.size()) {
            StartLevel(next->packInfo, next->categoryInfo, next->levelIndex);
            return;
        }
        // An empty category: move on from its place as if past its end.
        LevelData endMarker;
        endMarker.CategoryLevelNumber = 0;
        PlayNextLevel(ActiveLevel{next->packInfo, next->categoryInfo, &endMarker, nullptr});
        return;
    }
    if (Corvane::ScreenManager::Exists()) Corvane::ScreenManager::Instance()->Home();
    OnProgressChanged.Invoke();
}

// ---------------------------------------------------------------- hints

void GameController::ApplyHint(const HintResult& result) {
    switch (result.outcome) {
        case HintOutcome::NotEnoughCoins: ShowPopup("not_enough_coins"); break;
        case HintOutcome::Given:
            ShowCoins();
            if (CurrentActiveLevel) ApplyReveal(*CurrentActiveLevel, result.reveal);
            ApplyCompletion(result.completion);
            Play("hint-used");
            break;
        case HintOutcome::SelectionOn:
        case HintOutcome::SelectionOff:
        case HintOutcome::Ignored: break;
    }
    if (result.outcome == HintOutcome::SelectionOn || result.outcome == HintOutcome::SelectionOff || result.selectionModeEnded)
        OnPlayerSelectingHintChanged.Invoke(PlayerSelectingHint);
}

void GameController::ShowHint() { ApplyHint(core_.ShowHint()); }

void GameController::ShowMultiHint() { ApplyHint(core_.ShowMultiHint()); }

void GameController::TogglePlayerSelectingHint() { ApplyHint(core_.TogglePlayerSelectingHint()); }

void GameController::EndPlayerSelectingHint() {
    if (core_.EndPlayerSelectingHint()) OnPlayerSelectingHintChanged.Invoke(false);
}

void GameController::OnWordGridCellClicked(int row, int col) {
    if (!CurrentActiveLevel) return;
    // The board the level lies on: the reveal is applied to the level as it was touched.
    ApplyHint(core_.OnWordGridCellClicked(row, col));
}

// ---------------------------------------------------------------- save

std::string GameController::SaveFilePath() const {
    return Engine::Application::persistentDataPath() + "/" + saveFileName + ".json";
}

Json GameController::Save() {
    Json levels = Json::array();
    for (auto& [id, record] : core_.levelSaveDatas.Entries()) {
        Json entry = Json::object();
        entry["id"] = id;
        entry["data"] = record->Save();
        levels.push_back(std::move(entry));
    }
    Json out = Json::object();
    out["levels"] = std::move(levels);
    out["coins"] = Coins;
    out["game_points"] = GamePoints;
    out["num_levels_till_ad_shown"] = NumLevelsTillAdShows;
    return out;
}

namespace {
bool SamePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    fs::path pa = fs::weakly_canonical(fs::path(a), ec1), pb = fs::weakly_canonical(fs::path(b), ec2);
    if (ec1 || ec2) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return pa == pb;
}
}  // namespace

bool GameController::LoadSave() {
    core_.levelSaveDatas.Clear();
    std::string oldPath = SaveFilePath();
    // Mend: the import never reads or deletes the shared save file itself.
    bool isSharedFile = SamePath(oldPath, Corvane::SaveManager::SaveFilePath());
    if (!isSharedFile && Engine::FileExists(oldPath)) {
        auto text = Engine::ReadFile(oldPath);
        Json root = text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
        if (!root.is_discarded() && root.is_object()) {
            ParseSaveData(root);
            std::error_code ec;
            std::filesystem::remove(oldPath, ec);
            if (ec) Log::Warning("[GameController] Could not delete the old save file " + oldPath + ": " + ec.message());
            Log::Info("[GameController] Imported the old save file " + oldPath);
            return true;
        }
        Log::Error("[GameController] The old save file " + oldPath + " is not a JSON object; it is left in place and not imported.");
    }
    if (Corvane::SaveManager::Exists()) {
        std::optional<Json> section = Corvane::SaveManager::Instance()->LoadSave(*this);
        if (!section) return false;
        ParseSaveData(*section);
        return true;
    }
    return false;
}

void GameController::ParseSaveData(const Json& json) {
    GamePoints = SaveRead::Int(json, "game_points");
    NumLevelsTillAdShows = SaveRead::Int(json, "num_levels_till_ad_shown");
    Coins = SaveRead::Int(json, "coins");
    for (const Json& element : SaveRead::Array(json, "levels")) {
        std::string id = SaveRead::Text(element, "id");
        Json data = element.is_object() && element.contains("data") ? element["data"] : Json::object();
        core_.levelSaveDatas.Put(id, std::make_unique<LevelSaveData>(data));
    }
}

}  // namespace WordConnect
