/*
 * Drives the menus: it fills the pooled pack, category and level lists, shows the play button,
 * fades the background and the top bar, and opens the game screen. Start subscribes to the game
 * controller and the screen manager, and most later refreshes run from their events. The selected
 * pack and category are shared state: a started level or a tapped category sets them, and the
 * level list, the top bar texts and the level tap read them. They therefore have to be set before
 * the "level" screen is shown.
 */
#include "wordconnect/ui/UIController.h"

#include "platform/Application.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "shell/ScreenManager.h"
#include "wordconnect/GameController.h"
#include "wordconnect/ui/ListItems.h"

namespace WordConnect {

using namespace Engine;
using Corvane::ScreenManager;

namespace {
GameController* Game() { return GameController::Instance(); }

// Returns the object's canvas group, adding one on first use so that any top bar element can be
// faded. A null object gives a null group, which PlayTopBarAnimation skips.
CanvasGroup* GroupOf(GameObject* go) {
    if (!go) return nullptr;
    auto* g = go->GetComponent<CanvasGroup>();
    return g ? g : go->AddComponent<CanvasGroup>();
}
CanvasGroup* GroupOf(Component* c) { return c ? GroupOf(c->gameObject()) : nullptr; }

std::string Digits(int v) { return std::to_string(v); }
}  // namespace

// Without a screen manager the id falls back to "main", so the comparisons in the screen handlers
// still have a home to test against.
std::string UIController::HomeId() const {
    return ScreenManager::Exists() ? ScreenManager::Instance()->homeScreenId : "main";
}

// The pools come first because UpdateUI fills lists from them at once. With no game controller the
// method stops after the pools: no listener is registered and game_ stays empty, which OnDestroy
// allows for.
void UIController::Start() {
    // Each container is inactive, so items parked in it are not drawn.
    auto container = [this](const char* name) {
        GameObject* go = GameObject::Create(name, gameObject());
        go->SetActive(false);
        return go;
    };
    packItemUIPool = std::make_unique<ObjectPool>(packItemUITemplate, 1, container("pack_item_pool_container"));
    categoryItemUIPool = std::make_unique<ObjectPool>(categoryItemUI, 1, container("category_item_pool_container"));
    levelItemUIPool = std::make_unique<ObjectPool>(levelItemUITemplate, 1, container("level_item_pool_container"));

    GameController* gc = Game();
    if (!gc) {
        Log::Error("[UIController] No GameController in the scene; the menus stay empty.");
        return;
    }
    // A level may already be active when this scene opens; taking over its pack and category lets
    // UpdateUI fill the level list straight away.
    if (gc->CurrentActiveLevel) {
        selectedPackInfo = gc->CurrentActiveLevel->packInfo;
        selectedCategoryInfo = gc->CurrentActiveLevel->categoryInfo;
    }
    if (gamePointsText) gamePointsText->text = Digits(gc->GamePoints);
    if (coinsPerHintText) coinsPerHintText->text = Digits(gc->CoinCostPerHint());
    if (coinsPerMultiHintText) coinsPerMultiHintText->text = Digits(gc->CoinCostPerMultiHint());
    if (coinsPerTargetHintText) coinsPerTargetHintText->text = Digits(gc->CoinCostPerTargetHint());
    UpdateUI();
    if (playButton) playButton->SetActive(!gc->LastLevelCompleted);
    // Kept so that OnDestroy removes the listeners from the very controller they were added to.
    game_ = gc;
    levelStartedListener_ = gc->OnLevelStarted.AddListener([this] { OnNewLevelStarted(); });
    progressListener_ = gc->OnProgressChanged.AddListener([this] { UpdateUI(); });
    hintSelectingListener_ = gc->OnPlayerSelectingHintChanged.AddListener([this](bool) { UpdatePlayerSelectingHint(); });
    if (ScreenManager* sm = ScreenManager::Instance()) {
        showingListener_ = sm->OnShowingScreen.AddListener([this](std::string id) { OnScreenShowing(id); });
        switchingListener_ = sm->OnSwitchingScreens.AddListener(
            [this](std::string from, std::string to) { OnSwitchingScreens(from, to); });
    }
}

void UIController::OnDestroy() {
    // The listeners capture this, so they must be gone before the component is. The controller is
    // reached through game_, which is empty if Start stopped early or the controller has gone
    // already.
    if (GameController* gc = game_.get()) {
        gc->OnLevelStarted.RemoveListener(levelStartedListener_);
        gc->OnProgressChanged.RemoveListener(progressListener_);
        gc->OnPlayerSelectingHintChanged.RemoveListener(hintSelectingListener_);
    }
    if (ScreenManager* sm = ScreenManager::Instance()) {
        // An id of 0 means Start never registered this listener.
        if (showingListener_) sm->OnShowingScreen.RemoveListener(showingListener_);
        if (switchingListener_) sm->OnSwitchingScreens.RemoveListener(switchingListener_);
    }
}

// ---------------- play button and hub ----------------

LevelData* UIController::GetNextLevelData() {
    // Null when there is no controller or when the next position names no level; UpdateUI logs the
    // second case.
    GameController* gc = Game();
    return gc ? gc->GetLevelData(gc->NextPackIndex, gc->NextCategoryIndex, gc->NextLevelIndex) : nullptr;
}

void UIController::OnMainScreenPlayClicked() {
    GameController* gc = Game();
    if (!gc) return;
    // Read before StartLevel, so the check below compares the active level with the one that was
    // asked for. If another level is still active, or none, the start failed and the menu stays
    // where it is.
    LevelData* next = GetNextLevelData();
    gc->StartLevel(gc->NextPackIndex, gc->NextCategoryIndex, gc->NextLevelIndex);
    if (!next || !gc->CurrentActiveLevel || gc->CurrentActiveLevel->levelData != next) return;  // nothing started
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show("game");
}

void UIController::OnCariClicked() { SceneManager::LoadScene("WordSearch"); }
void UIController::OnBinaClicked() { SceneManager::LoadScene("WordGame"); }
void UIController::OnTekaClicked() { SceneManager::LoadScene("CS_LevelMenu"); }
void UIController::OnRateClicked() { Application::OpenURL(rateUrl); }
void UIController::OnMoreAppsClicked() { Application::OpenURL(moreAppsUrl); }
void UIController::OnExitClicked() { Application::Quit(); }

// ---------------- level start and refresh ----------------

void UIController::OnNewLevelStarted() {
    GameController* gc = Game();
    if (!gc || !gc->CurrentActiveLevel) return;
    // The selection follows the started level, so a player who goes back to the "level" screen
    // finds the list of the category being played, whichever button started it.
    selectedPackInfo = gc->CurrentActiveLevel->packInfo;
    selectedCategoryInfo = gc->CurrentActiveLevel->categoryInfo;
    if (topBarLevelText && gc->CurrentActiveLevel->levelData)
        topBarLevelText->text = "TAHAP " + Digits(gc->CurrentActiveLevel->levelData->GameLevelNumber);
    SetBackground(PackBackground(selectedPackInfo));
    UpdateUI();
}

void UIController::UpdateUI() {
    GameController* gc = Game();
    if (!gc) return;
    // With GameLevelNumber 12 the label reads "ANAGRAM TAHAP 12". Once the last level is completed
    // there is no next level to name, so the label is left alone; Start and OnScreenShowing hide
    // the button in that case.
    if (!gc->LastLevelCompleted && playButtonText) {
        if (LevelData* next = GetNextLevelData()) playButtonText->text = Format("ANAGRAM TAHAP {0}", next->GameLevelNumber);
        else Log::Error("[UIController] The next level position names no level; the play button keeps its label.");
    }
    // The level list is rebuilt on every refresh, while the far longer pack list is rebuilt only
    // when its screen is current.
    RefreshPackListWhenShown();
    UpdateLevelListItems();
}

void UIController::RefreshPackListWhenShown() {
    // This relies on CurrentScreenId already being "pack" when the showing event reaches
    // OnScreenShowing, because that path builds the list through UpdateUI.
    ScreenManager* sm = ScreenManager::Instance();
    if (sm && sm->CurrentScreenId() == "pack") UpdatePackListItems();
    else packListStale_ = true;
}

void UIController::UpdatePlayerSelectingHint() {
    GameController* gc = Game();
    // A missing controller counts as not selecting, so the icon gets its normal colour and the
    // overlay is hidden.
    bool selecting = gc && gc->PlayerSelectingHint;
    if (hintSelectIcon) hintSelectIcon->color = selecting ? hintSelectIconActiveColor : hintSelectIconNormalColor;
    if (hintSelectOverlay) hintSelectOverlay->SetActive(selecting);
}

// ---------------- background ----------------

SpritePtr UIController::PackBackground(const PackInfo* packInfo) const {
    if (!packInfo || packInfo->background.empty()) return mainBackgroundSprite;
    // Pack backgrounds are named relative to the catalogue folder.
    return Assets::LoadSprite("wordconnect/" + packInfo->background);
}

// Cross-fades with two layers: backgroundImage holds the old picture and backgroundCopy, its
// child, fades in over it. Starting from picture A, a call with B fades B in over A; a further
// call with C moves B down to the base and fades C in over B.
void UIController::SetBackground(const SpritePtr& backgroundSprite) {
    if (!backgroundImage) return;
    // The copy, once it exists, is the picture on top. Asking for the sprite it already has
    // returns here, so repeated refreshes do not restart the fade.
    Image* current = backgroundCopy ? backgroundCopy.get() : backgroundImage.get();
    if (current->sprite == backgroundSprite) return;
    if (!backgroundCopy) {
        GameObject* copy = GameObject::Create("BackgroundCopy", backgroundImage->gameObject());
        copy->rect.Stretch();
        auto* img = copy->AddComponent<Image>();
        // The copy covers the whole background and must not take touches meant for other elements.
        img->raycastTarget = false;
        img->preserveAspect = backgroundImage->preserveAspect;
        img->cornerRadius = backgroundImage->cornerRadius;
        backgroundCopy = img;
    } else {
        // Must happen before the copy gets its new sprite, or the old picture would be lost and
        // the fade would start over the wrong one.
        backgroundImage->sprite = backgroundCopy->sprite;
    }
    backgroundCopy->sprite = backgroundSprite;
    // Stops a fade still running from the previous change, so that two tweens do not drive the
    // same colour.
    Tween::Cancel(backgroundCopy->gameObject());
    Tween::ColorOf(backgroundCopy.get(), Engine::Color(1, 1, 1, 0), Engine::Color::White(), backgroundFadeDuration);
}

// ---------------- screens and top bar ----------------

void UIController::OnScreenShowing(const std::string& screenId) {
    // Labels and locks follow the progress whenever their screen shows, also after a level was
    // finished and the player backed out of the popup.
    if (screenId == "level") UpdateLevelListItems();
    // Other screens keep their background: "level" and "game" show the pack's picture, set by
    // OnCategorySelected or OnNewLevelStarted.
    if (screenId != HomeId() && screenId != "pack") return;
    SetBackground(mainBackgroundSprite);
    GameController* gc = Game();
    if (!gc) return;
    UpdateUI();
    if (gamePointsText) gamePointsText->text = Digits(gc->GamePoints);
    if (playButton) playButton->SetActive(!gc->LastLevelCompleted);
}

void UIController::PlayTopBarAnimation(const TopBarAnim& anim) {
    if (!anim.group) return;
    Tween::AlphaOf(anim.group, anim.from, anim.to, topBarAnimDuration).SetEase(Ease::OutQuad);
}

// Fades only what changes between the two screens. From home to "pack" the back button fades in;
// from "pack" to "level" it is left alone and the pack and category texts fade in; from "level" to
// "game" those two fade out and the level text fades in.
void UIController::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    const std::string home = HomeId();
    CanvasGroup* back = GroupOf(topBarBackButton.get());
    if (toScreenId == home) PlayTopBarAnimation({back, 1, 0});
    else if (fromScreenId == home) PlayTopBarAnimation({back, 0, 1});

    CanvasGroup* pack = GroupOf(topBarPackText.get());
    CanvasGroup* category = GroupOf(topBarCategoryText.get());
    if (toScreenId == "level") {
        // The texts are written before they fade in, from the selection that OnCategorySelected or
        // OnNewLevelStarted has made by then. A missing selection leaves the old text.
        if (topBarPackText && selectedPackInfo) topBarPackText->text = selectedPackInfo->packName;
        if (topBarCategoryText && selectedCategoryInfo) topBarCategoryText->text = selectedCategoryInfo->displayName;
        PlayTopBarAnimation({pack, 0, 1});
        PlayTopBarAnimation({category, 0, 1});
    } else if (fromScreenId == "level") {
        PlayTopBarAnimation({pack, 1, 0});
        PlayTopBarAnimation({category, 1, 0});
    }

    CanvasGroup* level = GroupOf(topBarLevelText.get());
    if (toScreenId == "game") {
        GameController* gc = Game();
        if (topBarLevelText && gc && gc->CurrentActiveLevel && gc->CurrentActiveLevel->levelData)
            topBarLevelText->text = "TAHAP " + Digits(gc->CurrentActiveLevel->levelData->GameLevelNumber);
        PlayTopBarAnimation({level, 0, 1});
    } else if (fromScreenId == "game") {
        PlayTopBarAnimation({level, 1, 0});
    }
}

// ---------------- lists ----------------

void UIController::UpdatePackListItems() {
    GameController* gc = Game();
    if (!gc || !packItemUIPool || !categoryItemUIPool) return;
    packListStale_ = false;
    // Both pools are emptied before anything is taken: category rows sit inside the pack blocks,
    // and rows left from the last build would appear beside the new ones.
    packItemUIPool->ReturnAll();
    categoryItemUIPool->ReturnAll();
    auto& packs = gc->PackInfos();
    // One reading of the next position serves all the blocks, so their locks and ticks agree with
    // each other.
    NextLevelPosition next = gc->NextLevel();
    for (size_t i = 0; i < packs.size(); ++i) {
        GameObject* go = packItemUIPool->Take(packListContainer ? packListContainer.get() : gameObject());
        auto* item = go->GetComponent<PackItemUI>();
        if (!item) continue;
        ListItemState pack = PackItemState(next, static_cast<int>(i));
        item->Setup(packs[i], *categoryItemUIPool, pack.locked, pack.completed, next);
        // Items are reused, so the handler is assigned afresh, replacing the one from an earlier
        // build.
        item->OnCategorySelected = [this](PackInfo* pack, int c) { OnCategorySelected(pack, c); };
    }
}

void UIController::OnCategorySelected(PackInfo* packInfo, int categoryIndex) {
    // With four categories the valid indices are 0 to 3; -1 or 4 is logged and the selection stays
    // as it was.
    if (!packInfo || categoryIndex < 0 || categoryIndex >= static_cast<int>(packInfo->categoryInfos.size())) {
        Log::Error("[UIController] A category row named no category of its pack; nothing opens.");
        return;
    }
    selectedPackInfo = packInfo;
    // Points into the pack's own vector, so the selection is valid only as long as that vector is
    // not resized or replaced.
    selectedCategoryInfo = &packInfo->categoryInfos[static_cast<size_t>(categoryIndex)];
    SetBackground(PackBackground(packInfo));
    // The list is filled before Show, so the screen does not open with the previous category's
    // tiles.
    UpdateLevelListItems();
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show("level");
}

void UIController::UpdateLevelListItems() {
    if (!levelItemUIPool) return;
    // Runs before the checks below, so a missing controller or selection leaves an empty list and
    // not an outdated one.
    levelItemUIPool->ReturnAll();
    GameController* gc = Game();
    if (!gc || !selectedPackInfo || !selectedCategoryInfo) return;
    auto& levels = selectedCategoryInfo->LevelDatas;
    Engine::Color color = PackColor(*selectedPackInfo);
    NextLevelPosition next = gc->NextLevel();
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        int k = static_cast<int>(i);
        GameObject* go = levelItemUIPool->Take(levelListContainer ? levelListContainer.get() : gameObject());
        auto* item = go->GetComponent<LevelItemUI>();
        if (!item) continue;
        // The tile's state combines the next level position with the level's own save data, looked
        // up by its id.
        ListItemState tile = LevelItemState(next, level, k, gc->GetLevelSaveData(level.Id()));
        item->Setup(level, color, tile.locked, tile.completed);
        // The position within the category, which OnLevelSelected uses to find the level again.
        item->Index = k;
        item->OnListItemClicked = [this](int index, const std::any& data) { OnLevelSelected(index, data); };
    }
}

void UIController::OnLevelSelected(int index, const std::any& /*data*/) {
    GameController* gc = Game();
    if (!gc || !selectedPackInfo || !selectedCategoryInfo) return;
    // The selection may have changed since the tile was built, so the index is checked against the
    // category selected now.
    if (index < 0 || static_cast<size_t>(index) >= selectedCategoryInfo->LevelDatas.size()) return;
    const LevelData* picked = &selectedCategoryInfo->LevelDatas[static_cast<size_t>(index)];
    gc->StartLevel(selectedPackInfo, selectedCategoryInfo, index);
    // A level that cannot start (its file is unreadable) leaves the player on the list.
    if (!gc->CurrentActiveLevel || gc->CurrentActiveLevel->levelData != picked) return;
    if (ScreenManager* sm = ScreenManager::Instance()) sm->Show("game");
}

}  // namespace WordConnect
