/*
 * Builds the hub scene, with its menus and word game, as a tree of objects under one Canvas.
 * BuildMainGridScene makes the save, sound and ad managers first, then the game controller, the
 * four screens, the top bar, the background and the popups, and last the UIController, which gets
 * references to the parts it drives. The three list item builders are not run directly but passed
 * to it as Prefab recipes. Click handlers reach the managers through their Instance at press time,
 * so buttons can be built before them. MainGridState reports the game state together with the
 * current screen and popup.
 */
#include "wordconnect/ui/MainGridScene.h"

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/UI.h"
#include "shell/CommonPopups.h"
#include "shell/MobileAdsManager.h"
#include "shell/SaveManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiKit.h"
#include "wordconnect/GameController.h"
#include "wordconnect/GameSceneParts.h"
#include "wordconnect/WordBoard.h"
#include "wordconnect/ui/ListItems.h"
#include "wordconnect/ui/StorePopups.h"
#include "wordconnect/ui/UIController.h"

namespace WordConnect {

using namespace Engine;
using Corvane::PopupManager;
using Corvane::ScreenManager;
namespace Kit = Corvane::Kit;
namespace Palette = Corvane::Kit::Palette;

namespace {

// Takes the place of another object while that one is hidden, so no gap shows where it was (the
// play button, once every level is done).
class MovesUpWhenHidden : public Component {
public:
    // Only the object's own active flag is read, not that of its parents. A null reference counts
    // as hidden, so hiddenY applies.
    Ref<GameObject> watched;
    // Both are anchored y positions of the object that carries this component, not of the watched
    // one.
    float shownY = 0, hiddenY = 0;
    // The y is written again on each LateUpdate, so a value set elsewhere does not last. To move
    // the object for good, change shownY and hiddenY instead.
    void LateUpdate() override {
        gameObject()->rect.anchoredPosition.y = watched && watched->activeSelf() ? shownY : hiddenY;
    }
};

// Can be null: the UIController is the last thing BuildMainGridScene creates, long after the
// buttons that call this. That is why the handlers fetch it on each press and test it instead of
// capturing a pointer.
UIController* UI() { return UIController::Instance(); }
ScreenManager* Screens() { return ScreenManager::Instance(); }

// ---------------- list item templates ----------------

void BuildCategoryItem(GameObject& go) {
    // The category list inside a pack card is 900 wide too, so a row fills it from side to side.
    // Change the two together.
    go.rect.sizeDelta = {900, 132};
    auto* bg = Kit::Panel(&go, Engine::Color::White(), Engine::Color::Hex(0xF7F5FF), 36, {0, -5});
    bg->shadowColor = Engine::Color(0.2f, 0.1f, 0.4f, 0.14f);
    // No callback is passed because the item component added next is a ClickableListItem, which
    // looks up the button on its own object. Button and item must therefore stay on the same
    // object.
    Kit::AddButton(&go, nullptr);
    auto* item = go.AddComponent<CategoryItemUI>();

    GameObject* stripe = GameObject::CreateAt("Stripe", &go, {0, 0.5f}, {14, 84}, {22, 0});
    auto* stripeImg = stripe->AddComponent<Image>(Engine::Color::White(), 7);
    stripeImg->raycastTarget = false;

    GameObject* name = GameObject::CreateAt("Name", &go, {0, 0.5f}, {560, 64}, {330, 22});
    // The texts start empty and the item keeps references to them, so that Setup can fill them for
    // the category shown.
    item->categoryNameText = name->AddComponent<Text>("", 50, Palette::Ink, TextAnchor::MiddleLeft);
    name->GetComponent<Text>()->font = FontFace::Display;
    GameObject* levels = GameObject::CreateAt("Levels", &go, {0, 0.5f}, {560, 44}, {330, -30});
    item->numberOfLevelsText = levels->AddComponent<Text>("", 34, Palette::SoftInk, TextAnchor::MiddleLeft);

    // The three state icons below are stretched over this same 96 by 96 square and all start
    // active. They cover one another until just one is left on. The corner radius of 48, half the
    // side, makes each backing a circle.
    GameObject* state = GameObject::CreateAt("State", &go, {1, 0.5f}, {96, 96}, {-80, 0});
    GameObject* play = GameObject::CreateStretched("PlayIcon", state);
    auto* playBg = play->AddComponent<Image>(Engine::Color::White(), 48);
    playBg->raycastTarget = false;
    Kit::Label("Text", play, "MAIN", 26, Engine::Color::White(), FontFace::Display);
    GameObject* lock = GameObject::CreateStretched("LockedIcon", state);
    auto* lockBg = lock->AddComponent<Image>(Engine::Color::Hex(0xE6E3EF), 48);
    lockBg->raycastTarget = false;
    Kit::EmojiIcon("Icon", lock, "🔒", {0.5f, 0.5f}, {56, 56}, {0, 0});
    GameObject* done = GameObject::CreateStretched("CompletedIcon", state);
    auto* doneBg = done->AddComponent<Image>(Engine::Color::Hex(0xE3F8EA), 48);
    doneBg->raycastTarget = false;
    Kit::EmojiIcon("Icon", done, "✅", {0.5f, 0.5f}, {64, 64}, {0, 0});
    item->playIcon = play;
    item->lockedIcon = lock;
    item->completedIcon = done;
    // Holds just the parts built in white, the stripe and the disc of the play icon. The locked
    // and completed discs have fixed colours of their own and stay out of the list.
    item->coloredGraphics = {stripeImg, playBg};
}

// A pack card stacks a header and a list of category rows. The list starts with no rows, since its
// container is handed to PackItemUI, whose Setup receives the pool they come from.
void BuildPackItem(GameObject& go) {
    go.rect.sizeDelta = {960, 200};
    auto* card = Kit::Panel(&go, Engine::Color(1, 1, 1, 0.55f), Engine::Color(1, 1, 1, 0.4f), 48, {0, -8});
    card->shadowColor = Engine::Color(0.2f, 0.1f, 0.3f, 0.16f);
    card->raycastTarget = false;
    auto* layout = go.AddComponent<VerticalLayoutGroup>();
    layout->padding = {0, 0, 0, 30};
    layout->spacing = 18;
    layout->childAlignment = TextAnchor::UpperCenter;
    // Lets the card's height follow its content, so the 200 set above is only a starting value.
    // The layout group supplies the size to fit, so the two components belong together.
    go.AddComponent<ContentSizeFitter>();
    auto* item = go.AddComponent<PackItemUI>();

    GameObject* header = GameObject::Create("Header", &go);
    header->rect.sizeDelta = {960, 130};
    auto* headerImg = Kit::Panel(header, Engine::Color::White(), Engine::Color::White(), 48);
    headerImg->raycastTarget = false;
    GameObject* name = GameObject::CreateStretched("Name", header, 60, 0, 60, 0);
    item->displayNameText = name->AddComponent<Text>("", 62, Engine::Color::White(), TextAnchor::MiddleLeft);
    name->GetComponent<Text>()->font = FontFace::Display;
    Kit::EmojiIcon("Icon", header, "📦", {1, 0.5f}, {70, 70}, {-70, 0});

    GameObject* list = GameObject::Create("Categories", &go);
    list->rect.sizeDelta = {900, 0};
    auto* listLayout = list->AddComponent<VerticalLayoutGroup>();
    listLayout->spacing = 16;
    // The list starts at height 0 and grows with its rows. Two rows of 132 with the spacing of 16
    // need 132 + 16 + 132 = 280, and the card around it grows in turn.
    list->AddComponent<ContentSizeFitter>();
    item->categoryListContainer = list;
    item->coloredGraphics = {headerImg};
}

// A level tile has a coloured band with the title, a ring of letters in the middle, a lock disc
// over the same spot and a tick in the lower right corner. Its size must match the cellSize of the
// grid in BuildLevelScreen.
void BuildLevelItem(GameObject& go) {
    go.rect.sizeDelta = {220, 260};
    auto* card = Kit::Panel(&go, Engine::Color::White(), Engine::Color::Hex(0xF4F1FF), 44, {0, -8});
    card->shadowColor = Engine::Color(0.2f, 0.1f, 0.4f, 0.18f);
    Kit::AddButton(&go, nullptr);
    auto* item = go.AddComponent<LevelItemUI>();
    auto* pulse = go.AddComponent<PulseAnimation>();
    // An object can carry several pulses told apart by id, so this id and currentLevelAnimationId
    // below must be the same string.
    pulse->id = "current";
    item->currentLevelAnimationId = "current";

    GameObject* title = GameObject::CreateAt("Title", &go, {0.5f, 1}, {200, 56}, {0, -42});
    auto* titleText = title->AddComponent<Text>("", 34, Engine::Color::White(), TextAnchor::MiddleCenter);
    titleText->font = FontFace::Display;
    GameObject* band = GameObject::CreateAt("Band", &go, {0.5f, 1}, {220, 64}, {0, -42});
    // The band is created after the title but has to lie behind it. Moving it to the first place
    // among the siblings keeps the white title readable on top.
    band->SetSiblingIndex(0);
    auto* bandImg = band->AddComponent<Image>(Engine::Color::White(), 30);
    bandImg->raycastTarget = false;
    item->displayNameText = titleText;

    GameObject* preview = GameObject::CreateAt("Preview", &go, {0.5f, 0.5f}, {160, 160}, {0, -28});
    // The ring lives under the preview so a locked tile hides both.
    GameObject* ring = GameObject::CreateStretched("Ring", preview);
    auto* ringImg = ring->AddComponent<Image>(Engine::Color::White(), 80);
    ringImg->outlineWidth = 6;
    ringImg->raycastTarget = false;
    auto* previewText = preview->AddComponent<LevelPreviewText>();
    previewText->fontSize = 34;
    previewText->color = Palette::Ink;
    previewText->font = FontFace::Display;
    previewText->shrinkToFit = false;
    // This radius and the font size of 34 are the same as in the five-letter row of
    // letterPreviewSettings.
    previewText->radius = 52;
    item->levelPreview = previewText;
    // Each row gives letter count, radius, font size and y position. More letters get a wider
    // circle and smaller glyphs: three sit at radius 40 in size 42, six at radius 56 in size 30.
    // The table has rows for 3 to 6 letters only, so a level with another count finds no row of
    // its own.
    item->letterPreviewSettings = {{3, 40, 42, -28}, {4, 46, 38, -28}, {5, 52, 34, -28}, {6, 56, 30, -28}};

    // Centred on the same point as the preview, which it replaces on a locked tile. At 150 across
    // it is slightly smaller than the 160 ring, so the ring would show around it if the preview
    // stayed on.
    GameObject* lock = GameObject::CreateAt("Locked", &go, {0.5f, 0.5f}, {150, 150}, {0, -28});
    auto* lockBg = lock->AddComponent<Image>(Engine::Color::Hex(0xE6E3EF), 75);
    lockBg->raycastTarget = false;
    Kit::EmojiIcon("Icon", lock, "🔒", {0.5f, 0.5f}, {80, 80}, {0, 0});
    item->lockedIndicator = lock;

    GameObject* tick = GameObject::CreateAt("Completed", &go, {1, 0}, {64, 64}, {-32, 32});
    auto* tickBg = tick->AddComponent<Image>(Engine::Color::White(), 32);
    tickBg->raycastTarget = false;
    tickBg->shadowOffset = {0, -4};
    Kit::EmojiIcon("Icon", tick, "✅", {0.5f, 0.5f}, {48, 48}, {0, 0});
    item->completedIndicator = tick;

    item->coloredGraphics = {bandImg, ringImg};
}

// ---------------- screens ----------------

GameObject* ScrollList(GameObject* screen, float top) {
    // The last argument is the inset from the top edge, which leaves room for a title above the
    // list. The caller gets the content object, not the view, and puts its layout and items there.
    GameObject* view = GameObject::CreateStretched("Scroll", screen, 0, 0, 0, top);
    auto* clear = view->AddComponent<Image>(Engine::Color(1, 1, 1, 0));
    clear->raycastTarget = true;  // drags anywhere in the view scroll it
    return ScrollRect::MakeScrollView(view)->content;
}

void BuildLogo(GameObject* parent) {
    GameObject* logo = GameObject::CreateAt("Logo", parent, {0.5f, 1}, {900, 420}, {0, -235});
    struct Tile {
        const char* letter;
        Engine::Color color;
    };
    const std::vector<Tile> top = {{"K", Palette::Orange}, {"A", Palette::Pink}, {"T", Palette::Purple}, {"A", Palette::Blue}};
    const std::vector<Tile> bottom = {{"R", Palette::Teal}, {"I", Palette::Yellow}, {"A", Palette::Green}};
    auto row = [&](const std::vector<Tile>& tiles, float y, float size, float tiltSeed) {
        // Tiles are spaced by their size plus a gap of 22 and centred on the logo. For the top row
        // the step is 170 + 22 = 192 and x0 = -192 * 3 / 2 = -288, so the tiles stand at -288,
        // -96, 96 and 288.
        float step = size + 22;
        float x0 = -step * static_cast<float>(tiles.size() - 1) / 2;
        for (size_t i = 0; i < tiles.size(); ++i) {
            // The index is part of the name because a letter can occur twice in a row: the two A
            // tiles on top become TileA1 and TileA3.
            GameObject* t = GameObject::CreateAt(std::string("Tile") + tiles[i].letter + std::to_string(i), logo, {0.5f, 0.5f}, {size, size}, {x0 + step * static_cast<float>(i), y});
            // Even tiles turn one way and odd ones the other by the same angle, so the top row
            // alternates between 5 and -5.
            t->rect.localRotation = (i % 2 == 0 ? 1.f : -1.f) * tiltSeed;
            Kit::Panel(t, tiles[i].color, Kit::Darker(tiles[i].color, 0.15f), size * 0.24f, {0, -12})->raycastTarget = false;
            GameObject* shine = GameObject::CreateAt("Shine", t, {0.5f, 1}, {size * 0.7f, size * 0.14f}, {0, -size * 0.16f});
            shine->AddComponent<Image>(Engine::Color(1, 1, 1, 0.35f), size * 0.07f)->raycastTarget = false;
            Kit::Label("Letter", t, tiles[i].letter, size * 0.62f, Engine::Color::White(), FontFace::Display);
        }
    };
    row(top, 95, 170, 5);
    row(bottom, -110, 150, 4);
}

// Cards are 300 wide and placed by x alone. The callers use -330, 0 and 330, which leaves gaps of
// 30 and a row 960 wide inside the hub's 1000.
GameObject* HubCard(GameObject* parent, const std::string& name, const std::string& title, const std::string& emoji,
                    Engine::Color c, float x, std::function<void()> onClick) {
    GameObject* card = GameObject::CreateAt(name, parent, {0.5f, 0.5f}, {300, 330}, {x, 0});
    auto* img = Kit::Panel(card, c, Kit::Darker(c, 0.2f), 56, {0, -12});
    img->shadowColor = Engine::Color(0.15f, 0.05f, 0.3f, 0.28f);
    Kit::AddButton(card, std::move(onClick));
    GameObject* disc = GameObject::CreateAt("Disc", card, {0.5f, 1}, {170, 170}, {0, -120});
    disc->AddComponent<Image>(Engine::Color(1, 1, 1, 0.28f), 85)->raycastTarget = false;
    Kit::EmojiIcon("Icon", disc, emoji, {0.5f, 0.5f}, {110, 110}, {0, 0});
    GameObject* label = GameObject::CreateAt("Title", card, {0.5f, 0}, {280, 80}, {0, 70});
    label->AddComponent<Text>(title, 46, Engine::Color::White())->font = FontFace::Display;
    return card;
}

void BuildMainScreen(GameObject* screen) {
    BuildLogo(screen);

    // The names GamePoints and Text are looked up by path in BuildMainGridScene, and the result is
    // used without a null test. Rename them in both places.
    GameObject* points = GameObject::CreateAt("GamePoints", screen, {0.5f, 1}, {360, 96}, {0, -515});
    Kit::Panel(points, Engine::Color(1, 1, 1, 0.92f), Engine::Color(1, 1, 1, 0.82f), 48, {0, -6})->raycastTarget = false;
    Kit::EmojiIcon("Icon", points, "⭐", {0, 0.5f}, {62, 62}, {60, 0});
    GameObject* pointsText = GameObject::CreateAt("Text", points, {0.5f, 0.5f}, {240, 80}, {30, 0});
    auto* pt = pointsText->AddComponent<Text>("0", 52, Palette::Ink);
    pt->font = FontFace::Display;

    // PlayButton and its Text child are found by name here and again when the UIController is
    // wired, so both names must stay in step. The caption is a first value; the controller
    // receives the text object as playButtonText.
    GameObject* play = Kit::Pill("PlayButton", screen, "ANAGRAM TAHAP 1", {0.5f, 1}, {860, 190}, {0, -700}, Kit::PillOf(Palette::Green, 64), [] {
                                if (auto* ui = UI()) ui->OnMainScreenPlayClicked();
                            })->gameObject();
    play->GetComponent<Image>()->gradientBottom = Engine::Color::Hex(0x1FA855);
    GameObject* playText = play->Find("Text");
    // Insets the caption by 150 on the left and 60 on the right, so it does not run under the icon
    // placed at the left end.
    playText->rect.Stretch(150, 0, 60, 0);
    Kit::EmojiIcon("Icon", play, "▶️", {0, 0.5f}, {92, 92}, {95, 0});

    GameObject* packs = Kit::Pill("PacksButton", screen, "PILIH TAHAP", {0.5f, 1}, {500, 120}, {-150, -875}, Kit::PillOf(Palette::Purple, 46), [] {
             if (auto* s = Screens()) s->Show("pack");
         })->gameObject();

    // Built without a callback because RewardAdButton adds its own click listener when it wakes.
    // The "+50" caption is plain text, so it has to be changed together with coinsToReward below.
    GameObject* free = Kit::Pill("FreeCoinsButton", screen, "+50", {0.5f, 1}, {280, 120}, {260, -875}, Kit::PillOf(Palette::Yellow, 46), nullptr)->gameObject();
    free->GetComponent<Image>()->gradientBottom = Engine::Color::Hex(0xFF9F1C);
    free->Find("Text")->rect.Stretch(90, 0, 20, 0);
    Kit::EmojiIcon("Icon", free, "🎁", {0, 0.5f}, {70, 70}, {62, 0});
    free->AddComponent<RewardAdButton>()->coinsToReward = 50;
    // Both buttons follow the play button, so the row moves as one. While play is shown they sit
    // at -875; once it is hidden they rise by 155 to -720, close to the -700 where play was.
    for (GameObject* rowButton : {packs, free}) {
        auto* move = rowButton->AddComponent<MovesUpWhenHidden>();
        move->watched = play;
        move->shownY = -875;
        move->hiddenY = -720;
    }

    GameObject* hub = GameObject::CreateAt("Hub", screen, {0.5f, 0}, {1000, 330}, {0, 510});
    GameObject* hubTitle = GameObject::CreateAt("HubTitle", screen, {0.5f, 0}, {900, 70}, {0, 725});
    hubTitle->AddComponent<Text>("PERMAINAN LAIN", 40, Engine::Color::White())->font = FontFace::Display;
    HubCard(hub, "CariButton", "CARI KATA", "🔍", Palette::Blue, -330, [] {
        if (auto* ui = UI()) ui->OnCariClicked();
    });
    HubCard(hub, "BinaButton", "BINA KATA", "🧱", Palette::Purple, 0, [] {
        if (auto* ui = UI()) ui->OnBinaClicked();
    });
    HubCard(hub, "TekaButton", "TEKA KATA", "🔀", Palette::Pink, 330, [] {
        if (auto* ui = UI()) ui->OnTekaClicked();
    });

    GameObject* row = GameObject::CreateAt("Buttons", screen, {0.5f, 0}, {900, 140}, {0, 180});
    Kit::RoundIconButton("SettingsButton", row, "⚙️", {0.5f, 0.5f}, 130, {-330, 0}, [] {
        if (auto* pm = PopupManager::Instance()) pm->Show("settings");
    })->gameObject();
    Kit::RoundIconButton("RateButton", row, "⭐", {0.5f, 0.5f}, 130, {-110, 0}, [] {
        if (auto* ui = UI()) ui->OnRateClicked();
    })->gameObject();
    Kit::RoundIconButton("MoreAppsButton", row, "📱", {0.5f, 0.5f}, 130, {110, 0}, [] {
        if (auto* ui = UI()) ui->OnMoreAppsClicked();
    })->gameObject();
    Kit::RoundIconButton("ExitButton", row, "🚪", {0.5f, 0.5f}, 130, {330, 0}, [] {
        if (auto* ui = UI()) ui->OnExitClicked();
    })->gameObject();
}

GameObject* ScreenTitle(GameObject* screen, const std::string& text) {
    GameObject* t = GameObject::CreateAt("Title", screen, {0.5f, 1}, {900, 110}, {0, -70});
    auto* txt = t->AddComponent<Text>(text, 72, Engine::Color::White());
    txt->font = FontFace::Display;
    return t;
}

// Returns the scroll content, which the UIController later gets as packListContainer. The inset of
// 150 keeps the list below the title.
GameObject* BuildPackScreen(GameObject* screen) {
    ScreenTitle(screen, "PILIH PAKET");
    GameObject* content = ScrollList(screen, 150);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->padding = {60, 60, 20, 80};
    layout->spacing = 40;
    layout->childAlignment = TextAnchor::UpperCenter;
    // The content must grow with the pack cards, since a scroll view can only travel as far as its
    // content is taller than the view.
    content->AddComponent<ContentSizeFitter>();
    return content;
}

// The tiles go in four fixed columns, which take 4 * 220 + 3 * 30 = 970 in width. Ten levels need
// three rows, so the content height comes to 30 + 3 * 260 + 2 * 34 + 80 = 958.
GameObject* BuildLevelScreen(GameObject* screen) {
    GameObject* content = ScrollList(screen, 60);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {220, 260};
    grid->cellSpacing = {30, 34};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->padding = {0, 0, 30, 80};
    grid->childAlignment = TextAnchor::UpperCenter;
    content->AddComponent<ContentSizeFitter>();
    return content;
}

// ---------------- top bar ----------------

struct TopBarParts {
    GameObject* back;
    Text* pack;
    Text* category;
    Text* level;
};

TopBarParts BuildTopBar(GameObject* canvas) {
    GameObject* bar = GameObject::Create("TopBar", canvas);
    // Both anchors lie on the top edge, at the left and right corners, so the bar spans the canvas
    // and hangs down from the top. The width of 0 in sizeDelta means no extra width beyond the
    // anchors.
    bar->rect.anchorMin = {0, 1};
    bar->rect.anchorMax = {1, 1};
    bar->rect.pivot = {0.5f, 1};
    bar->rect.sizeDelta = {0, 170};
    bar->rect.anchoredPosition = {0, 0};
    Kit::Panel(bar, Engine::Color(1, 1, 1, 0.22f), Engine::Color(1, 1, 1, 0.08f), 0)->raycastTarget = false;

    GameObject* back = Kit::RoundIconButton("BackButton", bar, "⬅️", {0, 0.5f}, 120, {95, -5}, [] {
        if (auto* s = Screens()) s->Back();
    })->gameObject();
    // The back button and the three texts start fully transparent. Each has its own CanvasGroup,
    // so they can be faded one by one without touching the rest of the bar.
    back->AddComponent<CanvasGroup>()->alpha = 0;

    auto barText = [&](const std::string& name, Vec2 pos, Vec2 size, float font, FontFace face) {
        GameObject* go = GameObject::CreateAt(name, bar, {0.5f, 0.5f}, size, pos);
        auto* t = go->AddComponent<Text>("", font, Engine::Color::White());
        t->font = face;
        go->AddComponent<CanvasGroup>()->alpha = 0;
        return t;
    };
    TopBarParts parts{back, nullptr, nullptr, nullptr};
    // Between the back button and the store's "+" button, so "TAHAP 1000" still clears the "+".
    parts.pack = barText("PackName", {-125, 32}, {480, 56}, 38, FontFace::Body);
    // The pack and category lines are stacked and the larger level text is centred over the same
    // area. They share the space, so they are not meant to be visible all at once.
    parts.category = barText("CategoryName", {-125, -28}, {480, 70}, 56, FontFace::Display);
    parts.level = barText("LevelText", {-125, -5}, {480, 100}, 70, FontFace::Display);
    // Keeps each text on a single line, as the bar has no height to spare for a second one.
    for (Text* line : {parts.pack, parts.category, parts.level}) line->wrap = false;

    BuildCoinDisplay(bar);
    if (GameObject* coins = bar->Find("CoinDisplay")) {
        // The anchor is set before the position because anchoredPosition is measured from it: -175
        // now counts from the right edge of the bar.
        coins->rect.SetAnchor({1, 0.5f});
        coins->rect.anchoredPosition = {-175, -5};
    }
    GameObject* store = Kit::RoundIconButton("StoreButton", bar, "➕", {1, 0.5f}, 92, {-355, -5}, nullptr)->gameObject();
    store->GetComponent<Image>()->color = Palette::Green;
    store->GetComponent<Image>()->gradientBottom = Kit::Darker(Palette::Green);
    // This button gets no callback above since the component attaches its own. Unlike the button
    // on the main screen, it stays visible when no advert is loaded.
    store->AddComponent<RewardAdButtonStore>()->coinsToReward = 50;
    return parts;
}

// ---------------- popups ----------------

SpritePtr MainBackground(const GameController* gc) {
    // The hub's own picture when the content ships one, else the first pack's.
    if (FileExists(Application::assetsPath() + "/wordconnect/backgrounds/main.png"))
        return Assets::LoadSprite("wordconnect/backgrounds/main.png");
    // Falls through to the warning when there is no controller, no pack, or no picture named for
    // the first pack. The pack's path is relative to the wordconnect folder, hence the prefix.
    if (gc && !gc->packInfos.empty() && !gc->packInfos[0].background.empty())
        return Assets::LoadSprite("wordconnect/" + gc->packInfos[0].background);
    Log::Warning("[MainGridScene] No main background picture; the hub shows a plain colour.");
    return nullptr;
}

}  // namespace

void BuildMainGridScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();

    // The managers come before the screens because later parts look them up through their
    // Instance; the reward button, for one, subscribes to the ads manager when it wakes.
    GameObject::Create("SaveManager", canvas)->AddComponent<Corvane::SaveManager>();
    auto* sound = GameObject::Create("SoundManager", canvas)->AddComponent<Corvane::SoundManager>();
    sound->soundInfos = Corvane::SoundManager::DefaultSounds();
    sound->musicId = "music";
    GameObject::Create("MobileAdsManager", canvas)->AddComponent<Corvane::MobileAdsManager>();

    GameController* controller = CreateGameController(canvas);

    // The top inset of 170 equals the height of the top bar, so no screen reaches under it. Change
    // both together.
    GameObject* screensRoot = GameObject::CreateStretched("Screens", canvas, 0, 0, 0, 170);
    auto* screenManager = screensRoot->AddComponent<ScreenManager>();
    screenManager->homeScreenId = "main";
    // The id serves as the object's name and as the screen id. Calls such as Show("pack") and the
    // homeScreenId above depend on these exact strings.
    auto screen = [&](const std::string& id) {
        GameObject* go = GameObject::CreateStretched(id, screensRoot);
        go->AddComponent<Corvane::UIScreen>(id);
        return go;
    };
    GameObject* mainScreen = screen("main");
    GameObject* packScreen = screen("pack");
    GameObject* levelScreen = screen("level");
    GameObject* gameScreen = screen("game");
    BuildMainScreen(mainScreen);
    GameObject* packList = BuildPackScreen(packScreen);
    GameObject* levelList = BuildLevelScreen(levelScreen);
    BuildGameScreen(gameScreen);
    // Must follow BuildGameScreen, which creates the objects that are collected here.
    GameScreenRefs game = GetGameScreenRefs(gameScreen);

    TopBarParts bar = BuildTopBar(canvas);

    GameObject* background = GameObject::CreateStretched("Background", canvas);
    // The background is created late, so it is moved to the place of the screens root. That puts
    // it just before the screens among the siblings and thus behind them.
    background->SetSiblingIndex(screensRoot->GetSiblingIndex());
    auto* backgroundImage = background->AddComponent<Image>();
    backgroundImage->raycastTarget = false;
    // Can be null, in which case the image is left without a picture. The controller must already
    // exist here, as its first pack is the fallback.
    backgroundImage->sprite = MainBackground(controller);

    // Comes after the screens and the top bar among the siblings, so that an open popup covers
    // them.
    GameObject* popups = GameObject::CreateStretched("Popups", canvas);
    popups->AddComponent<PopupManager>();
    BuildCorePopups(popups);
    Corvane::BuildSettingsPopup(popups);
    Corvane::BuildRewardAdGrantedPopup(popups);
    Corvane::BuildNoAdPopup(popups);

    auto* ui = GameObject::Create("UIController", canvas)->AddComponent<UIController>();
    // These lookups use the object names given in BuildMainScreen and dereference the result at
    // once, so a renamed object fails here, while the scene is being built.
    ui->gamePointsText = mainScreen->Find("GamePoints/Text")->GetComponent<Text>();
    ui->playButton = mainScreen->Find("PlayButton");
    ui->playButtonText = mainScreen->Find("PlayButton/Text")->GetComponent<Text>();
    ui->backgroundImage = backgroundImage;
    // Keeps the hub's picture apart from the image that shows it, so it can be put back after
    // backgroundImage has been given another one.
    ui->mainBackgroundSprite = backgroundImage->sprite;
    // A Prefab pairs a name with a builder function, so each new list item is set up by running
    // that function on its object.
    ui->packItemUITemplate = Prefab{"PackItem", BuildPackItem};
    ui->categoryItemUI = Prefab{"CategoryItem", BuildCategoryItem};
    ui->packListContainer = packList;
    ui->levelItemUITemplate = Prefab{"LevelItem", BuildLevelItem};
    ui->levelListContainer = levelList;
    ui->coinsPerHintText = game.hintPrice;
    ui->coinsPerMultiHintText = game.multiHintPrice;
    ui->coinsPerTargetHintText = game.targetHintPrice;
    ui->hintSelectIconActiveColor = Palette::Yellow;
    ui->hintSelectIcon = game.targetHintIcon;
    ui->hintSelectOverlay = game.hintSelectOverlay;
    // The references above are assigned even when null. This only reports the gap and lets the
    // scene finish.
    if (!game.hintPrice || !game.multiHintPrice || !game.targetHintPrice || !game.targetHintIcon || !game.hintSelectOverlay)
        Log::Warning("[MainGridScene] The play screen lacks a hint price, the target-hint icon or its overlay; those stay unbound.");
    ui->topBarBackButton = bar.back;
    ui->topBarPackText = bar.pack;
    ui->topBarCategoryText = bar.category;
    ui->topBarLevelText = bar.level;
}

nlohmann::ordered_json MainGridState() {
    nlohmann::ordered_json j = GameState();
    // A game state that is not an object, null for instance, is replaced by an empty one, because
    // adding string keys to an array or a plain value would throw.
    if (!j.is_object()) j = nlohmann::ordered_json::object();
    ScreenManager* sm = ScreenManager::Instance();
    // With no manager in the scene the value is an empty string, so both keys are present in the
    // result either way.
    j["screen"] = sm ? sm->CurrentScreenId() : "";
    PopupManager* pm = PopupManager::Instance();
    j["popup"] = pm ? pm->TopmostId() : "";
    return j;
}

}  // namespace WordConnect
