/*
 * Fills the word-building screens from the manager's rules and turns their clicks into level
 * starts and slides. A click handler first asks the manager to start a level or the daily puzzle,
 * then slides to the game screen, whose OnShowing reads the active category and level; the start
 * therefore has to come first. The list screens rebuild their rows from an object pool at a
 * showing, so an item is reused for other categories or levels. Arguments travel as ScreenData: a
 * category name for the level list, the hint flag for the completion overlay.
 */
#include "wordgame/Screens.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/SceneManager.h"
#include "shell/SoundManager.h"
#include "wordgame/GameManager.h"
#include "wordgame/LetterBoard.h"

namespace Corvane::WordGame {

using namespace Engine;

GameManager* Manager() { return GameManager::Exists() ? GameManager::Instance() : nullptr; }
UIScreenController* Controller() { return UIScreenController::Exists() ? UIScreenController::Instance() : nullptr; }

namespace {

// An ordinary slide: animated, not an overlay and with no finishing callback. The controller drops
// it while another slide runs. The data is held by its exact type, so a category must be passed as
// std::string; the any_cast in the level list would not find a char pointer.
void ShowScreen(const std::string& id, bool fromLeft, const ScreenData& data = {}) {
    if (auto* controller = Controller()) controller->Show(id, fromLeft, true, false, SlideStyle::EaseOut, {}, data);
}

void LeaveForHub() { SceneManager::LoadScene("Main_Grid"); }

SpritePtr IconOf(const CategoryInfo& category) { return category.icon.empty() ? nullptr : Assets::Emoji(category.icon); }

}  // namespace

std::string UpperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// ---------------- controller ----------------

void UIScreenController::Awake() {
    RegisteredSingletonComponent::Awake();
    screens.logTag = "[UIScreenController]";
}

void UIScreenController::Start() { screens.Start(); }

void UIScreenController::Show(const std::string& id, bool fromLeft, bool animate, bool overlay, SlideStyle style,
                              std::function<void()> onTweenFinished, const ScreenData& data) {
    // A request made during a slide is dropped, not queued, and its onTweenFinished is not called.
    if (screens.isAnimating()) return;
    // The overlay is remembered only if a screen has this id; otherwise a wrong id would leave
    // overlayId_ set and OnBackKey blocked with nothing on show.
    if (overlay && screens.GetScreenInfo(id)) overlayId_ = id;
    screens.Show(id, fromLeft, animate, overlay, style, std::move(onTweenFinished), data);
}

void UIScreenController::OnBackKey() {
    if (screens.isAnimating() || !overlayId_.empty()) return;
    if (auto* screen = dynamic_cast<UIScreen*>(screens.currentUIScreen())) screen->OnBackClicked();
}

void UIScreenController::HideOverlay(const std::string& id, bool fromLeft, SlideStyle style,
                                     std::function<void()> onTweenFinished) {
    if (overlayId_ == id) overlayId_.clear();
    screens.HideOverlay(id, fromLeft, style, std::move(onTweenFinished));
}

// ---------------- main screen ----------------

void ProgressRing::SetProgress(float percent) {
    // The argument is a fraction, not a percentage: 0.75 gives the text 75%. nearbyint follows the
    // current rounding mode, by default half to even, so 12.5 becomes 12.
    if (percentText) percentText->text = std::to_string(static_cast<int>(std::nearbyint(percent * 100))) + "%";
    // For 0.75 the doubled value 1.5 is clamped to 1 and the second half gets 0.5, so the turns
    // are 0 and 90 degrees. At 0.25 the values are 0.5 and 0, giving 90 and 180.
    const float first = std::clamp(2 * percent, 0.f, 1.f);
    const float second = std::clamp(2 * percent - 1, 0.f, 1.f);
    firstHalfRotation = 180 * (1 - first);
    secondHalfRotation = 180 * (1 - second);
    if (ring) ring->fillAmount = std::clamp(percent, 0.f, 1.f);
}

// Uses the button assigned to it or, failing that, the one on its own object. The direct call to
// Update sets the countdown and the enabled state without waiting for the next frame.
void DailyPuzzleButton::Start() {
    if (!button) button = GetComponent<Button>();
    if (button) button->onClick.AddListener([this] { OnClick(); });
    Update();
}

void DailyPuzzleButton::Update() {
    GameManager* manager = Manager();
    if (!manager || !button) return;
    const LocalDateTime now = LocalNow();
    if (manager->Rules().IsDailyPuzzleAvailable(now)) {
        if (timeText) timeText->gameObject()->SetActive(false);
        button->interactable = true;
        return;
    }
    button->interactable = false;
    // With no daily puzzle at all there is nothing to count down to.
    const bool none = manager->Rules().Settings().dailyPuzzles.empty();
    if (timeText) {
        timeText->gameObject()->SetActive(!none);
        timeText->text = FormatCountdown(manager->Rules().SecondsUntilNextDailyPuzzle(LocalNow()));
    }
}

void DailyPuzzleButton::OnClick() {
    GameManager* manager = Manager();
    if (!manager || !manager->StartDailyPuzzle()) return;
    ShowScreen(UIScreenController::GameScreenId, false);
}

void UIScreenMain::OnShowing(const ScreenData& /*data*/) {
    GameManager* manager = Manager();
    if (!manager) return;
    if (progressRing) progressRing->SetProgress(manager->Rules().OrdinaryProgress().fraction);
    auto target = manager->Rules().GetContinueTarget();
    if (!target) {
        // An empty category marks that there is nothing to continue; OnContinueButtonClicked tests
        // for it and then does nothing.
        continueBtnCategory.clear();
        if (continueBtnTopText) continueBtnTopText->text = "MULA MAIN";
        if (continueBtnBottomText) continueBtnBottomText->text = "";
        return;
    }
    continueBtnCategory = target->category;
    continueBtnLevelIndex = target->levelIndex;
    if (continueBtnTopText) continueBtnTopText->text = target->resumes ? "SAMBUNG" : "MULA MAIN";
    if (const CategoryInfo* category = manager->GetCategoryInfo(continueBtnCategory)) {
        // Level indexes count from 0 and the label from 1: index 4 of a category named Buah reads
        // BUAH TAHAP 5.
        if (continueBtnBottomText)
            continueBtnBottomText->text = UpperCase(category->displayName) + " TAHAP " + std::to_string(continueBtnLevelIndex + 1);
        if (continueBtnImage) continueBtnImage->sprite = IconOf(*category);
    }
}

void UIScreenMain::OnBackClicked() { LeaveForHub(); }

void UIScreenMain::OnCategoryButtonClicked() { ShowScreen(UIScreenController::CategoriesScreenId, false); }

void UIScreenMain::OnContinueButtonClicked() {
    GameManager* manager = Manager();
    if (!manager || continueBtnCategory.empty()) return;
    if (!manager->StartLevel(continueBtnCategory, continueBtnLevelIndex)) return;
    ShowScreen(UIScreenController::GameScreenId, false);
}

// ---------------- category list ----------------

void CategoryListItem::Setup(const CategoryInfo& categoryInfo) {
    GameManager* manager = Manager();
    categoryName = categoryInfo.name;
    const int done = manager ? manager->GetCompletedLevelCount(categoryInfo) : 0;
    const int total = static_cast<int>(categoryInfo.levelInfos.size());
    if (categoryText) categoryText->text = UpperCase(categoryInfo.displayName);
    if (infoText) infoText->text = "TAHAP: " + std::to_string(done) + "/" + std::to_string(total);
    if (iconImage) iconImage->sprite = IconOf(categoryInfo);
    if (accentImage && !categoryInfo.color.empty()) accentImage->color = Color::Parse(categoryInfo.color);
    if (completedImage) completedImage->SetActive(done == total);
}

void CategoryListItem::OnClick() { ShowScreen(UIScreenController::CategoryLevelsScreenId, false, categoryName); }

void UIScreenCategories::Initialize() {
    SetupScreenToShowBannerAds();
    // The pool is made from rowTemplate, which has to be set before this runs; OnShowing does
    // nothing while there is no pool.
    categoryItemObjectPool = std::make_unique<ObjectPool>(rowTemplate, 10, nullptr);
}

void UIScreenCategories::OnShowing(const ScreenData& /*data*/) {
    GameManager* manager = Manager();
    if (!manager || !categoryItemObjectPool || !categoriesListContainer) return;
    // Rows from the last showing go back first; otherwise the list would grow by a full set at
    // each visit.
    categoryItemObjectPool->ReturnAll();
    int index = 0;
    for (const CategoryInfo& category : manager->CategoryInfos()) {
        // The daily puzzle is started from its own button, so it gets no row. It also takes no
        // number: the names run Category0, Category1 and on without a gap.
        if (category.name == GameManager::dailyPuzzleId) continue;
        GameObject* row = categoryItemObjectPool->Take(categoriesListContainer.get());
        row->name = "Category" + std::to_string(index++);
        row->GetComponent<CategoryListItem>()->Setup(category);
    }
}

void UIScreenCategories::OnBackClicked() { ShowScreen(UIScreenController::MainScreenId, true); }

void UIScreenCategories::OnBacktoMenu() { LeaveForHub(); }

// ---------------- level list ----------------

void LevelListItem::Setup(const CategoryInfo& categoryInfo, int index, Type levelType) {
    categoryName = categoryInfo.name;
    levelIndex = index;
    type = levelType;
    if (levelText) levelText->text = UpperCase(categoryInfo.displayName) + " - TAHAP " + std::to_string(index + 1);
    if (iconImage) iconImage->sprite = IconOf(categoryInfo);
    // Both marks are set on or off each time, because a pooled tile may still show those of
    // another level. A Normal tile has neither.
    if (completedImage) completedImage->SetActive(type == Type::Completed);
    if (lockedImage) lockedImage->SetActive(type == Type::Locked);
    if (cardImage && !categoryInfo.color.empty()) {
        const Color accent = Color::Parse(categoryInfo.color);
        // A locked card shows greys in place of its category colour. Otherwise the gradient ends
        // 18 % of the way to black, so a channel of 1.0 becomes 0.82 at the bottom.
        cardImage->color = type == Type::Locked ? Color::Hex(0xDAD6E6) : accent;
        cardImage->gradientBottom = type == Type::Locked ? Color::Hex(0xC9C4DA) : Color::Lerp(accent, Color(0, 0, 0, 1), 0.18f);
    }
}

void LevelListItem::OnClick() {
    GameManager* manager = Manager();
    // A locked tile still receives clicks, so the lock is enforced here.
    if (type == Type::Locked || !manager) return;
    if (!manager->StartLevel(categoryName, levelIndex)) return;
    ShowScreen(UIScreenController::GameScreenId, false);
}

void UIScreenCategoryLevels::Initialize() {
    SetupScreenToShowBannerAds();
    levelItemObjectPool = std::make_unique<ObjectPool>(tileTemplate, 10, nullptr);
}

void UIScreenCategoryLevels::OnShowing(const ScreenData& data) {
    GameManager* manager = Manager();
    if (!manager || !levelItemObjectPool || !levelListContainer) return;
    // Shown again from beneath an overlay, the screen keeps its category.
    if (const auto* name = std::any_cast<std::string>(&data)) shownCategory = *name;
    // Emptied before the category is looked up, so an unknown name leaves a blank list and not the
    // tiles of the category shown before.
    levelItemObjectPool->ReturnAll();
    const CategoryInfo* category = manager->GetCategoryInfo(shownCategory);
    if (!category) return;
    const auto types = manager->Rules().LevelTypes(*category);
    for (int i = 0; i < static_cast<int>(types.size()); ++i) {
        GameObject* tile = levelItemObjectPool->Take(levelListContainer.get());
        tile->name = "Level" + std::to_string(i);
        tile->GetComponent<LevelListItem>()->Setup(*category, i, types[static_cast<size_t>(i)]);
    }
}

void UIScreenCategoryLevels::OnBackClicked() { ShowScreen(UIScreenController::CategoriesScreenId, true); }

// ---------------- game screen ----------------

void UIScreenGame::Initialize() {
    SetupScreenToShowBannerAds();
    if (selectedWordText) selectedWordText->text = "";
    // The listener keeps a pointer to this screen, so the screen must live as long as the board
    // can raise the event.
    if (letterBoard)
        letterBoard->OnSelectedWordChanged.AddListener([this](std::string word) {
            if (selectedWordText) selectedWordText->text = UpperCase(word);
        });
}

void UIScreenGame::SetHintLabel() {
    GameManager* manager = Manager();
    if (!manager || !hintBtnText) return;
    // With no hints left the button offers an advertisement for three more. With 3 left it reads
    // PETUNJUK (3).
    hintBtnText->text = manager->CurrentHints() == 0 ? "Tonton Iklan dan +3 Petunjuk"
                                                      : "PETUNJUK (" + std::to_string(manager->CurrentHints()) + ")";
}

void UIScreenGame::OnShowing(const ScreenData& /*data*/) {
    GameManager* manager = Manager();
    if (!manager) return;
    SetHintLabel();
    const CategoryInfo* category = manager->GetCategoryInfo(manager->ActiveCategory());
    // After the last level the active category is cleared; nothing reads a missing one.
    if (!category) return;
    if (categoryText) categoryText->text = UpperCase(category->displayName);
    if (iconImage) iconImage->sprite = IconOf(*category);
    if (levelText)
        levelText->text = manager->ActiveCategory() == GameManager::dailyPuzzleId
                              ? "SELESAI UNTUK DAPAT 1 PETUNJUK"
                              : "TAHAP " + std::to_string(manager->ActiveLevelIndex() + 1);
}

// The count is read again at each update, since hints are spent through the manager and this
// screen listens to no event for it.
void UIScreenGame::Update() { SetHintLabel(); }

void UIScreenGame::OnBackClicked() {
    GameManager* manager = Manager();
    if (!manager || manager->AnimatingWord()) return;
    // The daily puzzle and a finished game, whose category is empty, have no level list to go back
    // to, so both lead to the main screen. Other levels return to their category's list.
    if (manager->ActiveCategory() == GameManager::dailyPuzzleId || manager->ActiveCategory().empty())
        ShowScreen(UIScreenController::MainScreenId, true);
    else
        ShowScreen(UIScreenController::CategoryLevelsScreenId, true, manager->ActiveCategory());
}

// ---------------- completion overlay ----------------

void UIScreenCompleteOverlay::OnShowing(const ScreenData& data) {
    GameManager* manager = Manager();
    if (!manager) return;
    // Refreshed with no data when an overlay above it goes; the flag is only in the first showing.
    const bool* hintAwarded = std::any_cast<bool>(&data);
    // Returning here keeps the category, level and hint line set at the first showing, even if the
    // manager's active level has changed since.
    if (!hintAwarded) return;
    const CategoryInfo* category = manager->GetCategoryInfo(manager->ActiveCategory());
    if (category) {
        if (categoryIconImage) categoryIconImage->sprite = IconOf(*category);
        if (categoryNameText) categoryNameText->text = category->displayName;
    }
    const bool daily = manager->ActiveCategory() == GameManager::dailyPuzzleId;
    if (categoryLevelText) {
        categoryLevelText->gameObject()->SetActive(!daily);
        categoryLevelText->text = "Tahap " + std::to_string(manager->ActiveLevelIndex() + 1);
    }
    if (plusOneHintText) plusOneHintText->SetActive(*hintAwarded);
}

}  // namespace Corvane::WordGame
