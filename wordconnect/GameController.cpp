/*
 * Connects a word-connect level's widgets to the rules core: it starts levels, hands selected
 * words, board clicks and hint requests to core_, and shows what comes back on the boards, the
 * coin display, sounds and popups. The core answers an action with a result struct, which
 * ApplyReveal, ApplyCompletion and ApplyHint turn into visible changes. Coins, CurrentActiveLevel
 * and their like are references into core_, so both sides work on one state. Awake comes first and
 * its order counts: widgets, catalogue, save, then the next level. Progress is written by
 * AppendSaveText and read back by ParseSaveSection, which must agree on the keys.
 */
#include "wordconnect/GameController.h"

#include <filesystem>

#include "platform/Application.h"
#include "common/JsonText.h"
#include "shell/MobileAdsManager.h"
#include "shell/SoundManager.h"
#include "wordconnect/LetterWheel.h"
#include "wordconnect/SceneLookup.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using Engine::Log;


// Handed out as a plain function pointer, so it has to stay static and can use no controller
// state. Levels at or above LogError go out as errors, exactly LogWarning as a warning, and
// whatever is left as information.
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
        // The flag records that registration really took place, so OnDestroy unregisters only what
        // was registered here.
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
    // 8. word file: read when the first level starts, the first frame has no use for it
    // 9. next level
    SetNextLevelIndices();
    // Set last on purpose: ConnectWidgets shows the coins only once this is true, so its call from
    // step 3 does not display a balance that the save has yet to supply. Step 7 does the first
    // display.
    awoken_ = true;
}

// Can be run repeatedly. The boards and the wheel are each compared with the widget wired last
// time, and listeners are added only when the two differ. Without that check a second run would
// add a second listener, and one click or one selected word would be handled twice.
void GameController::ConnectWidgets() {
    // Widgets the scene did not hand over are looked up (inactive ones too).
    if (!wordBoardGrid) wordBoardGrid = FindAny<WordBoardGrid>();
    if (!wordBoardList) wordBoardList = FindAny<WordBoardList>();
    if (!letterWheel) letterWheel = FindAny<LetterWheel>();
    // The selected-letters and extra-words widgets raise no events this controller listens to, so
    // finding them is enough and they have no connected counterpart.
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
        // The wheel draws from the same random source as the rules, through a pointer into this
        // controller. The pointer holds only as long as the controller lives, and Awake reseeds
        // the source before the wheel is wired.
        letterWheel->random = &core_.random;
        letterWheel->OnWordSelected.AddListener([this](std::string w) { OnWordSelected(w); });
        letterWheel->OnSelectedLettersUpdated.AddListener([this](std::string l) { OnSelectedLettersUpdated(l); });
        connectedWheel_ = letterWheel.get();
    }
    // For a call after start-up: a scene part built late gets the current balance at once.
    if (awoken_) ShowCoins();
}

void GameController::OnDestroy() {
    // The manager keeps the section as it is now, whichever of the two goes first.
    if (registeredWithSaveManager_ && Corvane::SaveManager::Exists()) Corvane::SaveManager::Instance()->Unregister(this);
    registeredWithSaveManager_ = false;
}

// The namespace qualifier is needed: inside the class the bare name finds this member, which takes
// no arguments and hides the free function. GetLevelData below needs it for the same reason.
void GameController::CreateCategoryLevelDatas() { WordConnect::CreateCategoryLevelDatas(packInfos, &CatalogueLog); }

// Text given in wordFile wins over wordFilePath, which is read only when that text is empty.
void GameController::LoadWordFile() {
    // Text read from the path is let go once its words are in the set.
    std::string readText;
    if (wordFile.empty() && !wordFilePath.empty()) {
        if (auto text = ReadTextFile(wordFilePath)) readText = std::move(*text);
        else Log::Error("[GameController] Cannot read the word file " + wordFilePath);
    }
    WordConnect::LoadWordFile(wordFile.empty() ? readText : wordFile, core_.allWords, &CatalogueLog);
    // Set even when the file could not be read, so the callers that test the flag try once and the
    // error is not logged again at each level start.
    wordFileLoaded_ = true;
}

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

// Searches the catalogue in order and stops at the first level with this id. The pointers handed
// back lead into the vectors of packInfos, so they must not be kept across a rebuild of the
// catalogue. On a miss all three are set to null, whatever they held before.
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
    // An index outside the catalogue is ignored without a message; with 3 packs, p = 3 and p = -1
    // both return here. The next overload checks the level index in the same way.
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

// The index overloads end up here. The steps depend on their order: the level file is parsed and
// the stored progress read before MakeActiveLevel combines them, and the advert step waits until
// the level is known to be startable, so a level without words neither shows an advert nor counts
// as a start.
void GameController::StartLevel(PackInfo* packInfo, CategoryInfo* categoryInfo, LevelData* levelData) {
    if (!packInfo || !categoryInfo || !levelData) return;
    if (!levelData->IsLoaded()) levelData->ParseLevelFile();
    if (LevelSaveData* record = core_.GetLevelSaveData(levelData->Id()); record && record->IsStored()) {
        // A record read from the save is read into its fields when its level starts.
        JsonText::ReadIssues issues;
        record->LoadStored(&issues, "the progress of level " + levelData->Id() + ": ");
        if (Corvane::SaveManager::Exists()) Corvane::SaveManager::Instance()->ReportReadIssues("GameController", issues.lines);
        else
            for (const std::string& line : issues.lines) Log::Warning("[GameController] Save file: " + line + ".");
    }
    std::optional<ActiveLevel> level = core_.MakeActiveLevel(*packInfo, *categoryInfo, *levelData);
    if (!level) {
        // A level file that could not be read gives a level without words: it cannot start. The
        // next-level search and "play next" pass such levels over.
        Log::Error(Engine::Format("[GameController] Level {0} has no words (its level file could not be read); it cannot start.",
                                  levelData->GameLevelNumber));
        return;
    }
    // Advert step.
    bool shown = false;
    if (core_.IsAdvertDue()) {
        if (showInterstitialAd) shown = showInterstitialAd();
        else if (Corvane::MobileAdsManager::Exists()) shown = Corvane::MobileAdsManager::Instance()->ShowInterstitialAd();
    }
    // The core is told whether an advert was really shown, not whether one was due: with no advert
    // source, or when the source reports false, it receives false.
    core_.CountLevelStart(shown);
    StartLevel(*level);
}

// Last stage of a level start. Calling it directly passes over the advert step and the reading of
// stored progress, so the level given must already be complete.
void GameController::StartLevel(const ActiveLevel& level) {
    if (!wordFileLoaded_) LoadWordFile();
    // The current level is set before the widgets are, because the handlers of their events return
    // early or use the wrong pack colour unless CurrentActiveLevel is already the new level.
    core_.SetCurrentLevel(level);
    const LevelData& data = *level.levelData;
    // Only one board shows a level. The other is cleared, so that words of the previous level do
    // not stay visible when the type changes from list to grid or back.
    if (data.LevelType() == LevelData::Type::List) {
        if (wordBoardList) wordBoardList->Setup(level);
        if (wordBoardGrid) wordBoardGrid->Clear();
    } else if (data.LevelType() == LevelData::Type::Grid) {
        if (wordBoardGrid) wordBoardGrid->Setup(level);
        if (wordBoardList) wordBoardList->Clear();
    }
    // The count comes from the level's saved data, so a level taken up again shows the extra words
    // found earlier.
    if (extraWords) extraWords->SetNumExtraWordsFound(level.levelSaveData->extraWords);
    if (letterWheel) letterWheel->Setup(level);
    // Raised last, so that listeners find the current level, the boards and the wheel already set
    // up.
    OnLevelStarted.Invoke();
}

// ---------------------------------------------------------------- judging

WordBoard* GameController::BoardFor(const ActiveLevel& level) const {
    switch (level.levelData->LevelType()) {
        case LevelData::Type::List: return wordBoardList.get();
        case LevelData::Type::Grid: return wordBoardGrid.get();
    }
    // Reached for a type with no case above. The result is also null when the matching board is
    // not in the scene, so callers test it before use.
    return nullptr;
}

void GameController::OnSelectedLettersUpdated(const std::string& letters) {
    if (!selectedLetters || !CurrentActiveLevel) return;
    selectedLetters->SetSelectedLetters(letters, PackColor(*CurrentActiveLevel->packInfo));
}

// Shows a reveal in two stages: first the words and single letters in the order of the steps, then
// the coins lying on uncovered cells. The balance itself is already changed by the core; only its
// display is handled here.
void GameController::ApplyReveal(const ActiveLevel& level, const BoardReveal& reveal) {
    WordBoard* board = BoardFor(level);
    if (!board) return;
    for (const RevealStep& step : reveal.steps) {
        if (step.kind == RevealStep::Kind::Word) board->ShowWord(*step.letter.word);
        else board->ShowLetterForHint(*step.letter.word, step.letter.letterIndex);
    }
    // Without coin cells the display is left alone.
    if (reveal.coinCells.empty() || !CoinController::Exists()) return;
    coinIcons_.clear();
    for (const LetterRef& cell : reveal.coinCells)
        if (Engine::GameObject* icon = board->CoinIconOf(*cell.word, cell.letterIndex)) coinIcons_.push_back(icon);
    // Cells without an icon were left out above. If none had one there is nothing to fly, so the
    // new balance is written directly; otherwise the display would stay at the old number.
    if (!coinIcons_.empty()) CoinController::Instance()->AnimateCoins(reveal.coinsBefore, reveal.coinsAfter, coinIcons_);
    else ShowCoins();
}

// An empty value means the word or hint did not finish the level, so callers can pass the core's
// answer on without testing it.
void GameController::ApplyCompletion(const std::optional<LevelReward>& completion) {
    if (!completion) return;
    StartCoroutine(ShowLevelCompletePopup(*completion));
    // The player's most valuable moment reaches the disk at once, not at the next pause.
    if (Corvane::SaveManager::Exists()) Corvane::SaveManager::Instance()->Save();
}

void GameController::OnWordSelected(const std::string& word) {
    if (!CurrentActiveLevel) return;
    // Copied before judging, so that the reveal and the shake go to the level on which the word
    // was selected, whatever judging does to CurrentActiveLevel.
    ActiveLevel level = *CurrentActiveLevel;
    const WordJudgement& judgement = core_.JudgeWord(word);
    switch (judgement.outcome) {
        case WordOutcome::AlreadyFound:
            if (selectedLetters) selectedLetters->FadeOutContainer();
            // levelWord tells the two kinds of repeat apart: when set, the word is on the board
            // and is shaken there; when null, it was found earlier as an extra word and the
            // extra-words widget shakes instead.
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

// The reward is taken by value so that it lives in the coroutine's own frame: the result it came
// from may be gone when the half second is over. The popup manager is looked up after the wait for
// a similar reason, as it may have changed meanwhile.
Engine::Coroutine GameController::ShowLevelCompletePopup(LevelReward reward) {
    co_await Engine::WaitForSeconds{0.5f};
    if (Corvane::PopupManager::Exists())
        Corvane::PopupManager::Instance()->Show("level_complete", {reward}, [this](bool cancelled, Corvane::PopupData out) {
            OnLevelCompletePopupClosed(cancelled, out);
        });
}

void GameController::OnLevelCompletePopupClosed(bool cancelled, const Corvane::PopupData& outData) {
    // However the popup closed, nothing of it keeps flying and the coin display ends on the balance.
    if (CoinController::Exists()) CoinController::Instance()->FinishAnimations();
    ShowCoins();
    // A popup that was cancelled, or did not return exactly one value, leads back to the previous
    // screen. With one value, only the text "play_next" does something; another value leaves the
    // player where they are.
    if (cancelled || outData.size() != 1) {
        if (Corvane::ScreenManager::Exists()) Corvane::ScreenManager::Instance()->Back();
        return;
    }
    // The pointer form of any_cast gives null for another type instead of throwing. The stored
    // type must be std::string itself: a literal put in as const char* would not match.
    const std::string* action = std::any_cast<std::string>(&outData[0]);
    if (action && *action == "play_next" && CurrentActiveLevel) PlayNextLevel(*CurrentActiveLevel);
}

void GameController::PlayNextLevel(const ActiveLevel& level) {
    // On to the next level that can be played, over empty categories and packs.
    if (std::optional<LevelPosition> next = GetNextPlayableLevel(packInfos, level)) {
        // The level passed in may be CurrentActiveLevel itself, which this call replaces. That
        // works because the next position is found beforehand and the parameter is not read again
        // afterwards.
        StartLevel(next->packInfo, next->categoryInfo, next->levelIndex);
        return;
    }
    // No playable level is left, so the player goes to the home screen.
    if (Corvane::ScreenManager::Exists()) Corvane::ScreenManager::Instance()->Home();
    OnProgressChanged.Invoke();
}

// ---------------------------------------------------------------- hints

void GameController::ApplyHint(const HintResult& result) {
    // Common end of the hint buttons and of cell clicks.
    switch (result.outcome) {
        case HintOutcome::NotEnoughCoins: ShowPopup("not_enough_coins"); break;
        case HintOutcome::Given:
            // The balance after paying is written before the reveal, since the reveal may start a
            // coin animation on the same display.
            ShowCoins();
            if (CurrentActiveLevel) ApplyReveal(*CurrentActiveLevel, result.reveal);
            ApplyCompletion(result.completion);
            Play("hint-used");
            break;
        case HintOutcome::SelectionOn:
        case HintOutcome::SelectionOff:
        case HintOutcome::Ignored: break;
    }
    // Tested apart from the outcome because a hint that was given can end selection mode as well.
    // The event carries PlayerSelectingHint as the core left it, so this must follow the core
    // call.
    if (result.outcome == HintOutcome::SelectionOn || result.outcome == HintOutcome::SelectionOff || result.selectionModeEnded)
        OnPlayerSelectingHintChanged.Invoke(PlayerSelectingHint);
}

void GameController::ShowHint() { ApplyHint(core_.ShowHint()); }

void GameController::ShowMultiHint() { ApplyHint(core_.ShowMultiHint()); }

void GameController::TogglePlayerSelectingHint() { ApplyHint(core_.TogglePlayerSelectingHint()); }

void GameController::EndPlayerSelectingHint() {
    // The event is raised only when the core reports true, so listeners do not hear about calls
    // that ended nothing.
    if (core_.EndPlayerSelectingHint()) OnPlayerSelectingHintChanged.Invoke(false);
}

// Both boards report here. Clicks are passed on whether or not selection mode is on; the core
// decides, and an Ignored outcome has no effect of its own.
void GameController::OnWordGridCellClicked(int row, int col) {
    if (!CurrentActiveLevel) return;
    // The board the level lies on: the reveal is applied to the level as it was touched.
    ApplyHint(core_.OnWordGridCellClicked(row, col));
}

// ---------------------------------------------------------------- save

std::string GameController::SaveFilePath() const {
    return Engine::Application::persistentDataPath() + "/" + saveFileName + ".json";
}

// Builds the section as text and appends it, leaving what out already holds. With no progress and
// 500 coins it adds {"levels":[],"coins":500,"game_points":0,"num_levels_till_ad_shown":0}. A key
// changed here must change in ParseSaveSection too, or its value reads back as 0.
void GameController::AppendSaveText(std::string& out) {
    out += "{\"levels\":[";
    bool first = true;
    for (auto& [id, record] : core_.levelSaveDatas.Entries()) {
        // The comma goes before each entry except the first, so neither an empty table nor the
        // last entry leaves a stray one, which JSON forbids.
        if (!first) out += ',';
        first = false;
        out += "{\"id\":";
        JsonText::AppendQuoted(out, id);
        out += ",\"data\":";
        record->AppendSaveText(out);
        out += '}';
    }
    out += "],\"coins\":" + std::to_string(Coins) + ",\"game_points\":" + std::to_string(GamePoints) +
           ",\"num_levels_till_ad_shown\":" + std::to_string(NumLevelsTillAdShows) + "}";
}

Json GameController::Save() {
    std::string text;
    AppendSaveText(text);
    // Parsed from the same text, so the two forms of the section cannot drift apart. With
    // exceptions switched off, bad text gives a discarded value instead of a throw.
    return Json::parse(text, nullptr, false);
}

namespace {
// Compares places, not spellings: weakly_canonical follows links and accepts a path whose end does
// not exist yet. If either lookup fails, both are compared by text after tidying, so
// "a/./save.json" still equals "a/save.json".
bool SamePath(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    fs::path pa = fs::weakly_canonical(fs::path(a), ec1), pb = fs::weakly_canonical(fs::path(b), ec2);
    if (ec1 || ec2) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return pa == pb;
}

// Parses one number token on its own. Text that does not parse becomes a discarded value, not an
// exception, and goes to IntValue with the place to name.
int TokenInt(std::string_view token, const std::string& where, JsonText::ReadIssues& issues) {
    return SaveRead::IntValue(Json::parse(token, nullptr, false), &issues, where);
}
}  // namespace

// Tries two sources in turn: an old save file of the controller's own, then its section in the
// save manager. The old file wins and is deleted after import, so later starts use the section.
// False means no progress was found, and Awake then hands out coinsToStart.
bool GameController::LoadSave() {
    core_.levelSaveDatas.Clear();
    std::string oldPath = SaveFilePath();
    // Mend: the import never reads or deletes the shared save file itself.
    bool isSharedFile = SamePath(oldPath, Corvane::SaveManager::SaveFilePath());
    if (!isSharedFile && Engine::FileExists(oldPath)) {
        std::error_code ec;
        std::uintmax_t bytes = std::filesystem::file_size(oldPath, ec);
        std::string why;
        std::optional<std::string> text;
        std::optional<JsonText::Document> document;
        // Each step runs only if the one before it succeeded, and the size is checked before the
        // file is read into memory. A failed size query does not end the chain; the read decides
        // then.
        if (!ec && bytes > Corvane::SaveManager::kMaxFileBytes) why = "it is " + std::to_string(bytes) + " bytes, far larger than any progress";
        else if (!(text = Engine::ReadFile(oldPath))) why = "it could not be read";
        else if (!(document = JsonText::Document::Read(std::move(*text), Corvane::SaveManager::kSectionIndexLevels, &why))) why = "it is " + why;
        JsonText::ReadIssues issues;
        // An empty reason means that every step above passed, so document holds a value here.
        if (why.empty() && ParseSaveSection(document->Root(), issues, "the old save file")) {
            for (const std::string& line : issues.lines) Log::Warning("[GameController] Old save file " + oldPath + ": " + line + ".");
            // What could not be read stays in the old file's copy.
            if (!issues.Empty()) std::filesystem::copy_file(oldPath, Engine::AsidePath(oldPath, "damaged"), ec);
            std::filesystem::remove(oldPath, ec);
            // A failed delete is only reported; the import still counts.
            if (ec) Log::Warning("[GameController] Could not delete the old save file " + oldPath + ": " + ec.message());
            Log::Info("[GameController] Imported the old save file " + oldPath);
            return true;
        }
        // Still empty here means the text was well formed but its root was no object. Control then
        // goes on to the save manager's section, whose reading resets the counters again.
        if (why.empty()) why = "it is not a JSON object";
        Log::Error("[GameController] The old save file " + oldPath + " is not a JSON object (" + why + "); it is left in place and not imported.");
    }
    if (Corvane::SaveManager::Exists()) {
        auto* manager = Corvane::SaveManager::Instance();
        std::optional<JsonText::Document> section = manager->LoadSaveDocument(*this);
        if (!section) return false;
        JsonText::ReadIssues issues;
        bool found = ParseSaveSection(section->Root(), issues, "\"" + saveFileName + "\"");
        manager->ReportReadIssues("GameController", issues.lines);
        return found;
    }
    return false;
}

// Goes through text so that the same reader serves both routes. Unlike LoadSave it does not clear
// the progress table first, and it reads every record into its fields at once instead of at level
// start.
void GameController::ParseSaveData(const Json& json) {
    JsonText::ReadIssues issues;
    auto section = JsonText::Document::Read(Corvane::ToSaveText(json), Corvane::SaveManager::kSectionIndexLevels);
    if (section) ParseSaveSection(section->Root(), issues, "");
    for (auto& [id, record] : core_.levelSaveDatas.Entries()) record->LoadStored();
}

bool GameController::ParseSaveSection(const JsonText::Value& section, JsonText::ReadIssues& issues, const std::string& where) {
    using JsonText::KindOf;
    using JsonText::Value;
    // Reset first, so a key missing from the section gives 0 and not the earlier value. An object
    // without "coins" therefore means 0 coins, not coinsToStart, because the result is still true.
    GamePoints = NumLevelsTillAdShows = Coins = 0;
    // Builds the place named in a message: where = "save" in quotes and key coins give
    // "save"."coins"; an empty where gives just "coins".
    auto named = [&](std::string_view key) { return (where.empty() ? "" : where + ".") + "\"" + std::string(key) + "\""; };
    bool isObject = section.Members([&](std::string_view key, const Value& value) {
        if (key == "game_points") GamePoints = TokenInt(value.Text(), named(key), issues);
        else if (key == "num_levels_till_ad_shown") NumLevelsTillAdShows = TokenInt(value.Text(), named(key), issues);
        else if (key == "coins") Coins = TokenInt(value.Text(), named(key), issues);
        if (key != "levels") return;
        size_t count = 0;
        // A first pass only counts the entries, so that the table can reserve its room once before
        // the second pass fills it.
        value.Elements([&](const Value&) { ++count; });
        core_.levelSaveDatas.Reserve(core_.levelSaveDatas.size() + count);
        // Advanced while `at` is created, once per element even if no message is needed, so
        // skipped entries keep the numbering right: the third entry is always "levels"[2]. The
        // text itself is built only when `at` is called.
        size_t index = 0;
        bool isArray = value.Elements([&](const Value& element) {
            // Where an entry lies, for the rare line about it.
            auto at = [&, number = index++] { return named("levels") + "[" + std::to_string(number) + "]"; };
            // The keys may come in either order, so both values are collected first and the record
            // is built after the walk.
            std::optional<std::string> id;
            std::optional<Value> data;
            bool isEntry = element.Members([&](std::string_view entryKey, const Value& entryValue) {
                if (entryKey == "id") {
                    // The first character tells a text token from the rest. An id such as 7 is
                    // reported here and stays unset, so the entry is then also reported as having
                    // no level id and skipped.
                    if (entryValue.Text()[0] == '"') id = JsonText::Unquote(entryValue.Text());
                    else issues.Add(at() + ".\"id\" is " + KindOf(entryValue.Text()) + ", not a text");
                } else if (entryKey == "data") {
                    data = entryValue;
                }
            });
            if (!isEntry) return issues.Add(at() + " is " + std::string(KindOf(element.Text())) + ", not an object; skipped");
            if (!id) return issues.Add(at() + " has no level id; skipped");
            // The one field taken out of the data at this point; it is passed to FromStored beside
            // the stored text.
            bool completed = false;
            if (data && !data->Members([&](std::string_view dataKey, const Value& dataValue) {
                    if (dataKey != "completed") return;
                    std::string_view flag = dataValue.Text();
                    // Compares the raw token, so 1 or a quoted "true" is reported and not accepted
                    // as true.
                    if (flag == "true" || flag == "false") completed = flag == "true";
                    else issues.Add(at() + ".\"data\".\"completed\" is " + KindOf(flag) + ", not true or false; read as false");
                })) {
                issues.Add(at() + ".\"data\" is " + std::string(KindOf(data->Text())) + ", not an object; read as an empty record");
                data.reset();
            }
            // With data missing or not an object, the level still gets a record, made from an
            // empty object, so its id stays in the table.
            auto record = std::make_unique<LevelSaveData>(
                data ? LevelSaveData::FromStored(data->AsDocument(), completed) : LevelSaveData(Json::object()));
            core_.levelSaveDatas.Put(std::move(*id), std::move(record));  // the same id twice: the later wins, in its place
        });
        if (!isArray) issues.Add(named(key) + " is " + KindOf(value.Text()) + ", not an array; no progress read from it");
    });
    if (!isObject) issues.Add((where.empty() ? "the section" : where) + " is " + std::string(KindOf(section.Text())) + ", not an object; started as a new player");
    return isObject;
}

}  // namespace WordConnect
