#include "wordconnect/GameController.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <filesystem>

#include "platform/Application.h"
#include "shell/MobileAdsManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/LetterWheel.h"
#include "wordconnect/WordBoard.h"
#include "wordconnect/ui/UIController.h"

namespace WordConnect {

using Engine::Log;

Engine::Color ToEngineColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }

namespace {
int Length(const std::string& word) { return static_cast<int>(ToChars(word).size()); }

std::pair<int, int> CellOf(const WordData& w, int i) {
    return w.IsVerticalOnBoard() ? std::pair{w.BoardRowStartIndex() + i, w.BoardColStartIndex()}
                                 : std::pair{w.BoardRowStartIndex(), w.BoardColStartIndex() + i};
}

char16_t* GridCell(LevelSaveData& record, int row, int col) {
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= record.characterGrid.size()) return nullptr;
    auto& r = record.characterGrid[static_cast<size_t>(row)];
    if (static_cast<size_t>(col) >= r.size()) return nullptr;
    return &r[static_cast<size_t>(col)];
}

template <typename T>
T* FindAny() {
    for (Engine::Component* c : Engine::World::AllComponents())
        if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) return t;
    return nullptr;
}
}  // namespace

void GameController::CatalogueLog(int level, const std::string& message) {
    if (level >= LogError) Log::Error(message);
    else if (level == LogWarning) Log::Warning(message);
    else Log::Info(message);
}

// ---------------------------------------------------------------- start-up

void GameController::Awake() {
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

void GameController::LoadWordFile() { WordConnect::LoadWordFile(wordFile, allWords, &CatalogueLog); }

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

void GameController::UpdateHintSelectingUI() {
    if (UIController::Exists()) UIController::Instance()->UpdatePlayerSelectingHint();
}

LevelData* GameController::GetLevelData(int p, int c, int l) {
    if (p < 0 || c < 0 || l < 0 || static_cast<size_t>(p) >= packInfos.size()) return nullptr;
    auto& pack = packInfos[static_cast<size_t>(p)];
    if (static_cast<size_t>(c) >= pack.categoryInfos.size()) return nullptr;
    auto& cat = pack.categoryInfos[static_cast<size_t>(c)];
    if (static_cast<size_t>(l) >= cat.LevelDatas.size()) return nullptr;
    return &cat.LevelDatas[static_cast<size_t>(l)];
}

LevelSaveData* GameController::GetLevelSaveData(const std::string& id) {
    auto it = levelSaveIndex.find(id);
    return it == levelSaveIndex.end() ? nullptr : levelSaveDatas[it->second].second.get();
}

void GameController::SetNextLevelIndices() {
    NextPackIndex = NextCategoryIndex = NextLevelIndex = 0;
    for (size_t p = 0; p < packInfos.size(); ++p) {
        NextPackIndex = static_cast<int>(p);
        auto& pack = packInfos[p];
        for (size_t c = 0; c < pack.categoryInfos.size(); ++c) {
            NextCategoryIndex = static_cast<int>(c);
            auto& cat = pack.categoryInfos[c];
            for (size_t k = 0; k < cat.LevelDatas.size(); ++k) {
                LevelData& level = cat.LevelDatas[k];
                if (!level.IsLoaded()) level.ParseLevelFile();
                NextLevelIndex = static_cast<int>(k);
                // Mend: a level without words (an unreadable file) cannot be played; it is passed over.
                if (level.Words().empty()) continue;
                LevelSaveData* record = GetLevelSaveData(level.Id());
                if (!record || !record->completed) return;
            }
        }
    }
    LastLevelCompleted = true;
    NextLevelIndex += 1;
}

bool GameController::FindInfos(const std::string& levelId, PackInfo*& packInfo, CategoryInfo*& categoryInfo,
                               LevelData*& levelData) {
    for (auto& pack : packInfos)
        for (auto& cat : pack.categoryInfos)
            for (auto& level : cat.LevelDatas) {
                if (!level.IsLoaded()) level.ParseLevelFile();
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
    ActiveLevel level{packInfo, categoryInfo, levelData, nullptr};
    if (!levelData->IsLoaded()) levelData->ParseLevelFile();
    // Mend: a level file that could not be read gives a level without words; it is skipped.
    if (levelData->Words().empty()) {
        Log::Error(Engine::Format("[GameController] Level {0} has no words (its level file could not be read); it is skipped.",
                                  levelData->GameLevelNumber));
        PlayNextLevel(level);
        return;
    }
    LevelSaveData* record = GetLevelSaveData(levelData->Id());
    if (!record) {
        levelSaveIndex[levelData->Id()] = levelSaveDatas.size();
        levelSaveDatas.emplace_back(levelData->Id(), std::make_unique<LevelSaveData>(*levelData));
        record = levelSaveDatas.back().second.get();
    } else if (std::string why; !record->FitsLevel(*levelData, &why)) {
        // Mend: a stored record that no longer fits its level is rebuilt, keeping completed.
        Log::Warning("[GameController] The saved progress of level " + levelData->Id() + " does not fit the level (" + why +
                     "); it is rebuilt.");
        record->Reset(*levelData);
    }
    level.levelSaveData = record;
    // Advert step.
    if (NumLevelsTillAdShows <= 0) {
        bool shown = false;
        if (showInterstitialAd) shown = showInterstitialAd();
        else if (Corvane::MobileAdsManager::Exists()) shown = Corvane::MobileAdsManager::Instance()->ShowInterstitialAd();
        if (shown) NumLevelsTillAdShows = numLevelsTillAd;
    }
    NumLevelsTillAdShows -= 1;
    StartLevel(level);
}

void GameController::StartLevel(const ActiveLevel& level) {
    CurrentActiveLevel = level;
    LevelData& data = *level.levelData;
    if (!data.IsLoaded()) data.ParseLevelFile();
    if (data.LevelType() == LevelData::Type::List) {
        if (wordBoardList) wordBoardList->Setup(level);
        if (wordBoardGrid) wordBoardGrid->Clear();
    } else if (data.LevelType() == LevelData::Type::Grid) {
        if (wordBoardGrid) wordBoardGrid->Setup(level);
        if (wordBoardList) wordBoardList->Clear();
    }
    if (extraWords) extraWords->SetNumExtraWordsFound(level.levelSaveData->extraWords);
    if (letterWheel) letterWheel->Setup(level);
    if (UIController::Exists()) UIController::Instance()->OnNewLevelStarted();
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
    selectedLetters->SetSelectedLetters(letters, ToEngineColor(CurrentActiveLevel->packInfo->color));
}

void GameController::OnWordSelected(const std::string& word) {
    if (!CurrentActiveLevel) return;
    ActiveLevel L = *CurrentActiveLevel;
    const WordData* W = L.levelData->GetLevelWordData(word);
    if (L.levelSaveData->HasFoundWord(word)) {
        if (selectedLetters) selectedLetters->FadeOutContainer();
        if (W) {
            if (WordBoard* b = BoardFor(L)) b->ShakeWord(*W);
        } else if (extraWords) {
            extraWords->Shake();
        }
        Play("word-already-found");
    } else if (W) {
        FoundWord(L, *W);
        if (selectedLetters) {
            selectedLetters->FadeOutBackground();
            selectedLetters->FadeUpText();
        }
        Play("word-correct");
    } else if (allWords.count(ToLowerAscii(word))) {
        FoundExtraWord(L, word);
        if (selectedLetters) {
            selectedLetters->FadeOutBackground();
            selectedLetters->FadeTextTo(extraWords ? extraWords->gameObject() : nullptr);
        }
        Play("word-extra");
    } else {
        if (selectedLetters) selectedLetters->StartCoroutine(selectedLetters->Shake());
        Play("word-invalid");
    }
}

void GameController::FoundWord(const ActiveLevel& level, const WordData& w) {
    level.levelSaveData->foundWords.push_back(w.Word());
    if (level.levelData->LevelType() == LevelData::Type::Grid) {
        PlaceWordOnCharacterGrid(level, w);
        ShowWordsOnBoard(level, CheckForFoundWords(level, w));
    }
    ShowWordOnBoard(level, w);
    if (IsBoardComplete(level)) CompleteLevel(level);
}

void GameController::FoundExtraWord(const ActiveLevel& level, const std::string& word) {
    level.levelSaveData->extraWords += 1;
    level.levelSaveData->foundWords.push_back(word);
    if (extraWords) extraWords->SetNumExtraWordsFound(level.levelSaveData->extraWords);
}

void GameController::PlaceLetterOnCharacterGrid(const ActiveLevel& level, const WordData& w, int i) {
    std::u16string chars = ToChars(w.Word());
    if (i < 0 || static_cast<size_t>(i) >= chars.size()) return;
    auto [row, col] = CellOf(w, i);
    if (char16_t* cell = GridCell(*level.levelSaveData, row, col)) *cell = chars[static_cast<size_t>(i)];
}

void GameController::PlaceWordOnCharacterGrid(const ActiveLevel& level, const WordData& w) {
    int n = Length(w.Word());
    for (int i = 0; i < n; ++i) PlaceLetterOnCharacterGrid(level, w, i);
}

bool GameController::CheckIsFoundWord(const ActiveLevel& level, const WordData& w) {
    int n = Length(w.Word());
    for (int i = 0; i < n; ++i) {
        auto [row, col] = CellOf(w, i);
        char16_t* cell = GridCell(*level.levelSaveData, row, col);
        if (!cell || *cell == u' ') return false;
    }
    level.levelSaveData->foundWords.push_back(w.Word());
    return true;
}

std::vector<const WordData*> GameController::CheckForFoundWords(const ActiveLevel& level, const WordData& w) {
    std::vector<const WordData*> result;
    int n = Length(w.Word());
    for (int i = 0; i < n; ++i) {
        auto [row, col] = CellOf(w, i);
        const WordData* other = level.levelData->GetLevelWordData(!w.IsVerticalOnBoard(), row, col);
        if (other && !level.levelSaveData->HasFoundWord(other->Word()) && CheckIsFoundWord(level, *other))
            result.push_back(other);
    }
    return result;
}

void GameController::ShowWordOnBoard(const ActiveLevel& level, const WordData& w) {
    if (WordBoard* b = BoardFor(level)) b->ShowWord(w);
}

void GameController::ShowWordsOnBoard(const ActiveLevel& level, const std::vector<const WordData*>& list) {
    for (const WordData* w : list) ShowWordOnBoard(level, *w);
}

bool GameController::IsBoardComplete(const ActiveLevel& level) const {
    for (const WordData& w : level.levelData->Words())
        if (!level.levelSaveData->HasFoundWord(w.Word())) return false;
    return true;
}

// ---------------------------------------------------------------- completion

void GameController::CompleteLevel(const ActiveLevel& level) {
    LevelData& data = *level.levelData;
    LevelSaveData& record = *level.levelSaveData;
    Log::Info(Engine::Format("[GameController] Level {0} complete", data.GameLevelNumber));
    bool P = record.completed;
    int E = record.extraWords;
    record.completed = true;
    record.Reset(data);
    int G = GamePoints;
    int A = 0, C = 0, C0 = 0, C1 = 0, X = 0, X0 = 0, X1 = 0;
    if (!P) {
        A = CalculateGamePointsAwardedForLevel(level);
        GamePoints += A;
        if (IsCategoryCompleted(*level.categoryInfo)) {
            C = level.categoryInfo->coinsAwarded;
            C0 = Coins;
            Coins += coinsMultiplier * C;
            C1 = Coins;
        }
        if (E >= 1) {
            X0 = Coins;
            Coins += coinsMultiplier * E;
            X1 = Coins;
            X = E;
        }
    }
    bool L = IsLastLevel(data);
    Corvane::PopupData inData{level, P, G, A, C, C0, C1, X, X0, X1, L};
    StartCoroutine(ShowLevelCompletePopup(std::move(inData)));
    SetNextLevelIndices();
}

int GameController::CalculateGamePointsAwardedForLevel(const ActiveLevel& level) const {
    int letters = Length(level.levelData->Letters());
    float root = std::sqrt(static_cast<float>(level.levelData->GameLevelNumber));
    // Round half to even, banker's rounding.
    float rounded = std::nearbyint(root);
    if (std::fegetround() != FE_TONEAREST) {
        float fl = std::floor(root), diff = root - fl;
        rounded = diff > 0.5f ? fl + 1 : diff < 0.5f ? fl : (std::fmod(fl, 2.f) == 0 ? fl : fl + 1);
    }
    return letters * static_cast<int>(rounded);
}

bool GameController::IsCategoryCompleted(CategoryInfo& categoryInfo) {
    for (LevelData& level : categoryInfo.LevelDatas) {
        if (!level.IsLoaded()) level.ParseLevelFile();
        if (level.Words().empty()) continue;  // mend: an unreadable level counts as done
        LevelSaveData* record = GetLevelSaveData(level.Id());
        if (!record || !record->completed) return false;
    }
    return true;
}

bool GameController::IsLastLevel(const LevelData& d) const {
    if (packInfos.empty() || d.PackIndex != static_cast<int>(packInfos.size()) - 1) return false;
    auto& pack = packInfos[static_cast<size_t>(d.PackIndex)];
    if (pack.categoryInfos.empty() || d.CategoryIndex != static_cast<int>(pack.categoryInfos.size()) - 1) return false;
    auto& cat = pack.categoryInfos[static_cast<size_t>(d.CategoryIndex)];
    return d.LevelIndex == static_cast<int>(cat.LevelDatas.size()) - 1;
}

Engine::Coroutine GameController::ShowLevelCompletePopup(Corvane::PopupData inData) {
    co_await Engine::WaitForSeconds{0.5f};
    if (Corvane::PopupManager::Exists())
        Corvane::PopupManager::Instance()->Show("level_complete", inData, [this](bool cancelled, Corvane::PopupData out) {
            OnLevelCompletePopupClosed(cancelled, out);
        });
}

void GameController::OnLevelCompletePopupClosed(bool cancelled, const Corvane::PopupData& outData) {
    if (cancelled || outData.size() != 1) {
        if (Corvane::ScreenManager::Exists()) Corvane::ScreenManager::Instance()->Back();
        return;
    }
    const std::string* action = std::any_cast<std::string>(&outData[0]);
    if (action && *action == "play_next" && CurrentActiveLevel) PlayNextLevel(*CurrentActiveLevel);
}

bool GameController::GetNextLevel(const ActiveLevel& level, PackInfo*& packInfo, CategoryInfo*& categoryInfo, int& levelIndex) {
    packInfo = level.packInfo;
    categoryInfo = level.categoryInfo;
    int a = 0, b = 0;
    for (size_t i = 0; i < packInfos.size(); ++i)
        if (&packInfos[i] == level.packInfo) a = static_cast<int>(i);
    for (size_t i = 0; i < level.packInfo->categoryInfos.size(); ++i)
        if (&level.packInfo->categoryInfos[i] == level.categoryInfo) b = static_cast<int>(i);
    levelIndex = level.levelData->CategoryLevelNumber;
    if (levelIndex >= static_cast<int>(level.categoryInfo->levelFiles.size())) {
        levelIndex = 0;
        b += 1;
        if (b >= static_cast<int>(packInfos[static_cast<size_t>(a)].categoryInfos.size())) {
            b = 0;
            a += 1;
            if (a >= static_cast<int>(packInfos.size())) return false;
        }
    }
    packInfo = &packInfos[static_cast<size_t>(a)];
    if (packInfo->categoryInfos.empty()) return false;  // a pack without categories has no level
    categoryInfo = &packInfo->categoryInfos[static_cast<size_t>(b)];
    return true;
}

void GameController::PlayNextLevel(const ActiveLevel& level) {
    PackInfo* p = nullptr;
    CategoryInfo* c = nullptr;
    int index = 0;
    if (GetNextLevel(level, p, c, index)) {
        if (static_cast<size_t>(index) < c->LevelDatas.size()) {
            StartLevel(p, c, index);
            return;
        }
        // An empty category: move on from its place as if past its end.
        ActiveLevel probe = level;
        probe.packInfo = p;
        probe.categoryInfo = c;
        LevelData endMarker;
        endMarker.CategoryLevelNumber = 0;
        probe.levelData = &endMarker;
        PlayNextLevel(probe);
        return;
    }
    if (Corvane::ScreenManager::Exists()) Corvane::ScreenManager::Instance()->Home();
    if (UIController::Exists()) UIController::Instance()->UpdateUI();
}

void GameController::GiveCoins(int coins, bool applyMultiplier) { Coins += applyMultiplier ? coins * coinsMultiplier : coins; }

// ---------------------------------------------------------------- hints

void GameController::ShowHint() {
    if (!CurrentActiveLevel) return;
    if (Coins < coinCostPerHint) {
        ShowPopup("not_enough_coins");
        return;
    }
    Coins -= coinCostPerHint;
    ShowCoins();
    ShowHint(*CurrentActiveLevel);
    Play("hint-used");
}

void GameController::ShowHint(const ActiveLevel& level) {
    const WordData* best = nullptr;
    int bestIndex = INT_MAX;
    for (const WordData& w : level.levelData->Words()) {
        int i = GetHintIndex(level, w);
        if (i != -1 && i < bestIndex) {
            bestIndex = i;
            best = &w;
        }
    }
    if (best) ShowLetterForHint(level, *best, bestIndex);
}

int GameController::GetHintIndex(const ActiveLevel& level, const WordData& w) const {
    const LevelSaveData& record = *level.levelSaveData;
    if (record.HasFoundWord(w.Word())) return -1;
    int i = 0;
    int n = Length(w.Word());
    if (const std::vector<bool>* flags = record.HintFlags(w.Word())) {
        auto it = std::find(flags->begin(), flags->end(), false);
        if (it == flags->end()) return -1;
        i = static_cast<int>(it - flags->begin());
    }
    if (level.levelData->LevelType() == LevelData::Type::Grid) {
        while (i < n) {
            auto [row, col] = CellOf(w, i);
            char16_t* cell = GridCell(*level.levelSaveData, row, col);
            if (cell && *cell == u' ') break;
            ++i;
        }
    }
    return i < n ? i : -1;
}

void GameController::ShowLetterForHint(const ActiveLevel& level, const WordData& w, int i) {
    LevelSaveData& record = *level.levelSaveData;
    std::vector<bool>* flags = record.HintFlags(w.Word());
    if (!flags || i < 0 || static_cast<size_t>(i) >= flags->size()) return;  // records are made to fit (mend)
    (*flags)[static_cast<size_t>(i)] = true;
    if (level.levelData->LevelType() == LevelData::Type::List) {
        if (std::all_of(flags->begin(), flags->end(), [](bool f) { return f; })) {
            record.foundWords.push_back(w.Word());
            ShowWordOnBoard(level, w);
        }
        if (wordBoardList) wordBoardList->ShowLetterForHint(w, i);
    } else if (level.levelData->LevelType() == LevelData::Type::Grid) {
        PlaceLetterOnCharacterGrid(level, w, i);
        if (CheckIsFoundWord(level, w)) ShowWordOnBoard(level, w);
        ShowWordsOnBoard(level, CheckForFoundWords(level, w));
        if (wordBoardGrid) wordBoardGrid->ShowLetterForHint(w, i);
    }
    if (IsBoardComplete(level)) CompleteLevel(level);
}

void GameController::ShowMultiHint() {
    if (!CurrentActiveLevel) return;
    if (Coins < coinCostPerMultiHint) {
        ShowPopup("not_enough_coins");
        return;
    }
    Coins -= coinCostPerMultiHint;
    ShowCoins();
    ShowMultiHint(*CurrentActiveLevel, numToShowForMultiHint);
    Play("hint-used");
}

void GameController::ShowMultiHint(const ActiveLevel& level, int n) {
    switch (level.levelData->LevelType()) {
        case LevelData::Type::Grid: ShowMultiHintForGrid(level, n); break;
        case LevelData::Type::List: ShowMultiHintForList(level, n); break;
    }
}

void GameController::ShowMultiHintForGrid(const ActiveLevel& level, int n) {
    std::vector<std::pair<int, int>> blanks;
    auto& grid = level.levelSaveData->characterGrid;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            if (grid[r][c] == u' ') blanks.emplace_back(static_cast<int>(r), static_cast<int>(c));
    for (int k = 0; k < n; ++k) {
        if (blanks.empty()) return;
        int pick = Engine::Random::Range(0, static_cast<int>(blanks.size()));
        auto [row, col] = blanks[static_cast<size_t>(pick)];
        blanks.erase(blanks.begin() + pick);
        int letterIndex = 0;
        const WordData* w = level.levelData->GetLevelWordData(row, col, letterIndex);
        if (w) ShowLetterForHint(level, *w, letterIndex);
    }
}

void GameController::ShowMultiHintForList(const ActiveLevel& level, int n) {
    std::vector<std::pair<const WordData*, std::vector<int>>> candidates;
    for (const WordData& w : level.levelData->Words()) {
        if (level.levelSaveData->HasFoundWord(w.Word())) continue;
        std::vector<int> positions;
        if (const auto* flags = level.levelSaveData->HintFlags(w.Word()))
            for (size_t i = 0; i < flags->size(); ++i)
                if (!(*flags)[i]) positions.push_back(static_cast<int>(i));
        if (!positions.empty()) candidates.emplace_back(&w, std::move(positions));
    }
    for (int k = 0; k < n; ++k) {
        if (candidates.empty()) return;
        int wi = Engine::Random::Range(0, static_cast<int>(candidates.size()));
        auto& cand = candidates[static_cast<size_t>(wi)];
        int pi = Engine::Random::Range(0, static_cast<int>(cand.second.size()));
        int position = cand.second[static_cast<size_t>(pi)];
        const WordData* w = cand.first;
        cand.second.erase(cand.second.begin() + pi);
        if (cand.second.empty()) candidates.erase(candidates.begin() + wi);
        bool wasCompleted = level.levelSaveData->completed;
        ShowLetterForHint(level, *w, position);
        if (!wasCompleted && level.levelSaveData->completed) return;  // the level completed and was reset
    }
}

void GameController::TogglePlayerSelectingHint() {
    if (!CurrentActiveLevel) return;
    if (PlayerSelectingHint) {
        EndPlayerSelectingHint();
        return;
    }
    if (Coins < coinCostPerTargetHint) {
        ShowPopup("not_enough_coins");
        return;
    }
    PlayerSelectingHint = true;
    UpdateHintSelectingUI();
}

void GameController::EndPlayerSelectingHint() {
    if (!PlayerSelectingHint) return;
    PlayerSelectingHint = false;
    UpdateHintSelectingUI();
}

void GameController::OnWordGridCellClicked(int row, int col) {
    if (!CurrentActiveLevel || !PlayerSelectingHint) return;
    const ActiveLevel& level = *CurrentActiveLevel;
    const WordData* w = nullptr;
    int letterIndex = 0;
    if (level.levelData->LevelType() == LevelData::Type::List) {
        auto& words = level.levelData->Words();
        if (row < 0 || static_cast<size_t>(row) >= words.size()) return;
        w = &words[static_cast<size_t>(row)];
        const auto* flags = level.levelSaveData->HintFlags(w->Word());
        if (level.levelSaveData->HasFoundWord(w->Word()) || !flags || col < 0 || static_cast<size_t>(col) >= flags->size() ||
            (*flags)[static_cast<size_t>(col)])
            return;
        letterIndex = col;
    } else if (level.levelData->LevelType() == LevelData::Type::Grid) {
        char16_t* cell = GridCell(*level.levelSaveData, row, col);
        if (!cell || *cell != u' ') return;
        w = level.levelData->GetLevelWordData(row, col, letterIndex);
    }
    if (w) ShowLetterForTargetHint(*w, letterIndex);
}

void GameController::ShowLetterForTargetHint(const WordData& w, int i) {
    if (!CurrentActiveLevel) return;
    // Mend: the price is tested again when the hint is paid for; coins never go below zero here.
    if (Coins < coinCostPerTargetHint) {
        ShowPopup("not_enough_coins");
        EndPlayerSelectingHint();
        return;
    }
    Coins -= coinCostPerTargetHint;
    ShowCoins();
    EndPlayerSelectingHint();
    ShowLetterForHint(*CurrentActiveLevel, w, i);
    Play("hint-used");
}

// ---------------------------------------------------------------- save

std::string GameController::SaveFilePath() const {
    return Engine::Application::persistentDataPath() + "/" + saveFileName + ".json";
}

Json GameController::Save() {
    Json levels = Json::array();
    for (auto& [id, record] : levelSaveDatas) {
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
    levelSaveDatas.clear();
    levelSaveIndex.clear();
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
        auto record = std::make_unique<LevelSaveData>(data);
        auto it = levelSaveIndex.find(id);
        if (it != levelSaveIndex.end()) levelSaveDatas[it->second].second = std::move(record);
        else {
            levelSaveIndex[id] = levelSaveDatas.size();
            levelSaveDatas.emplace_back(id, std::move(record));
        }
    }
}

}  // namespace WordConnect
