/*
 * Builds the word-building scene in code and reports its state as JSON. Small helpers place nodes,
 * labels, icons and buttons; the template builders fill in the objects that the lists, the word
 * grid and the letter board make from a Prefab. BuildWordGameScene creates the screens first, has
 * a builder fill each with its widgets and references, then adds the manager with the catalogue's
 * settings, and after it the controller that slides the screens. Button handlers look the manager
 * up when clicked, because it does not exist yet while they are being built. WordGameState reads
 * the live manager and controller and changes nothing.
 */
#include "wordgame/WordGameScene.h"

#include "platform/Application.h"
#include "shell/AdsController.h"
#include "shell/BackKey.h"
#include "shell/SoundManager.h"
#include "shell/UiKit.h"
#include "wordgame/GameManager.h"
#include "wordgame/LetterBoard.h"
#include "wordgame/Screens.h"
#include "wordgame/WordGrid.h"

namespace Corvane::WordGame {

using namespace Engine;

namespace {

using namespace Kit::Palette;
using Kit::Darker;
using Kit::Panel;

// Position comes before size here, but CreateAt takes size before position. Both are Vec2, so
// swapping them would still compile. Positions are of the node's centre, measured from the anchor
// with y upwards.
GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return GameObject::CreateAt(name, parent, anchor, size, pos);
}

// A text on the object itself.
Text* Label(GameObject* go, const std::string& text, float size, Color color, FontFace font = FontFace::Display,
            TextAnchor align = TextAnchor::MiddleCenter) {
    auto* label = go->AddComponent<Text>(text, size, color, align);
    label->font = font;
    return label;
}

Image* Icon(GameObject* parent, const std::string& name, const std::string& emoji, Vec2 anchor, Vec2 pos, float size) {
    Image* icon = Kit::EmojiIcon(name, parent, emoji, anchor, {size, size}, pos);
    // List items and headers are built before their category is known. An empty emoji makes a
    // blank icon whose sprite is set later, in Setup or OnShowing.
    if (emoji.empty()) icon->sprite = nullptr;
    return icon;
}

GameObject* Pill(GameObject* parent, const std::string& name, const std::string& text, Color color, Vec2 anchor, Vec2 pos,
                 Vec2 size, float fontSize, std::function<void()> onClick) {
    return Kit::Pill(name, parent, text, anchor, size, pos, Kit::PillOf(color, fontSize), std::move(onClick))->gameObject();
}

GameObject* RoundButton(GameObject* parent, const std::string& name, const std::string& emoji, Vec2 anchor, Vec2 pos,
                        float size, std::function<void()> onClick) {
    return Kit::RoundIconButton(name, parent, emoji, anchor, size, pos, std::move(onClick))->gameObject();
}

template <typename T>
T* MakeScreen(GameObject* root, const std::string& id) {
    // The id names the object as well as the screen, so it is part of the scene path given in
    // WordGameState. T must have the id and bannerPlacementColor members set below.
    GameObject* go = GameObject::CreateStretched(id, root);
    auto* screen = go->AddComponent<T>();
    screen->id = id;
    screen->bannerPlacementColor = Color(0.12f, 0.08f, 0.3f, 0.35f);
    return screen;
}

// A header band with a back button and a title; returns the title.
Text* Header(GameObject* screen, const std::string& title, std::function<void()> onBack) {
    // The bar is 200 high with its centre 110 below the top edge, so it covers 10 to 210; the
    // content under it has to start lower.
    GameObject* bar = Node("Header", screen, {0.5f, 1}, {0, -110}, {1080, 200});
    RoundButton(bar, "BackButton", "⬅️", {0, 0.5f}, {100, 0}, 120, std::move(onBack));
    return Label(Node("Title", bar, {0.5f, 0.5f}, {0, 0}, {700, 110}), title, 74, Color::White());
}

// ---------------- templates ----------------

void BuildLetterTile(GameObject& go) {
    go.rect.sizeDelta = {160, 160};
    auto* tile = go.AddComponent<LetterTile>();
    tile->background = Panel(&go, Color::White(), Color::White(), 36, {0, -9});
    tile->background->shadowColor = Color(0.2f, 0.1f, 0.4f, 0.25f);
    // Tiles let touches through, so the drag reaches the board's own panel, where LetterBoard gets
    // the drag events.
    tile->background->raycastTarget = false;
    tile->letterText = Label(GameObject::CreateStretched("Letter", &go), "", 90, Ink);
}

void BuildGridBox(GameObject& go) {
    go.rect.sizeDelta = {96, 96};
    auto* box = go.AddComponent<GridTile>();
    box->background = Panel(&go, Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0.45f), 20, {0, -5});
    box->background->shadowColor = Color(0.15f, 0.05f, 0.3f, 0.18f);
    box->background->raycastTarget = false;
    box->letterText = Label(GameObject::CreateStretched("Letter", &go), "", 58, Ink);
}

void BuildCategoryRow(GameObject& go) {
    go.rect.sizeDelta = {920, 190};
    auto* card = Panel(&go, Color::White(), Color::Hex(0xF7F5FF), 48, {0, -8});
    card->shadowColor = Color(0.2f, 0.1f, 0.4f, 0.18f);
    auto* item = go.AddComponent<CategoryListItem>();
    // The handler holds a plain pointer to the item, which sits on the same object as the button
    // and so goes with it.
    Kit::AddButton(&go, [item] { item->OnClick(); });
    const float badgeX = 115, badgeSize = 140, doneX = -90, doneSize = 100;
    GameObject* badge = Node("Badge", &go, {0, 0.5f}, {badgeX, 0}, {badgeSize, badgeSize});
    item->accentImage = Panel(badge, Purple, Purple, 70);
    item->accentImage->raycastTarget = false;
    item->iconImage = Icon(badge, "Icon", "", {0.5f, 0.5f}, {0, 0}, 92);
    // The texts keep clear of the badge on the left and the tick on the right.
    const float textLeft = badgeX + badgeSize / 2 + 36;
    // With the numbers above, the text starts at 115 + 70 + 36 = 221 and is 920 - 90 - 50 - 20 -
    // 221 = 539 wide. It ends at 760, 20 short of the tick's left edge at 780.
    const float textWidth = go.rect.sizeDelta.x + doneX - doneSize / 2 - 20 - textLeft;
    const float textX = textLeft + textWidth / 2;
    item->categoryText = Label(Node("Name", &go, {0, 0.5f}, {textX, 30}, {textWidth, 76}), "", 56, Ink, FontFace::Display,
                               TextAnchor::MiddleLeft);
    item->infoText = Label(Node("Info", &go, {0, 0.5f}, {textX, -40}, {textWidth, 54}), "", 38, SoftInk, FontFace::Body,
                           TextAnchor::MiddleLeft);
    GameObject* done = Node("Completed", &go, {1, 0.5f}, {doneX, 0}, {doneSize, doneSize});
    Icon(done, "Icon", "✅", {0.5f, 0.5f}, {0, 0}, 80);
    item->completedImage = done;
}

void BuildLevelTile(GameObject& go) {
    // The same size as cellSize in ScrollList's grid; the two have to change together.
    go.rect.sizeDelta = {290, 250};
    auto* item = go.AddComponent<LevelListItem>();
    item->cardImage = Panel(&go, Purple, Darker(Purple), 44, {0, -9});
    item->cardImage->shadowColor = Color(0.2f, 0.1f, 0.4f, 0.22f);
    Kit::AddButton(&go, [item] { item->OnClick(); });
    item->iconImage = Icon(&go, "Icon", "", {0.5f, 0.5f}, {0, 38}, 100);
    item->levelText = Label(Node("Label", &go, {0.5f, 0}, {0, 50}, {270, 64}), "", 30, Color::White());
    GameObject* done = Node("Completed", &go, {1, 1}, {-34, -34}, {70, 70});
    Icon(done, "Icon", "⭐", {0.5f, 0.5f}, {0, 0}, 64);
    item->completedImage = done;
    // Built last, so the shade and padlock lie over the card, the icon and the star. The shade
    // takes no touches; a click on a locked tile is refused in LevelListItem::OnClick.
    GameObject* lock = GameObject::CreateStretched("Locked", &go);
    Panel(lock, Color(0.25f, 0.2f, 0.4f, 0.35f), Color(0.25f, 0.2f, 0.4f, 0.35f), 44)->raycastTarget = false;
    Icon(lock, "Icon", "🔒", {0.5f, 0.5f}, {0, 30}, 96);
    item->lockedImage = lock;
}

// ---------------- screens ----------------

void BuildMainScreen(UIScreenMain* screen) {
    GameObject* go = screen->gameObject();
    RoundButton(go, "HomeButton", "🏠", {0, 1}, {100, -110}, 120, [screen] { screen->OnBackClicked(); });
    Label(Node("Title", go, {0.5f, 1}, {0, -300}, {1000, 180}), "BINA KATA", 150, Color::White());
    Label(Node("Subtitle", go, {0.5f, 1}, {0, -420}, {960, 70}), "Seret huruf yang bersebelahan jadi kata!", 42,
          Color(1, 1, 1, 0.9f), FontFace::Body);

    GameObject* ringObject = Node("ProgressRing", go, {0.5f, 0.5f}, {0, 290}, {440, 440});
    auto* ring = ringObject->AddComponent<ProgressRing>();
    // Track and fill share a radius of 220 and an outline of 46, so they cover the same ring. The
    // fill is a child, so it lies over the track.
    auto* track = Panel(ringObject, Color(1, 1, 1, 0.25f), Color(1, 1, 1, 0.25f), 220);
    track->outlineWidth = 46;
    track->raycastTarget = false;
    auto* fill = GameObject::CreateStretched("Fill", ringObject)->AddComponent<Image>(Yellow, 220);
    fill->outlineWidth = 46;
    fill->type = Image::Type::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->raycastTarget = false;
    ring->ring = fill;
    ring->percentText = Label(Node("Percent", ringObject, {0.5f, 0.5f}, {0, 25}, {300, 130}), "0%", 110, Color::White());
    Label(Node("Caption", ringObject, {0.5f, 0.5f}, {0, -70}, {300, 60}), "SELESAI", 40, Color(1, 1, 1, 0.85f), FontFace::Body);
    screen->progressRing = ring;

    GameObject* resume = Node("ContinueButton", go, {0.5f, 0.5f}, {0, -130}, {860, 230});
    Panel(resume, Orange, Darker(Orange), 115, {0, -14});
    Kit::AddButton(resume, [screen] { screen->OnContinueButtonClicked(); });
    GameObject* badge = Node("Badge", resume, {0, 0.5f}, {125, 0}, {170, 170});
    Panel(badge, Color::White(), Color::Hex(0xFFF1E6), 85)->raycastTarget = false;
    screen->continueBtnImage = Icon(badge, "Icon", "", {0.5f, 0.5f}, {0, 0}, 110);
    screen->continueBtnTopText = Label(Node("TopText", resume, {0, 0.5f}, {520, 38}, {600, 96}), "MULA MAIN", 76, Color::White());
    screen->continueBtnBottomText =
        Label(Node("BottomText", resume, {0, 0.5f}, {520, -50}, {600, 60}), "", 38, Color(1, 1, 1, 0.92f), FontFace::Body);

    Pill(go, "CategoryButton", "KATEGORI", Teal, {0.5f, 0.5f}, {0, -410}, {860, 170}, 64,
         [screen] { screen->OnCategoryButtonClicked(); });

    GameObject* daily = Node("DailyPuzzleButton", go, {0.5f, 0.5f}, {0, -640}, {860, 210});
    Panel(daily, Pink, Darker(Pink), 105, {0, -12});
    // No handler is given because DailyPuzzleButton adds its own in Start; one here as well would
    // run on the same click.
    Kit::AddButton(daily, nullptr);
    Icon(daily, "Icon", "📅", {0, 0.5f}, {110, 0}, 110);
    Label(Node("Text", daily, {0, 0.5f}, {500, 30}, {620, 90}), "TEKA-TEKI HARIAN", 60, Color::White());
    auto* dailyButton = daily->AddComponent<DailyPuzzleButton>();
    // The countdown chip and its text are one object, so hiding the text hides the chip.
    GameObject* time = Node("TimeText", daily, {0, 0.5f}, {500, -52}, {420, 64});
    Panel(time, Color(0, 0, 0, 0.18f), Color(0, 0, 0, 0.18f), 32)->raycastTarget = false;
    dailyButton->timeText = Label(time, "00:00:00", 44, Color::White());
}

// Returns the scrolled content, not the view, because the list items are to be placed in it. With
// grid set it lays out rows of three level tiles and ignores spacing; otherwise it stacks rows
// with that gap.
GameObject* ScrollList(GameObject* parent, float spacing, bool grid) {
    GameObject* view = GameObject::CreateStretched("List", parent, 0, 40, 0, 230);
    ScrollRect* scroll = ScrollRect::MakeScrollView(view);
    if (grid) {
        auto* layout = scroll->content->AddComponent<GridLayoutGroup>();
        layout->cellSize = {290, 250};
        layout->cellSpacing = {26, 30};
        layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount = 3;
        layout->childAlignment = TextAnchor::UpperCenter;
        layout->padding = {0, 0, 20, 40};
    } else {
        auto* layout = scroll->content->AddComponent<VerticalLayoutGroup>();
        layout->spacing = spacing;
        layout->childAlignment = TextAnchor::UpperCenter;
        layout->padding = {0, 0, 20, 40};
    }
    scroll->content->AddComponent<ContentSizeFitter>();
    return scroll->content;
}

void BuildCategoriesScreen(UIScreenCategories* screen) {
    GameObject* go = screen->gameObject();
    Header(go, "KATEGORI", [screen] { screen->OnBackClicked(); });
    // Header returns the title, so the bar is found again by its name; renaming it there breaks
    // this line.
    RoundButton(go->Find("Header"), "HomeButton", "🏠", {1, 0.5f}, {-100, 0}, 120, [screen] { screen->OnBacktoMenu(); });
    screen->categoriesListContainer = ScrollList(go, 30, false);
    screen->rowTemplate = Prefab{"CategoryRow", BuildCategoryRow};
}

void BuildLevelsScreen(UIScreenCategoryLevels* screen) {
    GameObject* go = screen->gameObject();
    Header(go, "PILIH TAHAP", [screen] { screen->OnBackClicked(); });
    screen->levelListContainer = ScrollList(go, 0, true);
    screen->tileTemplate = Prefab{"LevelTile", BuildLevelTile};
}

// The two components that the manager needs from the game screen's builder. The pointers own
// nothing; the components belong to their objects.
struct GameParts {
    LetterBoard* board;
    WordGrid* grid;
};

// Builds the game screen and links its parts. The grid gets the canvas-wide layer for flying
// tiles, and the board and grid go back to the caller for the manager, which is made later.
GameParts BuildGameScreen(UIScreenGame* screen, GameObject* flyLayer) {
    GameObject* go = screen->gameObject();
    GameObject* header = Node("Header", go, {0.5f, 1}, {0, -120}, {1080, 240});
    RoundButton(header, "BackButton", "⬅️", {0, 0.5f}, {100, 0}, 120, [screen] { screen->OnBackClicked(); });
    GameObject* badge = Node("Badge", header, {0, 0.5f}, {260, 0}, {140, 140});
    Panel(badge, Color::White(), Color::Hex(0xF1ECFF), 70, {0, -7})->raycastTarget = false;
    screen->iconImage = Icon(badge, "Icon", "", {0.5f, 0.5f}, {0, 0}, 96);
    screen->categoryText =
        Label(Node("CategoryText", header, {0, 0.5f}, {710, 34}, {640, 84}), "", 64, Color::White(), FontFace::Display, TextAnchor::MiddleLeft);
    screen->levelText =
        Label(Node("LevelText", header, {0, 0.5f}, {710, -42}, {640, 56}), "", 40, Color(1, 1, 1, 0.9f), FontFace::Body, TextAnchor::MiddleLeft);

    // The word grid, the board and the buttons under it hang from the middle of the room under the
    // header as one column: a window taller than 9:16 spreads its extra height above and below the
    // column rather than between the board and the buttons. Offsets are given from the edges of the
    // reference's room.
    const Vec2 middle{0.5f, 0.5f};
    // Height left for the screen once the banner is taken off. With a room of 1800, fromTop(420)
    // gives 900 - 420 = 480 above the middle, and fromBottom(115) gives 115 - 900 = -785.
    const float room = static_cast<float>(screen->referenceHeight - screen->bannerHeight);
    auto fromTop = [room](float offset) { return room / 2 - offset; };
    auto fromBottom = [room](float offset) { return offset - room / 2; };
    // Measured from the top, the header ends at 240, this grid covers 250 to 590, the chip 610 to
    // 700 and the board 720 to 1540. The buttons take the lowest 190, so a room under 1730 would
    // make them overlap the board.
    GameObject* gridArea = Node("WordGrid", go, middle, {0, fromTop(420)}, {1000, 340});
    Panel(gridArea, Color(1, 1, 1, 0.16f), Color(1, 1, 1, 0.10f), 48)->raycastTarget = false;
    GameObject* boxes = GameObject::CreateStretched("Boxes", gridArea, 20, 20, 20, 20);
    auto* grid = gridArea->AddComponent<WordGrid>();
    grid->boxTemplate = Prefab{"GridBox", BuildGridBox};
    grid->tileContainer = boxes;
    grid->animationLayer = flyLayer;

    GameObject* chip = Node("SelectedWord", go, middle, {0, fromTop(655)}, {600, 90});
    Panel(chip, Color(0, 0, 0, 0.16f), Color(0, 0, 0, 0.16f), 50)->raycastTarget = false;
    screen->selectedWordText = Label(GameObject::CreateStretched("Text", chip), "", 58, Color::White());

    GameObject* boardObject = Node("Board", go, middle, {0, fromTop(1130)}, {820, 820});
    auto* boardBack = Panel(boardObject, Color(1, 1, 1, 0.22f), Color(1, 1, 1, 0.14f), 60);
    boardBack->raycastTarget = true;  // the drag starts on the board, tiles do not catch it
    // Tiles and Line have the same insets of 34, so both are 752 square at the same place. The
    // line is drawn over the tiles' space, and unequal insets would shift it off the letters.
    GameObject* tiles = GameObject::CreateStretched("Tiles", boardObject, 34, 34, 34, 34);
    GameObject* lineObject = GameObject::CreateStretched("Line", boardObject, 34, 34, 34, 34);
    auto* board = boardObject->AddComponent<LetterBoard>();
    board->tileContainer = tiles;
    board->line = lineObject->AddComponent<MeshGraphic>();
    lineObject->SetSiblingIndex(tiles->GetSiblingIndex());  // under the tiles
    // Set here so that UIScreenGame::Initialize finds the board; without it the chosen word would
    // not appear in the chip.
    screen->letterBoard = board;

    // The manager is fetched at each click, since it is created after this screen. The label is
    // empty because SetHintLabel writes it.
    GameObject* hint = Pill(go, "HintButton", "", Yellow, middle, {-110, fromBottom(115)}, {700, 150}, 46,
                            [] { if (auto* m = Manager()) m->DisplayNextHint(); });
    Icon(hint, "Bulb", "💡", {0, 0.5f}, {80, 0}, 80);
    // The bulb covers 40 to 120 from the left, so the text is made to start at 130. Find relies on
    // the pill naming its label Text.
    hint->Find("Text")->rect.Stretch(130, 0, Kit::LabelInset(hint->Size().y), 0);
    screen->hintBtnText = hint->Find("Text")->GetComponent<Text>();
    RoundButton(go, "RestartButton", "🔄", middle, {360, fromBottom(115)}, 150, [] { if (auto* m = Manager()) m->RestartBoard(); });
    return {board, grid};
}

void BuildCompleteOverlay(UIScreenCompleteOverlay* screen) {
    GameObject* go = screen->gameObject();
    // Dims the whole screen and takes the touches, so the board and buttons beneath cannot be used
    // while the overlay is up.
    go->AddComponent<Image>(Color(0.09f, 0.05f, 0.2f, 0.55f))->raycastTarget = true;
    GameObject* card = Node("Card", go, {0.5f, 0.5f}, {0, 0}, {860, 980});
    auto* cardImage = Panel(card, Color::White(), Color::Hex(0xF6F3FF), 70, {0, -18});
    cardImage->shadowColor = Color(0.05f, 0.0f, 0.15f, 0.35f);
    GameObject* ribbon = Node("Ribbon", card, {0.5f, 1}, {0, 0}, {700, 150});
    Panel(ribbon, Green, Darker(Green), 75, {0, -8})->raycastTarget = false;
    Label(GameObject::CreateStretched("Text", ribbon), "HEBAT!", 80, Color::White());
    Icon(card, "Stars", "🌟", {0.5f, 1}, {0, -250}, 150);
    GameObject* badge = Node("Badge", card, {0.5f, 0.5f}, {0, 60}, {200, 200});
    Panel(badge, Color::Hex(0xF1ECFF), Color::Hex(0xE6DEFF), 100)->raycastTarget = false;
    screen->categoryIconImage = Icon(badge, "Icon", "", {0.5f, 0.5f}, {0, 0}, 130);
    screen->categoryNameText = Label(Node("CategoryName", card, {0.5f, 0.5f}, {0, -110}, {760, 90}), "", 66, Ink);
    screen->categoryLevelText = Label(Node("CategoryLevel", card, {0.5f, 0.5f}, {0, -195}, {760, 64}), "", 48, SoftInk, FontFace::Body);
    GameObject* plus = Node("PlusOneHint", card, {0.5f, 0}, {0, 130}, {520, 110});
    Panel(plus, Yellow, Darker(Yellow), 55, {0, -6})->raycastTarget = false;
    Label(GameObject::CreateStretched("Text", plus, 20, 0, 20, 0), "+1 PETUNJUK 💡", 52, Ink);
    screen->plusOneHintText = plus;
}

// Copies the catalogue file's settings into the manager. If the file cannot be read, it logs the
// error and leaves the manager's fields as they were; the scene is still built.
void ApplyCatalogue(GameManager* manager) {
    const std::string path = Application::assetsPath() + "/wordgame/catalogue.json";
    auto text = ReadFile(path);
    if (!text) {
        Log::Error("[GameManager] Could not read the word-building catalogue " + path);
        return;
    }
    CatalogueReadResult read = ReadCatalogue(*text);
    // Problems in the text are logged but do not stop the copying, so what ReadCatalogue did
    // return is still used.
    for (const std::string& problem : read.problems) Log::Error("[GameManager] " + path + ": " + problem);
    manager->adLevelCompleteAmount = read.settings.adLevelCompleteAmount;
    manager->startingHints = read.settings.startingHints;
    manager->categoryInfos = read.settings.categoryInfos;
    manager->dailyPuzzles = read.settings.dailyPuzzles;
    manager->dailyPuzzleIcon = read.settings.dailyPuzzleIcon;
    manager->dailyPuzzleDisplayName = read.settings.dailyPuzzleDisplayName;
}

}  // namespace

// Creation order matters: siblings made later are drawn over earlier ones, so the background comes
// first and the layer for flying tiles after the screens. The builders run before the manager and
// controller exist, which is why they connect nothing to them directly.
void BuildWordGameScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* background = GameObject::CreateStretched("Background", canvas);
    Panel(background, Color::Hex(0x7B5CFF), Color::Hex(0xFF7AA8), 0)->raycastTarget = false;

    auto* sound = GameObject::Create("SoundManager", canvas)->AddComponent<SoundManager>();
    sound->soundInfos = SoundManager::DefaultSounds();
    sound->musicId = "music";
    GameObject::Create("AdsController", canvas)->AddComponent<AdsController>();

    GameObject* screensRoot = GameObject::CreateStretched("Screens", canvas);
    auto* mainScreen = MakeScreen<UIScreenMain>(screensRoot, UIScreenController::MainScreenId);
    auto* categories = MakeScreen<UIScreenCategories>(screensRoot, UIScreenController::CategoriesScreenId);
    auto* levels = MakeScreen<UIScreenCategoryLevels>(screensRoot, UIScreenController::CategoryLevelsScreenId);
    auto* game = MakeScreen<UIScreenGame>(screensRoot, UIScreenController::GameScreenId);
    auto* complete = MakeScreen<UIScreenCompleteOverlay>(screensRoot, UIScreenController::CompleteScreenId);
    GameObject* flyLayer = GameObject::CreateStretched("FlyingTiles", canvas);

    BuildMainScreen(mainScreen);
    BuildCategoriesScreen(categories);
    BuildLevelsScreen(levels);
    GameParts parts = BuildGameScreen(game, flyLayer);
    BuildCompleteOverlay(complete);

    // The manager comes after the screens it sets up, so their components exist when it wakes.
    auto* manager = GameObject::Create("GameManager", canvas)->AddComponent<GameManager>();
    ApplyCatalogue(manager);
    manager->letterBoard = parts.board;
    manager->wordGrid = parts.grid;
    manager->letterTileTemplate = Prefab{"LetterTile", BuildLetterTile};

    auto* controller = screensRoot->AddComponent<UIScreenController>();
    controller->screens.animationSpeed = 0.35f;
    // The element type is written out because the five pointers have different types and share the
    // base UIScreen. A screen missing from this list would be unknown to Show.
    for (UIScreen* screen : std::initializer_list<UIScreen*>{mainScreen, categories, levels, game, complete})
        controller->screens.uiScreens.emplace_back(screen);
    // The key handler belongs to the canvas while the controller sits on the screens' root, so it
    // holds a Ref and tests it at each press instead of keeping a plain pointer.
    BackKey::Add(canvas, [controller = Ref<UIScreenController>(controller)] {
        if (controller) controller->OnBackKey();
    });
}

// Takes a snapshot as JSON. Without a manager it holds just screen and overlay, so a reader must
// not count on the other keys. With one, board is null when no board is active. Keys keep the
// order in which they are set here.
nlohmann::ordered_json WordGameState() {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    GameManager* manager = Manager();
    UIScreenController* controller = Controller();
    state["screen"] = controller ? controller->CurrentScreenId() : "";
    state["overlay"] = controller ? controller->OverlayId() : "";
    if (!manager) return state;
    const GameRules& rules = manager->Rules();
    state["activeCategory"] = rules.ActiveCategory();
    state["activeLevelIndex"] = rules.ActiveLevelIndex();
    state["hints"] = rules.CurrentHints();
    state["animatingWord"] = rules.AnimatingWord();
    state["dailyPuzzleIndex"] = rules.ActiveDailyPuzzleIndex();
    state["nextDailyPuzzleAt"] = FormatDate(rules.NextDailyPuzzleAt());
    state["dailyPuzzleAvailable"] = rules.IsDailyPuzzleAvailable(LocalNow());
    state["completedLevels"] = rules.CompletedLevels();
    nlohmann::ordered_json board = nullptr;
    if (const BoardState* active = rules.ActiveBoardState()) {
        board = nlohmann::ordered_json::object();
        board["id"] = active->wordBoardId;
        board["size"] = active->wordBoardSize;
        std::string letters;
        // A zero letter is written as a dot, so K, A, 0, T gives KA.T and places in the string
        // match board positions.
        for (char letter : active->tileLetters) letters += letter ? letter : '.';
        board["letters"] = letters;
        nlohmann::ordered_json tileStates = nlohmann::ordered_json::array();
        // Written as numbers, so reordering the enumeration would change what a reader sees.
        for (auto tileState : active->tileStates) tileStates.push_back(static_cast<int>(tileState));
        board["tileStates"] = tileStates;
        board["words"] = active->words;
        nlohmann::ordered_json found = nlohmann::ordered_json::array();
        for (bool flag : active->foundWords) found.push_back(flag);
        board["foundWords"] = found;
        nlohmann::ordered_json hints = nlohmann::ordered_json::array();
        // A shown hint becomes a pair of word index and letter index, such as [2, 0].
        for (const auto& hint : active->hintLettersShown) hints.push_back({hint.wordIndex, hint.letterIndex});
        board["hintLetters"] = hints;
        // Repeats the node names used in BuildGameScreen and the game screen's id; a rename there
        // has to be made here too.
        board["tilePath"] = "Canvas/Screens/game/screen_content/Board/Tiles/Tile";
    }
    state["board"] = board;
    return state;
}

}  // namespace Corvane::WordGame
