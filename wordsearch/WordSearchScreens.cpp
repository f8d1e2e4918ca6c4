/*
 * Keeps the two screens and the top bar in step with the puzzle. Nothing about the game is stored
 * here: each Refresh reads the controller's Game() afresh and writes texts, pictures and
 * visibility from it. Refreshes come from the controller's events and from a screen being shown,
 * while the running clock is polled in TopBar::Update. The listeners are added in Initialize and
 * Start, which use the controller unchecked, so it must exist by then.
 */
#include "wordsearch/WordSearchScreens.h"

#include <cmath>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"

namespace WordSearch {

using namespace Engine;

std::string TopBar::FormatTime(float timeLeft) {
    // Rounded up, so the clock reads 0:00 only once no time is left: 0.3 gives 0:01, and 64.2
    // gives 65 and thus 1:05.
    const int seconds = static_cast<int>(std::ceil(timeLeft));
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return FormatText("{0}:{1}{2}", {std::to_string(minutes), rest < 10 ? "0" : "", std::to_string(rest)});
}

void UIScreenController::Start() {
    // Both fields are set before screens.Start, so they already apply when it runs.
    screens.overlayBecomesCurrent = true;
    screens.logTag = "[UIScreenController]";
    screens.Start(std::string());
}

// The unselected colours repeat those MakeOption gives the panel, so a change to one must be made
// in both places.
void OptionButton::SetSelected(bool selected) {
    if (background) background->color = selected ? Color::Hex(0x7B5CFF) : Color::White();
    if (background) background->gradientBottom = selected ? Color::Hex(0x6346E0) : Color::Hex(0xF1ECFF);
    if (label) label->color = selected ? Color::White() : Color::Hex(0x3A2E5C);
}

void UIScreenMain::Initialize() {
    SetupScreenToShowBannerAds();
    auto* controller = WordSearchController::Instance();
    controller->OnBoardStateChanged.AddListener([this] { Refresh(); });
}

// Needed because this screen does not listen for found words: its count and time may be out of
// date after play.
void UIScreenMain::OnShowing(const Corvane::ScreenData&) { Refresh(); }

void UIScreenMain::Refresh() {
    auto* controller = WordSearchController::Instance();
    if (!controller) return;
    const auto& game = controller->Game();
    for (std::size_t i = 0; i < modeButtons.size(); ++i)
        if (modeButtons[i]) modeButtons[i]->SetSelected(static_cast<int>(i) == game.SelectedModeIndex());
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i)
        if (difficultyButtons[i])
            difficultyButtons[i]->SetSelected(static_cast<int>(i) == game.SelectedDifficultyIndex());
    // The board is tested along with the state, since ActiveBoard() is dereferenced below.
    const bool active = game.ActiveBoardState() == BoardState::BoardActive && game.ActiveBoard();
    if (continueItem) continueItem->SetActive(active);
    if (!active) return;
    const CategoryInfo* category = game.ActiveCategory();
    if (category && continueIcon) continueIcon->sprite = Assets::LoadSprite("wordsearch/" + category->categoryIcon);
    if (category && continueName) continueName->text = category->categoryName;
    if (continueFound)
        continueFound->text = FormatText("Kata Dijumpai: {0}/{1}", {std::to_string(game.FoundWords().size()),
                                                                    std::to_string(game.ActiveBoard()->usedWords.size())});
    if (continueTime) {
        continueTime->gameObject()->SetActive(game.IsTimedMode());
        // Whole seconds are split into minutes and rest: 125 gives 2:05, with the zero added below
        // ten.
        const int seconds = game.TimeLeftInSeconds();
        continueTime->text = FormatText("Masa Tinggal: {0}:{1}{2}", {std::to_string(seconds / 60),
                                                                      seconds % 60 < 10 ? "0" : "",
                                                                      std::to_string(seconds % 60)});
    }
}

void UIGameScreen::Initialize() {
    SetupScreenToShowBannerAds();
    WordSearchController::Instance()->OnBoardStateChanged.AddListener([this] { Refresh(true); });
}

// Without animation: a puzzle that is already over shows its popup at full size as the screen
// comes in.
void UIGameScreen::OnShowing(const Corvane::ScreenData&) { Refresh(false); }

void UIGameScreen::Refresh(bool animate) {
    auto* controller = WordSearchController::Instance();
    if (!controller) return;
    const BoardState state = controller->Game().ActiveBoardState();
    if (loadingObject) loadingObject->SetActive(state == BoardState::Generating);
    const bool over = state == BoardState::Completed || state == BoardState::TimesUp;
    if (!completePopup) return;
    // Acts only while the popup is still closed, so further refreshes neither restart the
    // animation nor take the selection back.
    if (over && !completePopup->activeSelf()) {
        completeText->text = state == BoardState::Completed ? "Selesai!" : "Masa Sampai!";
        if (completeIcon) completeIcon->sprite = Assets::Emoji(state == BoardState::Completed ? "🎉" : "⏰");
        completePopup->SetActive(true);
        if (completeMainButton) EventSystem::SetSelected(completeMainButton.get());
        // The card grows from 0.6 to full size in 0.35 seconds, and OutBack runs slightly past the
        // end before settling.
        if (GameObject* card = completePopup->Find("card"); card && animate)
            Tween::Scale(card, {0.6f, 0.6f}, {1, 1}, 0.35f).SetEase(Ease::OutBack);
    } else if (!over) {
        // A state other than the two finished ones closes the popup, which is how it goes away
        // when a new board starts.
        completePopup->SetActive(false);
    }
}

void TopBar::Start() {
    auto* controller = WordSearchController::Instance();
    controller->OnWordFound.AddListener([this] { Refresh(); });
    controller->OnBoardStateChanged.AddListener([this] { Refresh(); });
    // Events raised before the listeners were added are missed, so the current state is read once
    // here.
    Refresh();
}

void TopBar::Refresh() {
    auto* controller = WordSearchController::Instance();
    if (!controller) return;
    const auto& game = controller->Game();
    const CategoryInfo* category = game.ActiveCategory();
    if (category && categoryIcon) categoryIcon->sprite = Assets::LoadSprite("wordsearch/" + category->categoryIcon);
    // Without a category the name is cleared, while the icon keeps its last sprite.
    if (categoryName) categoryName->text = category ? category->categoryName : "";
    const std::size_t total = game.ActiveBoard() ? game.ActiveBoard()->usedWords.size() : 0;
    if (foundText)
        foundText->text = FormatText("Dijumpai: {0}/{1}", {std::to_string(game.FoundWords().size()), std::to_string(total)});
    // The parent is the clock panel, so the whole clock goes in untimed modes, not just its
    // digits.
    if (timeText) timeText->gameObject()->parent()->SetActive(game.IsTimedMode());
}

void TopBar::Update() {
    auto* controller = WordSearchController::Instance();
    if (!controller || !timeText) return;
    // The listeners above cover found words and board states, not passing time, so the time is
    // read on every update.
    if (controller->Game().IsTimedMode()) timeText->text = FormatTime(controller->Game().TimeLeft());
}

}  // namespace WordSearch
