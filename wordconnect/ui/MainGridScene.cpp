#include "wordconnect/ui/MainGridScene.h"

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/UI.h"
#include "shell/MobileAdsManager.h"
#include "shell/SaveManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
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

namespace {

// ---------------- palette ----------------
const Engine::Color kInk = Engine::Color::Hex(0x3A2E5C);
const Engine::Color kSoftInk = Engine::Color::Hex(0x7A6F99);
const Engine::Color kOrange = Engine::Color::Hex(0xFF8A3D);
const Engine::Color kPink = Engine::Color::Hex(0xFF4F81);
const Engine::Color kPurple = Engine::Color::Hex(0x7B5CFF);
const Engine::Color kTeal = Engine::Color::Hex(0x2EC4B6);
const Engine::Color kYellow = Engine::Color::Hex(0xFFC93C);
const Engine::Color kBlue = Engine::Color::Hex(0x3C8DFF);
const Engine::Color kGreen = Engine::Color::Hex(0x3DCB6C);

Engine::Color Darker(Engine::Color c, float t = 0.18f) { return Engine::Color::Lerp(c, Engine::Color(0, 0, 0, c.a), t); }

// ---------------- building blocks ----------------

GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return GameObject::CreateAt(name, parent, anchor, size, pos);
}

GameObject* Stretch(const std::string& name, GameObject* parent, float l = 0, float b = 0, float r = 0, float t = 0) {
    return GameObject::CreateStretched(name, parent, l, b, r, t);
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Engine::Color color,
            FontFace font = FontFace::Body, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = Stretch(name, parent);
    auto* t = go->AddComponent<Text>(text, size, color, align);
    t->font = font;
    return t;
}

Image* Panel(GameObject* go, Engine::Color top, Engine::Color bottom, float radius, Vec2 shadow = {0, 0}) {
    auto* img = go->AddComponent<Image>(top, radius);
    if (!(top == bottom)) {
        img->gradient = true;
        img->gradientBottom = bottom;
    }
    img->shadowOffset = shadow;
    return img;
}

Image* Icon(GameObject* parent, const std::string& name, const std::string& emoji, Vec2 pos, float size,
            Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* go = Node(name, parent, anchor, pos, {size, size});
    auto* img = go->AddComponent<Image>();
    img->sprite = Assets::Emoji(emoji);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

void ClickSound() {
    if (auto* s = Corvane::SoundManager::Instance()) s->Play("button-click");
}

Button* MakeButton(GameObject* go, std::function<void()> onClick) {
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener(ClickSound);
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

// A coloured pill with a white label.
GameObject* Pill(GameObject* parent, const std::string& name, const std::string& text, Engine::Color c, Vec2 anchor, Vec2 pos,
                 Vec2 size, float fontSize, std::function<void()> onClick) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    Panel(go, c, Darker(c), size.y / 2, {0, -10});
    MakeButton(go, std::move(onClick));
    Label(go, "Text", text, fontSize, Engine::Color::White(), FontFace::Display);
    return go;
}

// A small round white button with an emoji.
GameObject* RoundButton(GameObject* parent, const std::string& name, const std::string& emoji, Vec2 anchor, Vec2 pos,
                        float size, std::function<void()> onClick) {
    GameObject* go = Node(name, parent, anchor, pos, {size, size});
    Panel(go, Engine::Color::White(), Engine::Color::Hex(0xF1ECFF), size / 2, {0, -7});
    MakeButton(go, std::move(onClick));
    Icon(go, "Icon", emoji, {0, 0}, size * 0.56f);
    return go;
}

UIController* UI() { return UIController::Instance(); }
ScreenManager* Screens() { return ScreenManager::Instance(); }

// ---------------- list item templates ----------------

void BuildCategoryItem(GameObject& go) {
    go.rect.sizeDelta = {900, 132};
    auto* bg = Panel(&go, Engine::Color::White(), Engine::Color::Hex(0xF7F5FF), 36, {0, -5});
    bg->shadowColor = Engine::Color(0.2f, 0.1f, 0.4f, 0.14f);
    MakeButton(&go, nullptr);
    auto* item = go.AddComponent<CategoryItemUI>();

    GameObject* stripe = Node("Stripe", &go, {0, 0.5f}, {22, 0}, {14, 84});
    auto* stripeImg = stripe->AddComponent<Image>(Engine::Color::White(), 7);
    stripeImg->raycastTarget = false;

    GameObject* name = Node("Name", &go, {0, 0.5f}, {330, 22}, {560, 64});
    item->categoryNameText = name->AddComponent<Text>("", 50, kInk, TextAnchor::MiddleLeft);
    name->GetComponent<Text>()->font = FontFace::Display;
    GameObject* levels = Node("Levels", &go, {0, 0.5f}, {330, -30}, {560, 44});
    item->numberOfLevelsText = levels->AddComponent<Text>("", 34, kSoftInk, TextAnchor::MiddleLeft);

    GameObject* state = Node("State", &go, {1, 0.5f}, {-80, 0}, {96, 96});
    GameObject* play = Stretch("PlayIcon", state);
    auto* playBg = play->AddComponent<Image>(Engine::Color::White(), 48);
    playBg->raycastTarget = false;
    Label(play, "Text", "MAIN", 26, Engine::Color::White(), FontFace::Display);
    GameObject* lock = Stretch("LockedIcon", state);
    auto* lockBg = lock->AddComponent<Image>(Engine::Color::Hex(0xE6E3EF), 48);
    lockBg->raycastTarget = false;
    Icon(lock, "Icon", "🔒", {0, 0}, 56);
    GameObject* done = Stretch("CompletedIcon", state);
    auto* doneBg = done->AddComponent<Image>(Engine::Color::Hex(0xE3F8EA), 48);
    doneBg->raycastTarget = false;
    Icon(done, "Icon", "✅", {0, 0}, 64);
    item->playIcon = play;
    item->lockedIcon = lock;
    item->completedIcon = done;
    item->coloredGraphics = {stripeImg, playBg};
}

void BuildPackItem(GameObject& go) {
    go.rect.sizeDelta = {960, 200};
    auto* card = Panel(&go, Engine::Color(1, 1, 1, 0.55f), Engine::Color(1, 1, 1, 0.4f), 48, {0, -8});
    card->shadowColor = Engine::Color(0.2f, 0.1f, 0.3f, 0.16f);
    card->raycastTarget = false;
    auto* layout = go.AddComponent<VerticalLayoutGroup>();
    layout->padding = {0, 0, 0, 30};
    layout->spacing = 18;
    layout->childAlignment = TextAnchor::UpperCenter;
    go.AddComponent<ContentSizeFitter>();
    auto* item = go.AddComponent<PackItemUI>();

    GameObject* header = GameObject::Create("Header", &go);
    header->rect.sizeDelta = {960, 130};
    auto* headerImg = Panel(header, Engine::Color::White(), Engine::Color::White(), 48);
    headerImg->raycastTarget = false;
    GameObject* name = Stretch("Name", header, 60, 0, 60, 0);
    item->displayNameText = name->AddComponent<Text>("", 62, Engine::Color::White(), TextAnchor::MiddleLeft);
    name->GetComponent<Text>()->font = FontFace::Display;
    Icon(header, "Icon", "📦", {-70, 0}, 70, {1, 0.5f});

    GameObject* list = GameObject::Create("Categories", &go);
    list->rect.sizeDelta = {900, 0};
    auto* listLayout = list->AddComponent<VerticalLayoutGroup>();
    listLayout->spacing = 16;
    list->AddComponent<ContentSizeFitter>();
    item->categoryListContainer = list;
    item->coloredGraphics = {headerImg};
}

void BuildLevelItem(GameObject& go) {
    go.rect.sizeDelta = {220, 260};
    auto* card = Panel(&go, Engine::Color::White(), Engine::Color::Hex(0xF4F1FF), 44, {0, -8});
    card->shadowColor = Engine::Color(0.2f, 0.1f, 0.4f, 0.18f);
    MakeButton(&go, nullptr);
    auto* item = go.AddComponent<LevelItemUI>();
    auto* pulse = go.AddComponent<PulseAnimation>();
    pulse->id = "current";
    item->currentLevelAnimationId = "current";

    GameObject* title = Node("Title", &go, {0.5f, 1}, {0, -42}, {200, 56});
    auto* titleText = title->AddComponent<Text>("", 34, Engine::Color::White(), TextAnchor::MiddleCenter);
    titleText->font = FontFace::Display;
    GameObject* band = Node("Band", &go, {0.5f, 1}, {0, -42}, {220, 64});
    band->SetSiblingIndex(0);
    auto* bandImg = band->AddComponent<Image>(Engine::Color::White(), 30);
    bandImg->raycastTarget = false;
    item->displayNameText = titleText;

    GameObject* preview = Node("Preview", &go, {0.5f, 0.5f}, {0, -28}, {160, 160});
    // The ring lives under the preview so a locked tile hides both.
    GameObject* ring = Stretch("Ring", preview);
    auto* ringImg = ring->AddComponent<Image>(Engine::Color::White(), 80);
    ringImg->outlineWidth = 6;
    ringImg->raycastTarget = false;
    auto* previewText = preview->AddComponent<LevelPreviewText>();
    previewText->fontSize = 34;
    previewText->color = kInk;
    previewText->font = FontFace::Display;
    previewText->shrinkToFit = false;
    previewText->radius = 52;
    item->levelPreview = previewText;
    item->letterPreviewSettings = {{3, 40, 42, -28}, {4, 46, 38, -28}, {5, 52, 34, -28}, {6, 56, 30, -28}};

    GameObject* lock = Node("Locked", &go, {0.5f, 0.5f}, {0, -28}, {150, 150});
    auto* lockBg = lock->AddComponent<Image>(Engine::Color::Hex(0xE6E3EF), 75);
    lockBg->raycastTarget = false;
    Icon(lock, "Icon", "🔒", {0, 0}, 80);
    item->lockedIndicator = lock;

    GameObject* tick = Node("Completed", &go, {1, 0}, {-32, 32}, {64, 64});
    auto* tickBg = tick->AddComponent<Image>(Engine::Color::White(), 32);
    tickBg->raycastTarget = false;
    tickBg->shadowOffset = {0, -4};
    Icon(tick, "Icon", "✅", {0, 0}, 48);
    item->completedIndicator = tick;

    item->coloredGraphics = {bandImg, ringImg};
}

// ---------------- screens ----------------

GameObject* ScrollList(GameObject* screen, float top) {
    GameObject* view = Stretch("Scroll", screen, 0, 0, 0, top);
    auto* clear = view->AddComponent<Image>(Engine::Color(1, 1, 1, 0));
    clear->raycastTarget = true;  // drags anywhere in the view scroll it
    return ScrollRect::MakeScrollView(view)->content;
}

void BuildLogo(GameObject* parent) {
    GameObject* logo = Node("Logo", parent, {0.5f, 1}, {0, -235}, {900, 420});
    struct Tile {
        const char* letter;
        Engine::Color color;
    };
    const std::vector<Tile> top = {{"K", kOrange}, {"A", kPink}, {"T", kPurple}, {"A", kBlue}};
    const std::vector<Tile> bottom = {{"R", kTeal}, {"I", kYellow}, {"A", kGreen}};
    auto row = [&](const std::vector<Tile>& tiles, float y, float size, float tiltSeed) {
        float step = size + 22;
        float x0 = -step * static_cast<float>(tiles.size() - 1) / 2;
        for (size_t i = 0; i < tiles.size(); ++i) {
            GameObject* t = Node(std::string("Tile") + tiles[i].letter + std::to_string(i), logo, {0.5f, 0.5f},
                                 {x0 + step * static_cast<float>(i), y}, {size, size});
            t->rect.localRotation = (i % 2 == 0 ? 1.f : -1.f) * tiltSeed;
            Panel(t, tiles[i].color, Darker(tiles[i].color, 0.15f), size * 0.24f, {0, -12})->raycastTarget = false;
            GameObject* shine = Node("Shine", t, {0.5f, 1}, {0, -size * 0.16f}, {size * 0.7f, size * 0.14f});
            shine->AddComponent<Image>(Engine::Color(1, 1, 1, 0.35f), size * 0.07f)->raycastTarget = false;
            Label(t, "Letter", tiles[i].letter, size * 0.62f, Engine::Color::White(), FontFace::Display);
        }
    };
    row(top, 95, 170, 5);
    row(bottom, -110, 150, 4);
}

GameObject* HubCard(GameObject* parent, const std::string& name, const std::string& title, const std::string& emoji,
                    Engine::Color c, float x, std::function<void()> onClick) {
    GameObject* card = Node(name, parent, {0.5f, 0.5f}, {x, 0}, {300, 330});
    auto* img = Panel(card, c, Darker(c, 0.2f), 56, {0, -12});
    img->shadowColor = Engine::Color(0.15f, 0.05f, 0.3f, 0.28f);
    MakeButton(card, std::move(onClick));
    GameObject* disc = Node("Disc", card, {0.5f, 1}, {0, -120}, {170, 170});
    disc->AddComponent<Image>(Engine::Color(1, 1, 1, 0.28f), 85)->raycastTarget = false;
    Icon(disc, "Icon", emoji, {0, 0}, 110);
    GameObject* label = Node("Title", card, {0.5f, 0}, {0, 70}, {280, 80});
    label->AddComponent<Text>(title, 46, Engine::Color::White())->font = FontFace::Display;
    return card;
}

void BuildMainScreen(GameObject* screen) {
    BuildLogo(screen);

    GameObject* points = Node("GamePoints", screen, {0.5f, 1}, {0, -515}, {360, 96});
    Panel(points, Engine::Color(1, 1, 1, 0.92f), Engine::Color(1, 1, 1, 0.82f), 48, {0, -6})->raycastTarget = false;
    Icon(points, "Icon", "⭐", {60, 0}, 62, {0, 0.5f});
    GameObject* pointsText = Node("Text", points, {0.5f, 0.5f}, {30, 0}, {240, 80});
    auto* pt = pointsText->AddComponent<Text>("0", 52, kInk);
    pt->font = FontFace::Display;

    GameObject* play = Pill(screen, "PlayButton", "ANAGRAM TAHAP 1", kGreen, {0.5f, 1}, {0, -700}, {860, 190}, 64,
                            [] {
                                if (auto* ui = UI()) ui->OnMainScreenPlayClicked();
                            });
    play->GetComponent<Image>()->gradientBottom = Engine::Color::Hex(0x1FA855);
    GameObject* playText = play->Find("Text");
    playText->rect.Stretch(150, 0, 60, 0);
    Icon(play, "Icon", "▶️", {95, 0}, 92, {0, 0.5f});

    Pill(screen, "PacksButton", "PILIH TAHAP", kPurple, {0.5f, 1}, {-150, -875}, {500, 120}, 46,
         [] {
             if (auto* s = Screens()) s->Show("pack");
         });

    GameObject* free = Pill(screen, "FreeCoinsButton", "+50", kYellow, {0.5f, 1}, {260, -875}, {280, 120}, 46, nullptr);
    free->GetComponent<Image>()->gradientBottom = Engine::Color::Hex(0xFF9F1C);
    free->Find("Text")->rect.Stretch(90, 0, 20, 0);
    Icon(free, "Icon", "🎁", {62, 0}, 70, {0, 0.5f});
    free->AddComponent<RewardAdButton>()->coinsToReward = 50;

    GameObject* hub = Node("Hub", screen, {0.5f, 0}, {0, 510}, {1000, 330});
    GameObject* hubTitle = Node("HubTitle", screen, {0.5f, 0}, {0, 725}, {900, 70});
    hubTitle->AddComponent<Text>("PERMAINAN LAIN", 40, Engine::Color::White())->font = FontFace::Display;
    HubCard(hub, "CariButton", "CARI KATA", "🔍", kBlue, -330, [] {
        if (auto* ui = UI()) ui->OnCariClicked();
    });
    HubCard(hub, "BinaButton", "BINA KATA", "🧱", kPurple, 0, [] {
        if (auto* ui = UI()) ui->OnBinaClicked();
    });
    HubCard(hub, "TekaButton", "TEKA KATA", "🔀", kPink, 330, [] {
        if (auto* ui = UI()) ui->OnTekaClicked();
    });

    GameObject* row = Node("Buttons", screen, {0.5f, 0}, {0, 180}, {900, 140});
    RoundButton(row, "SettingsButton", "⚙️", {0.5f, 0.5f}, {-330, 0}, 130, [] {
        if (auto* pm = PopupManager::Instance()) pm->Show("settings");
    });
    RoundButton(row, "RateButton", "⭐", {0.5f, 0.5f}, {-110, 0}, 130, [] {
        if (auto* ui = UI()) ui->OnRateClicked();
    });
    RoundButton(row, "MoreAppsButton", "📱", {0.5f, 0.5f}, {110, 0}, 130, [] {
        if (auto* ui = UI()) ui->OnMoreAppsClicked();
    });
    RoundButton(row, "ExitButton", "🚪", {0.5f, 0.5f}, {330, 0}, 130, [] {
        if (auto* ui = UI()) ui->OnExitClicked();
    });
}

GameObject* ScreenTitle(GameObject* screen, const std::string& text) {
    GameObject* t = Node("Title", screen, {0.5f, 1}, {0, -70}, {900, 110});
    auto* txt = t->AddComponent<Text>(text, 72, Engine::Color::White());
    txt->font = FontFace::Display;
    return t;
}

GameObject* BuildPackScreen(GameObject* screen) {
    ScreenTitle(screen, "PILIH PAKET");
    GameObject* content = ScrollList(screen, 150);
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    layout->padding = {60, 60, 20, 80};
    layout->spacing = 40;
    layout->childAlignment = TextAnchor::UpperCenter;
    content->AddComponent<ContentSizeFitter>();
    return content;
}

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
    bar->rect.anchorMin = {0, 1};
    bar->rect.anchorMax = {1, 1};
    bar->rect.pivot = {0.5f, 1};
    bar->rect.sizeDelta = {0, 170};
    bar->rect.anchoredPosition = {0, 0};
    Panel(bar, Engine::Color(1, 1, 1, 0.22f), Engine::Color(1, 1, 1, 0.08f), 0)->raycastTarget = false;

    GameObject* back = RoundButton(bar, "BackButton", "⬅️", {0, 0.5f}, {95, -5}, 120, [] {
        if (auto* s = Screens()) s->Back();
    });
    back->AddComponent<CanvasGroup>()->alpha = 0;

    auto barText = [&](const std::string& name, Vec2 pos, Vec2 size, float font, FontFace face) {
        GameObject* go = Node(name, bar, {0.5f, 0.5f}, pos, size);
        auto* t = go->AddComponent<Text>("", font, Engine::Color::White());
        t->font = face;
        go->AddComponent<CanvasGroup>()->alpha = 0;
        return t;
    };
    TopBarParts parts{back, nullptr, nullptr, nullptr};
    parts.pack = barText("PackName", {-40, 32}, {520, 56}, 38, FontFace::Body);
    parts.category = barText("CategoryName", {-40, -28}, {520, 70}, 56, FontFace::Display);
    parts.level = barText("LevelText", {-40, -5}, {520, 100}, 70, FontFace::Display);

    BuildCoinDisplay(bar);
    if (GameObject* coins = bar->Find("CoinDisplay")) {
        coins->rect.SetAnchor({1, 0.5f});
        coins->rect.anchoredPosition = {-175, -5};
    }
    GameObject* store = RoundButton(bar, "StoreButton", "➕", {1, 0.5f}, {-355, -5}, 92, nullptr);
    store->GetComponent<Image>()->color = kGreen;
    store->GetComponent<Image>()->gradientBottom = Darker(kGreen);
    store->AddComponent<RewardAdButtonStore>()->coinsToReward = 50;
    return parts;
}

// ---------------- popups ----------------

struct Card {
    GameObject* shade;
    GameObject* card;
};

Card PopupCard(GameObject* popups, const std::string& name, Vec2 size, const std::string& title, Engine::Color accent) {
    GameObject* shade = Stretch(name, popups);
    shade->AddComponent<Image>(Engine::Color(0.09f, 0.05f, 0.2f, 0.6f))->raycastTarget = true;
    GameObject* card = Node("Card", shade, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = Panel(card, Engine::Color::White(), Engine::Color::Hex(0xF6F3FF), 64, {0, -18});
    img->shadowColor = Engine::Color(0.05f, 0.0f, 0.15f, 0.35f);
    GameObject* ribbon = Node("Ribbon", card, {0.5f, 1}, {0, 0}, {size.x * 0.78f, 130});
    Panel(ribbon, accent, Darker(accent), 65, {0, -8})->raycastTarget = false;
    Label(ribbon, "Text", title, 60, Engine::Color::White(), FontFace::Display);
    return {shade, card};
}

void BuildSettingsPopup(GameObject* popups) {
    Card c = PopupCard(popups, "SettingsPopup", {860, 880}, "PENGATURAN", kPurple);
    auto* popup = c.shade->AddComponent<SettingsPopup>();
    popup->content = c.card;
    auto row = [&](const std::string& name, const std::string& emoji, const std::string& text, float y) {
        GameObject* r = Node(name, c.card, {0.5f, 1}, {0, y}, {740, 140});
        Panel(r, Engine::Color::Hex(0xF1ECFF), Engine::Color::Hex(0xEAE3FF), 40)->raycastTarget = false;
        Icon(r, "Icon", emoji, {70, 0}, 72, {0, 0.5f});
        GameObject* label = Node("Label", r, {0, 0.5f}, {330, 0}, {380, 80});
        label->AddComponent<Text>(text, 48, kInk, TextAnchor::MiddleLeft)->font = FontFace::Display;
        GameObject* sw = Node("Switch", r, {1, 0.5f}, {-110, 0}, {160, 84});
        return sw->AddComponent<Toggle>();
    };
    popup->musicToggle = row("Music", "🎵", "Musik", -230);
    popup->soundToggle = row("Sound", "🔊", "Suara", -400);
    GameObject* privacy = Node("PrivacyButton", c.card, {0.5f, 1}, {0, -545}, {600, 80});
    MakeButton(privacy, [popup] { popup->OnPrivacyPolicyClicked(); });
    auto* link = Label(privacy, "Text", "Kebijakan Privasi", 40, kBlue);
    link->raycastTarget = false;
    Pill(c.card, "CloseButton", "TUTUP", kPink, {0.5f, 0}, {0, 110}, {440, 130}, 52, [popup] { popup->Hide(false); });
}

void BuildRewardPopup(GameObject* popups) {
    Card c = PopupCard(popups, "RewardAdGrantedPopup", {820, 760}, "HADIAH!", kOrange);
    auto* popup = c.shade->AddComponent<RewardAdGrantedPopup>();
    popup->content = c.card;
    GameObject* glow = Node("Glow", c.card, {0.5f, 0.5f}, {0, 60}, {520, 230});
    glow->AddComponent<Image>(Engine::Color::Hex(0xFFF1C2), 115)->raycastTarget = false;
    GameObject* marker = Node("CoinMarker", c.card, {0.5f, 0.5f}, {-90, 60}, {150, 150});
    BuildCoinIcon(*marker);
    GameObject* amount = Node("CoinsText", c.card, {0.5f, 0.5f}, {90, 60}, {260, 120});
    auto* amountText = amount->AddComponent<Text>("x 0", 78, kInk, TextAnchor::MiddleLeft);
    amountText->font = FontFace::Display;
    GameObject* note = Node("Note", c.card, {0.5f, 0.5f}, {0, -130}, {700, 70});
    note->AddComponent<Text>("Terima kasih sudah menonton!", 40, kSoftInk);
    popup->coinsRewardedText = amountText;
    popup->coinMarker = marker;
    Pill(c.card, "ClaimButton", "AMBIL", kGreen, {0.5f, 0}, {0, 110}, {460, 140}, 56,
         [popup] { popup->OnClaimButtonClicked(); });
}

void BuildNoAdPopup(GameObject* popups) {
    Card c = PopupCard(popups, "NoAdPopup", {820, 700}, "BELUM ADA IKLAN", kBlue);
    auto* popup = c.shade->AddComponent<Corvane::Popup>("no_ad");
    popup->content = c.card;
    Icon(c.card, "Icon", "📺", {0, 105}, 170);
    GameObject* body = Node("Message", c.card, {0.5f, 0.5f}, {0, -65}, {700, 130});
    body->AddComponent<Text>("Iklan belum siap diputar.\nCoba lagi sebentar lagi, ya!", 42, kInk);
    Pill(c.card, "OkButton", "OKE", kBlue, {0.5f, 0}, {0, 110}, {420, 130}, 56, [popup] { popup->Hide(false); });
}

SpritePtr MainBackground(const GameController* gc) {
    // The hub's own picture when the content ships one, else the first pack's.
    if (FileExists(Application::assetsPath() + "/wordconnect/backgrounds/main.png"))
        return Assets::LoadSprite("wordconnect/backgrounds/main.png");
    if (gc && !gc->packInfos.empty() && !gc->packInfos[0].background.empty())
        return Assets::LoadSprite("wordconnect/" + gc->packInfos[0].background);
    Log::Warning("[MainGridScene] No main background picture; the hub shows a plain colour.");
    return nullptr;
}

}  // namespace

void BuildMainGridScene() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();

    GameObject::Create("SaveManager", canvas)->AddComponent<Corvane::SaveManager>();
    auto* sound = GameObject::Create("SoundManager", canvas)->AddComponent<Corvane::SoundManager>();
    sound->soundInfos = Corvane::SoundManager::DefaultSounds();
    sound->musicId = "music";
    GameObject::Create("MobileAdsManager", canvas)->AddComponent<Corvane::MobileAdsManager>();

    GameController* controller = CreateGameController(canvas);

    GameObject* screensRoot = Stretch("Screens", canvas, 0, 0, 0, 170);
    auto* screenManager = screensRoot->AddComponent<ScreenManager>();
    screenManager->homeScreenId = "main";
    auto screen = [&](const std::string& id) {
        GameObject* go = Stretch(id, screensRoot);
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
    GameScreenRefs game = GetGameScreenRefs(gameScreen);

    TopBarParts bar = BuildTopBar(canvas);

    GameObject* background = Stretch("Background", canvas);
    background->SetSiblingIndex(screensRoot->GetSiblingIndex());
    auto* backgroundImage = background->AddComponent<Image>();
    backgroundImage->raycastTarget = false;
    backgroundImage->sprite = MainBackground(controller);

    GameObject* popups = Stretch("Popups", canvas);
    popups->AddComponent<PopupManager>();
    BuildCorePopups(popups);
    BuildSettingsPopup(popups);
    BuildRewardPopup(popups);
    BuildNoAdPopup(popups);

    auto* ui = GameObject::Create("UIController", canvas)->AddComponent<UIController>();
    ui->gamePointsText = mainScreen->Find("GamePoints/Text")->GetComponent<Text>();
    ui->playButton = mainScreen->Find("PlayButton");
    ui->playButtonText = mainScreen->Find("PlayButton/Text")->GetComponent<Text>();
    ui->backgroundImage = backgroundImage;
    ui->mainBackgroundSprite = backgroundImage->sprite;
    ui->packItemUITemplate = Prefab{"PackItem", BuildPackItem};
    ui->categoryItemUI = Prefab{"CategoryItem", BuildCategoryItem};
    ui->packListContainer = packList;
    ui->levelItemUITemplate = Prefab{"LevelItem", BuildLevelItem};
    ui->levelListContainer = levelList;
    ui->coinsPerHintText = game.hintPrice;
    ui->coinsPerMultiHintText = game.multiHintPrice;
    ui->coinsPerTargetHintText = game.targetHintPrice;
    ui->hintSelectIconActiveColor = kYellow;
    ui->hintSelectIcon = game.targetHintIcon;
    ui->hintSelectOverlay = game.hintSelectOverlay;
    if (!game.hintPrice || !game.multiHintPrice || !game.targetHintPrice || !game.targetHintIcon || !game.hintSelectOverlay)
        Log::Warning("[MainGridScene] The play screen lacks a hint price, the target-hint icon or its overlay; those stay unbound.");
    ui->topBarBackButton = bar.back;
    ui->topBarPackText = bar.pack;
    ui->topBarCategoryText = bar.category;
    ui->topBarLevelText = bar.level;
}

nlohmann::ordered_json MainGridState() {
    nlohmann::ordered_json j = GameState();
    if (!j.is_object()) j = nlohmann::ordered_json::object();
    ScreenManager* sm = ScreenManager::Instance();
    j["screen"] = sm ? sm->CurrentScreenId() : "";
    PopupManager* pm = PopupManager::Instance();
    j["popup"] = pm ? pm->TopmostId() : "";
    return j;
}

}  // namespace WordConnect
