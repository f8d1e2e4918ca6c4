/*
 * Builds the word search scene in code: the canvas, the sound and ads objects, two sliding
 * screens, and the controller that runs the puzzle. The builders create the nodes and store
 * references to the changing parts in the screen components, whose Refresh methods later fill in
 * texts, pictures and visibility. Button actions go to the controller for puzzle changes and to
 * the screen controller for moving between screens. Order matters in the build: the game screen
 * yields the grid and word list, the controller receives both and wakes, and only then can the
 * main screen be built from the loaded settings.
 */
#include "wordsearch/WordSearchScene.h"

#include "platform/Application.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "shell/AdsController.h"
#include "shell/BackKey.h"
#include "shell/SoundManager.h"
#include "shell/UiKit.h"
#include "wordsearch/WordSearchScreens.h"

namespace WordSearch {

using namespace Engine;

namespace {

using namespace Corvane::Kit;
using Palette::Ink;
using Palette::SoftInk;

// Takes position before size, the reverse of CreateAt, so the two Vec2 values must not be mixed up
// when a call is changed from one to the other.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return GameObject::CreateAt(name, parent, anchor, size, pos);
}

// Looked up anew at each call, so click actions need not hold a pointer to the controller.
WordSearchController* Controller() { return WordSearchController::Instance(); }
UIScreenController* Screens() { return UIScreenController::Instance(); }

// The on-screen back and home controls' actions, which the device back key runs too.
void BackToMain() { Screens()->Show(UIScreenController::MainScreenId, true); }
// Loads another scene, whereas BackToMain only slides to the other screen of this one.
void LeaveForHub() { SceneManager::LoadScene("Main_Grid"); }

// Back on the game screen goes to the main screen, on the main screen to the hub. The
// completion popup has no close control, so the key leaves it alone; so does a running slide.
void OnBackKey(const UIGameScreen* gameScreen) {
    UIScreenController* screens = Screens();
    // gameScreen comes from a Ref and may be null, in which case the key does nothing.
    if (!screens || !gameScreen || screens->screens.isAnimating()) return;
    // A current id other than the game's counts as the main screen here, an empty one included.
    if (screens->CurrentScreenId() != UIScreenController::GameScreenId) LeaveForHub();
    else if (!gameScreen->completePopup || !gameScreen->completePopup->activeSelf()) BackToMain();
}

// x is the button's centre, measured from the middle of the row. The returned component keeps the
// panel and the label, the two parts SetSelected recolours when the choice changes.
OptionButton* MakeOption(GameObject* row, const std::string& name, const std::string& text, float x, float width,
                         float height, float fontSize, std::function<void()> onClick) {
    GameObject* go = Node(name, row, {0.5f, 0.5f}, {x, 0}, {width, height});
    auto* option = go->AddComponent<OptionButton>();
    // Half the height as corner radius, 55 for the 110-high options, makes the ends fully round.
    // The colours are those of the unselected state.
    option->background = Panel(go, Color::White(), Color::Hex(0xF1ECFF), height / 2, {0, -6});
    option->background->gradient = true;
    AddButton(go, std::move(onClick));
    option->label = ButtonLabel(go, text, fontSize, Ink);
    // The width was worked out from the label, so the text is held to one line.
    option->label->wrap = false;
    return option;
}

// The settings decide how many mode, difficulty and category buttons there are, so they must be
// loaded by now. The texts of the continue item start empty, and UIScreenMain::Refresh fills them.
void BuildMainScreen(GameObject* screenObject, UIScreenMain* screen, const WordSearchSettings& settings) {
    GameObject* title = Node("title", screenObject, {0.5f, 1}, {0, -140}, {1000, 150});
    Label("Text", title, "CARI KATA", 110, Color::White());
    RoundIconButton("home_button", screenObject, "🏠", {0, 1}, 120, {100, -140}, LeaveForHub);

    // y is a reference height for the pair: the caption goes 70 above it and the row 20 below. For
    // the modes at -330 that is -260 and -350. The row is returned, as the buttons hang on it.
    auto optionRow = [&](const std::string& name, float y, const std::string& caption) {
        GameObject* label = Node(name + "_label", screenObject, {0.5f, 1}, {0, y + 70}, {960, 60});
        Label("Text", label, caption, 38, Color(1, 1, 1, 0.9f), FontFace::Body);
        return Node(name, screenObject, {0.5f, 1}, {0, y - 20}, {1000, 120});
    };
    // Each row of options fills the row: every button is as wide as its label needs plus an equal
    // share of the rest, so a long label keeps its full size and its room.
    const float rowWidth = 970, optionGap = 20, optionHeight = 110, optionFont = 42;  // as wide as the category grid
    // Lays the buttons from left to right, starting at -485, and adds them in list order, so a
    // button's place in `buttons` equals the index Refresh compares with the selection. Two widths
    // of 475 give centres -247.5 and 247.5: the first spans -485 to -10, and the gap of 20 puts
    // the next left edge at 10.
    auto placeOptions = [&](GameObject* row, const std::string& prefix, const std::vector<std::string>& texts,
                            std::vector<Ref<OptionButton>>& buttons, const std::function<void(int)>& choose) {
        const std::vector<float> widths =
            LabelledRowWidths(texts, optionFont, FontFace::Display, optionHeight, rowWidth, optionGap);
        float left = -rowWidth / 2;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int index = static_cast<int>(i);
            // The action copies `choose` and `index`, because it runs after this function has
            // returned and its locals are gone.
            buttons.push_back(MakeOption(row, prefix + std::to_string(i), texts[i], left + widths[i] / 2, widths[i],
                                         optionHeight, optionFont, [choose, index] { choose(index); }));
            left += widths[i] + optionGap;
        }
    };
    std::vector<std::string> modeTexts;
    for (const auto& mode : settings.modeInfos) modeTexts.push_back(mode.modeName);
    // The screen is refreshed right after the change, which moves the mark to the pressed button.
    placeOptions(optionRow("modes", -330, "Mod"), "mode_", modeTexts, screen->modeButtons, [screen](int index) {
        Controller()->SetSelectedMode(index);
        screen->Refresh();
    });
    std::vector<std::string> difficultyTexts;
    // The size follows the name, rows first: 8 rows and 10 columns add "8x10".
    for (const auto& difficulty : settings.difficultyInfos)
        difficultyTexts.push_back(difficulty.difficultyName + " " + std::to_string(difficulty.boardRowSize) + "x" +
                                  std::to_string(difficulty.boardColumnSize));
    placeOptions(optionRow("difficulties", -530, "Tahap"), "difficulty_", difficultyTexts, screen->difficultyButtons,
                 [screen](int index) {
                     Controller()->SetSelectedDifficulty(index);
                     screen->Refresh();
                 });

    // the puzzle in progress, shown only while one is active
    GameObject* resume = Node("continue_item", screenObject, {0.5f, 1}, {0, -735}, {980, 190});
    Panel(resume, Color::Hex(0xFFE27A), Color::Hex(0xFFC93C), 44, {0, -8});
    // Only shows the game screen; no category is started, so the active board is kept.
    AddButton(resume, [] { Screens()->Show(UIScreenController::GameScreenId); });
    // kept as far from the right end as the corners are round
    GameObject* header = Node("header", resume, {1, 0.5f}, {-44 - 150, 45}, {300, 60});
    Label("Text", header, "Sambung", 40, Ink, FontFace::Display, TextAnchor::MiddleRight);
    GameObject* icon = Node("icon", resume, {0, 0.5f}, {95, 0}, {120, 120});
    screen->continueIcon = icon->AddComponent<Image>();
    screen->continueIcon->preserveAspect = true;
    // The picture takes no pointer hits, which leaves the tap to the item's button.
    screen->continueIcon->raycastTarget = false;
    // Spans 200 to 760 from the item's left edge, clear of the icon, which ends at 155.
    GameObject* content = Node("content", resume, {0, 0.5f}, {480, 0}, {560, 170});
    screen->continueName = Label("Text", Node("name", content, {0.5f, 1}, {0, -32}, {560, 60}), "", 48, Ink,
                                 FontFace::Display, TextAnchor::MiddleLeft);
    screen->continueFound = Label("Text", Node("found", content, {0.5f, 1}, {0, -88}, {560, 44}), "", 34, SoftInk,
                                  FontFace::Body, TextAnchor::MiddleLeft);
    screen->continueTime = Label("Text", Node("time", content, {0.5f, 1}, {0, -135}, {560, 44}), "", 34, SoftInk,
                                 FontFace::Body, TextAnchor::MiddleLeft);
    screen->continueItem = resume;

    // The list's top edge lies at -835, just under the continue item, whose bottom is at -830.
    GameObject* list = Node("categories", screenObject, {0.5f, 1}, {0, -1335}, {1000, 1000});
    const int columns = 2;
    for (std::size_t i = 0; i < settings.categoryInfos.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Columns sit at -247.5 and 247.5, so two items of 475 leave a gap of 20 and span 970.
        // Rows step down by 155 from 420: item 3 is column 1, row 1, at (247.5, 265).
        const Vec2 pos{(static_cast<float>(column) - 0.5f) * 495, 420 - static_cast<float>(row) * 155};
        GameObject* item = Node("category_" + std::to_string(i), list, {0.5f, 0.5f}, pos, {475, 138});
        auto* back = Panel(item, Color::White(), Color::Hex(0xF7F5FF), 40, {0, -6});
        back->shadowColor = Color(0.2f, 0.1f, 0.4f, 0.16f);
        item->AddComponent<CategoryListItem>()->categoryIndex = static_cast<int>(i);
        const int index = static_cast<int>(i);
        // The category is started before the screen is shown, since the game screen's OnShowing
        // reads the board state at that moment.
        AddButton(item, [index] {
            Controller()->StartCategory(index);
            Screens()->Show(UIScreenController::GameScreenId);
        });
        GameObject* picture = Node("icon", item, {0, 0.5f}, {85, 0}, {105, 105});
        auto* image = picture->AddComponent<Image>();
        image->sprite = Assets::LoadSprite("wordsearch/" + settings.categoryInfos[i].categoryIcon);
        image->preserveAspect = true;
        image->raycastTarget = false;
        GameObject* name = Node("name", item, {0, 0.5f}, {300, 0}, {300, 100});
        Label("Text", name, settings.categoryInfos[i].categoryName, 46, Ink, FontFace::Display, TextAnchor::MiddleLeft);
    }
}

// grid and words are results: the caller's pointers are set here so that it can hand both to the
// controller. The texts left empty are filled by TopBar::Refresh.
void BuildGameScreen(GameObject* screenObject, UIGameScreen* screen, CharacterGrid*& grid, WordList*& words) {
    // top bar
    GameObject* bar = Node("top_bar", screenObject, {0.5f, 1}, {0, -110}, {1040, 170});
    Panel(bar, Color::White(), Color::Hex(0xF4F1FF), 50, {0, -8});
    auto* top = bar->AddComponent<TopBar>();
    RoundIconButton("back_button", bar, "⬅", {0, 0.5f}, 120, {80, 0}, BackToMain);
    RoundIconButton("home_button", bar, "🏠", {1, 0.5f}, 120, {-80, 0}, LeaveForHub);
    GameObject* icon = Node("category_icon", bar, {0, 0.5f}, {215, 0}, {100, 100});
    top->categoryIcon = icon->AddComponent<Image>();
    top->categoryIcon->preserveAspect = true;
    top->categoryIcon->raycastTarget = false;
    top->categoryName = Label("Text", Node("category_name", bar, {0, 0.5f}, {430, 28}, {320, 70}), "", 50, Ink,
                              FontFace::Display, TextAnchor::MiddleLeft);
    top->foundText = Label("Text", Node("found", bar, {0, 0.5f}, {430, -32}, {320, 50}), "", 36, SoftInk,
                           FontFace::Body, TextAnchor::MiddleLeft);
    GameObject* clock = Node("time", bar, {1, 0.5f}, {-290, 0}, {200, 90});
    Panel(clock, Palette::Orange, Darker(Palette::Orange), 45);
    // TopBar::Refresh hides this label's parent in untimed modes, so the label has to stay
    // directly on the clock panel for the panel to vanish with it.
    top->timeText = Label("Text", clock, "0:00", 50, Color::White());

    GameObject* listArea = Node("word_list", screenObject, {0.5f, 1}, {0, -360}, {1040, 250});
    words = listArea->AddComponent<WordList>();

    GameObject* gridObject = Node("character_grid", screenObject, {0.5f, 1}, {0, -1030}, {1040, 1040});
    auto* gridBack = Panel(gridObject, Color::White(), Color::Hex(0xF7F5FF), 56, {0, -10});
    gridBack->shadowColor = Color(0.2f, 0.1f, 0.4f, 0.18f);
    grid = gridObject->AddComponent<CharacterGrid>();

    // Shares the grid's centre at -1030, so the message lies over the board while the letters are
    // being generated.
    GameObject* loading = Node("loading", screenObject, {0.5f, 1}, {0, -1030}, {600, 160});
    Panel(loading, Palette::Purple, Darker(Palette::Purple), 80);
    Label("Text", loading, "Menyusun huruf...", 48, Color::White());
    loading->SetActive(false);
    screen->loadingObject = loading;

    // Built last and stretched over the whole screen, with a half-transparent dark layer that sets
    // the card off from the game.
    GameObject* popup = GameObject::CreateStretched("complete_popup", screenObject);
    popup->AddComponent<Image>(Color(0.12f, 0.08f, 0.25f, 0.55f));
    // UIGameScreen::Refresh finds this node by the name "card" to animate it; under another name
    // the popup would open without the scaling.
    GameObject* card = Node("card", popup, {0.5f, 0.5f}, {0, 60}, {860, 720});
    Panel(card, Color::White(), Color::Hex(0xF1ECFF), 70, {0, -14});
    // Kept as completeIcon, because Refresh swaps the picture when time has run out.
    Image* starImage = EmojiIcon("star", card, "🎉", {0.5f, 1}, {170, 170}, {0, -130});
    screen->completeIcon = starImage;
    screen->completeText = Label("Text", Node("title", card, {0.5f, 1}, {0, -300}, {780, 130}), "Selesai!", 96, Palette::Pink);
    // The button's object is stored, as that is what Refresh passes to EventSystem::SetSelected
    // when the popup opens.
    screen->completeMainButton =
        Pill("new_game_button", card, "Main Lagi", {0.5f, 0}, {560, 130}, {0, 250}, PillOf(Palette::Teal, 52),
             [] { Controller()->StartActiveCategoryAgain(); })
            ->gameObject();
    Pill("main_menu_button", card, "Menu Utama", {0.5f, 0}, {560, 130}, {0, 100}, PillOf(Palette::Purple, 52),
         BackToMain);
    // Refresh sets the text and the selection only on the change from hidden to shown, so the
    // popup has to begin hidden.
    popup->SetActive(false);
    screen->completePopup = popup;
}

}  // namespace

void BuildWordSearchScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* background = GameObject::CreateStretched("background", canvas);
    auto* sky = background->AddComponent<Image>(Color::Hex(0x6FA8FF));
    sky->gradient = true;
    sky->gradientBottom = Color::Hex(0xB58CFF);
    sky->raycastTarget = false;

    auto* sound = GameObject::Create("SoundManager", canvas)->AddComponent<Corvane::SoundManager>();
    sound->soundInfos = Corvane::SoundManager::DefaultSounds();
    GameObject::Create("AdsController", canvas)->AddComponent<Corvane::AdsController>();

    GameObject* screensRoot = GameObject::CreateStretched("Screens", canvas);
    auto* screenController = screensRoot->AddComponent<UIScreenController>();
    GameObject* mainObject = GameObject::CreateStretched("main", screensRoot);
    auto* mainScreen = mainObject->AddComponent<UIScreenMain>();
    // Show and CurrentScreenId work with this id, so it must be the same constant that the buttons
    // pass.
    mainScreen->id = UIScreenController::MainScreenId;
    GameObject* gameObject = GameObject::CreateStretched("game", screensRoot);
    auto* gameScreen = gameObject->AddComponent<UIGameScreen>();
    gameScreen->id = UIScreenController::GameScreenId;

    // the controller first: the screens read its settings as they are built
    GameObject* controllerObject = GameObject::Create("WordSearchController", canvas);
    auto* controller = controllerObject->AddComponent<WordSearchController>();
    CharacterGrid* grid = nullptr;
    WordList* words = nullptr;
    BuildGameScreen(gameObject, gameScreen, grid, words);
    // Assigned before the Awake call, so the controller already has its grid and word list when it
    // wakes.
    controller->characterGrid = grid;
    controller->wordList = words;
    // Asks the screen controller at the time of the call and gives an empty string when there is
    // none.
    controller->currentScreenId = [] { return Screens() ? Screens()->CurrentScreenId() : std::string(); };
    controller->Awake();  // settings and save before the screens are filled
    // The buttons are made once from the settings as they are now; Refresh later changes marks and
    // texts, not their number.
    BuildMainScreen(mainObject, mainScreen, controller->Game().Settings());

    screenController->screens.uiScreens = {mainScreen, gameScreen};
    // The key action holds a Ref rather than the raw pointer, and OnBackKey checks what get()
    // yields for null.
    Corvane::BackKey::Add(canvas, [screen = Ref<UIGameScreen>(gameScreen)] { OnBackKey(screen.get()); });
}

}  // namespace WordSearch
