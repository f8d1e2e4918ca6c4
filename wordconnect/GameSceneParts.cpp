#include "wordconnect/GameSceneParts.h"

#include "platform/Application.h"
#include "platform/Tween.h"
#include "shell/ScreenManager.h"
#include "wordconnect/LetterWheel.h"
#include "wordconnect/LevelCompletePopup.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using namespace Engine;

namespace {
template <typename T>
T* FindAny() {
    for (Component* c : World::AllComponents())
        if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) return t;
    return nullptr;
}

GameObject* Make(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos = {0, 0}) {
    return GameObject::CreateAt(name, parent, anchor, size, pos);
}

GameObject* Stretched(const std::string& name, GameObject* parent, float l = 0, float b = 0, float r = 0, float t = 0) {
    return GameObject::CreateStretched(name, parent, l, b, r, t);
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, float size, Engine::Color c = Engine::Color::White()) {
    GameObject* go = Stretched(name, parent);
    return go->AddComponent<Text>(text, size, c);
}

// A round button with an emoji icon and a price badge.
Button* RoundButton(const std::string& name, GameObject* parent, Vec2 anchor, const std::string& emoji, Engine::Color top,
                    Engine::Color bottom, const std::string& price) {
    GameObject* go = Make(name, parent, anchor, {150, 150});
    auto* img = go->AddComponent<Image>(top, 1000);
    img->gradient = true;
    img->gradientBottom = bottom;
    img->shadowOffset = {0, -7};
    img->shadowColor = {0, 0, 0, 0.22f};
    GameObject* icon = Make("Icon", go, {0.5f, 0.55f}, {84, 84});
    auto* iconImg = icon->AddComponent<Image>();
    iconImg->sprite = Assets::Emoji(emoji);
    iconImg->preserveAspect = true;
    iconImg->raycastTarget = false;
    if (!price.empty() || name != "ShuffleButton") {
        GameObject* badge = Make("PriceBadge", go, {0.5f, 0.f}, {112, 46}, {0, 4});
        auto* b = badge->AddComponent<Image>(Engine::Color::Hex(0xFFFFFF), 23);
        b->raycastTarget = false;
        b->shadowOffset = {0, -3};
        GameObject* coin = Make("Coin", badge, {0.f, 0.5f}, {34, 34}, {24, 0});
        BuildCoinIcon(*coin);
        GameObject* p = Make("Price", go, {0.5f, 0.f}, {80, 44}, {14, 4});
        auto* t = p->AddComponent<Text>(price, 32, Engine::Color::Hex(0x5A3E00));
        t->font = FontFace::Display;
    }
    return go->AddComponent<Button>();
}

void Wire(Button* b, std::function<void()> f) { b->onClick.AddListener(std::move(f)); }

Corvane::Popup* PopupShell(Corvane::Popup* popup, Vec2 cardSize) {
    GameObject* go = popup->gameObject();
    go->rect.Stretch();
    auto* shade = go->AddComponent<Image>(Engine::Color{0.05f, 0.05f, 0.15f, 0.6f});
    shade->raycastTarget = true;
    GameObject* card = Make("Card", go, {0.5f, 0.5f}, cardSize);
    auto* cardImg = card->AddComponent<Image>(Engine::Color::White(), 60);
    cardImg->shadowOffset = {0, -14};
    cardImg->shadowColor = {0, 0, 0, 0.3f};
    popup->content = card;
    return popup;
}

Button* PillButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, const std::string& label,
                   Engine::Color top, Engine::Color bottom, Text** labelOut = nullptr) {
    GameObject* go = Make(name, parent, anchor, size);
    auto* img = go->AddComponent<Image>(top, size.y / 2);
    img->gradient = true;
    img->gradientBottom = bottom;
    img->shadowOffset = {0, -6};
    img->shadowColor = {0, 0, 0, 0.25f};
    Text* t = Label("Text", go, label, 52);
    if (labelOut) *labelOut = t;
    return go->AddComponent<Button>();
}
}  // namespace

GameController* CreateGameController(GameObject* sceneRoot) {
    World::BeginBuild();  // settings first, then the start-up sequence
    GameObject* go = GameObject::Create("GameController", sceneRoot);
    auto* gc = go->AddComponent<GameController>();
    std::string dir = Application::assetsPath() + "/wordconnect";
    auto logger = [](int level, const std::string& m) {
        if (level >= LogError) Log::Error(m);
        else if (level == LogWarning) Log::Warning(m);
        else Log::Info(m);
    };
    CatalogueManifest manifest = ReadCatalogueManifest(dir, logger);
    gc->packInfos = std::move(manifest.packs);
    if (!manifest.wordFile.empty()) {
        if (auto text = ReadTextFile(dir + "/" + manifest.wordFile)) gc->wordFile = std::move(*text);
        else Log::Error("[GameController] Cannot read the word file " + dir + "/" + manifest.wordFile);
    }
    World::EndBuild();
    return gc;
}

void BuildGameScreen(GameObject* screen) {
    // Board area under the top bar.
    GameObject* area = GameObject::Create("WordBoard", screen);
    area->rect.SetAnchors({0, 0.5f}, {1, 0.885f});
    area->rect.sizeDelta = {-80, -20};
    GameObject* grid = Stretched("WordBoardGrid", area);
    auto* gridBoard = grid->AddComponent<WordBoardGrid>();
    GameObject* list = Stretched("WordBoardList", area);
    auto* listBoard = list->AddComponent<WordBoardList>();

    // Target-hint banner over the board; it lets touches through to the cells.
    GameObject* overlay = Make("HintSelectOverlay", screen, {0.5f, 0.885f}, {760, 84}, {0, 10});
    auto* ovImg = overlay->AddComponent<Image>(Engine::Color{0.1f, 0.1f, 0.25f, 0.75f}, 42);
    ovImg->raycastTarget = false;
    Label("Text", overlay, "KETUK KOTAK UNTUK PETUNJUK", 40);
    overlay->SetActive(false);

    // Selected letters.
    GameObject* sel = Make("SelectedLetters", screen, {0.5f, 0.47f}, {1000, 120});
    auto* selected = sel->AddComponent<SelectedLetters>();
    GameObject* container = Stretched("Container", sel);
    container->AddComponent<CanvasGroup>();
    GameObject* bg = Make("Background", container, {0.5f, 0.5f}, {200, 104});
    auto* bgImg = bg->AddComponent<Image>(Engine::Color::White(), 52);
    bgImg->raycastTarget = false;
    bgImg->shadowOffset = {0, -5};
    bgImg->shadowColor = {0, 0, 0, 0.18f};
    Text* selText = Label("Text", container, "", 74);
    selText->wrap = false;
    selText->shrinkToFit = false;
    selected->container = container;
    selected->backgroundImage = bgImg;
    selected->selectedLettersText = selText;
    container->SetActive(false);

    // Letter wheel.
    GameObject* wheelGo = Make("LetterWheel", screen, {0.5f, 0.235f}, {400, 400});
    GameObject* wheelBg = Stretched("WheelBackground", wheelGo, -110, -110, -110, -110);
    auto* wheelBgImg = wheelBg->AddComponent<Image>(Engine::Color{1, 1, 1, 0.42f}, 10000);
    wheelBgImg->shadowOffset = {0, -8};
    wheelBgImg->shadowColor = {0, 0, 0, 0.12f};
    GameObject* lineGo = Stretched("Line", wheelGo);
    auto* line = lineGo->AddComponent<UILine>();
    line->thickness = 14;
    line->lineRoundness = 8;
    auto* wheel = wheelGo->AddComponent<LetterWheel>();
    wheel->uiLine = line;
    wheel->selectThreshold = 70;
    wheel->lineFollowsFinger = true;
    wheel->normalTextColor = Engine::Color::Hex(0x3B3B58);
    wheel->selectedTextColor = Engine::Color::White();
    wheel->scaleInfos = {{3, 1.15f, 330}, {4, 1.1f, 370}, {5, 1.0f, 400}, {6, 0.95f, 420}, {7, 0.88f, 430}, {8, 0.8f, 440}};

    // Extra words counter (left, low).
    GameObject* extra = Make("ExtraWords", screen, {0.1f, 0.14f}, {150, 150});
    auto* exImg = extra->AddComponent<Image>(Engine::Color::Hex(0xB388FF), 1000);
    exImg->gradient = true;
    exImg->gradientBottom = Engine::Color::Hex(0x7C4DFF);
    exImg->shadowOffset = {0, -7};
    exImg->shadowColor = {0, 0, 0, 0.22f};
    exImg->raycastTarget = false;
    GameObject* exIcon = Make("Icon", extra, {0.5f, 0.6f}, {70, 70});
    auto* exIconImg = exIcon->AddComponent<Image>();
    exIconImg->sprite = Assets::Emoji("📖");
    exIconImg->preserveAspect = true;
    exIconImg->raycastTarget = false;
    GameObject* count = Make("Count", extra, {0.5f, 0.2f}, {120, 50});
    auto* countText = count->AddComponent<Text>("0", 40, Engine::Color::White());
    auto* extraWords = extra->AddComponent<ExtraWords>();
    extraWords->extraWordsText = countText;

    // Buttons.
    Button* shuffle = RoundButton("ShuffleButton", screen, {0.1f, 0.33f}, "🔀", Engine::Color::Hex(0x6EC6FF),
                                  Engine::Color::Hex(0x2196F3), "");
    Ref<LetterWheel> wheelRef(wheel);
    Wire(shuffle, [wheelRef] {
        if (wheelRef) wheelRef->Scramble();
    });
    auto price = [](int defaults) { return std::to_string(defaults); };
    GameController defaults;  // the default prices for the labels until the menus set them
    Button* hint = RoundButton("HintButton", screen, {0.9f, 0.36f}, "💡", Engine::Color::Hex(0xFFD54F),
                               Engine::Color::Hex(0xFFA000), price(defaults.coinCostPerHint));
    Button* multi = RoundButton("MultiHintButton", screen, {0.9f, 0.25f}, "✨", Engine::Color::Hex(0xFF8A80),
                                Engine::Color::Hex(0xFF5252), price(defaults.coinCostPerMultiHint));
    Button* target = RoundButton("TargetHintButton", screen, {0.9f, 0.14f}, "🎯", Engine::Color::Hex(0x69F0AE),
                                 Engine::Color::Hex(0x00C853), price(defaults.coinCostPerTargetHint));
    Wire(hint, [] {
        if (GameController::Exists()) GameController::Instance()->ShowHint();
    });
    Wire(multi, [] {
        if (GameController::Exists()) GameController::Instance()->ShowMultiHint();
    });
    Wire(target, [] {
        if (GameController::Exists()) GameController::Instance()->TogglePlayerSelectingHint();
    });

    // A controller that is already running takes the new widgets now.
    if (GameController* gc = FindAny<GameController>()) {
        if (!gc->wordBoardGrid) gc->wordBoardGrid = gridBoard;
        if (!gc->wordBoardList) gc->wordBoardList = listBoard;
        if (!gc->letterWheel) gc->letterWheel = wheel;
        if (!gc->selectedLetters) gc->selectedLetters = selected;
        if (!gc->extraWords) gc->extraWords = extraWords;
        if (gc->IsStarted()) gc->ConnectWidgets();
    }
}

GameScreenRefs GetGameScreenRefs(GameObject* screen) {
    GameScreenRefs r;
    if (!screen) return r;
    auto text = [&](const char* path) -> Text* {
        GameObject* go = screen->Find(path);
        return go ? go->GetComponent<Text>() : nullptr;
    };
    r.hintPrice = text("HintButton/Price");
    r.multiHintPrice = text("MultiHintButton/Price");
    r.targetHintPrice = text("TargetHintButton/Price");
    if (GameObject* icon = screen->Find("TargetHintButton/Icon")) r.targetHintIcon = icon->GetComponent<Image>();
    r.hintSelectOverlay = screen->Find("HintSelectOverlay");
    return r;
}

void BuildCoinDisplay(GameObject* parent) {
    GameObject* display = Make("CoinDisplay", parent, {0.5f, 0.5f}, {250, 84});
    auto* pill = display->AddComponent<Image>(Engine::Color{0, 0, 0, 0.28f}, 42);
    pill->raycastTarget = false;
    GameObject* icon = Make("CoinIcon", display, {0.f, 0.5f}, {76, 76}, {38, 0});
    BuildCoinIcon(*icon);
    GameObject* amount = Make("CoinsText", display, {0.5f, 0.5f}, {160, 70}, {30, 0});
    auto* text = amount->AddComponent<Text>("0", 48, Engine::Color::White());
    text->alignment = TextAnchor::MiddleCenter;

    // The layer for flying coins, above every other canvas.
    GameObject* layer = World::FindAnyByPath("CoinFlyLayer");
    if (!layer) {
        layer = GameObject::Create("CoinFlyLayer", nullptr);
        layer->AddComponent<Canvas>(900);
        layer->rect.Stretch();
    }
    auto* coins = display->AddComponent<CoinController>();
    coins->coinsText = text;
    coins->animateTo = icon;
    coins->animationContainer = layer;
    coins->animationDuration = 0.6f;
    coins->delayBetweenCoins = 0.08f;
    if (GameController* gc = FindAny<GameController>(); gc && gc->IsStarted()) coins->SetCoinsText(gc->Coins);
}

void BuildCorePopups(GameObject* popupRoot) {
    // Level complete.
    GameObject* lcGo = Stretched("LevelCompletePopup", popupRoot);
    auto* lc = lcGo->AddComponent<LevelCompletePopup>();
    PopupShell(lc, {900, 1280});
    GameObject* card = lc->content;
    GameObject* bgGo = GameObject::Create("Background", card);
    bgGo->rect.SetAnchors({0, 0.62f}, {1, 1});
    bgGo->rect.sizeDelta = {0, 0};
    auto* bg = bgGo->AddComponent<Image>(Engine::Color::White(), 60);
    bg->raycastTarget = false;
    GameObject* pack = Make("PackName", card, {0.5f, 0.93f}, {800, 80});
    auto* packText = pack->AddComponent<Text>("", 56, Engine::Color::White());
    GameObject* lvl = Make("LevelText", card, {0.5f, 0.74f}, {820, 110});
    auto* lvlText = lvl->AddComponent<Text>("", 76, Engine::Color::White());
    lvlText->font = FontFace::Display;
    GameObject* cat = Make("CategoryText", card, {0.5f, 0.56f}, {800, 64});
    auto* catText = cat->AddComponent<Text>("", 44, Engine::Color::Hex(0x4A4A68));
    GameObject* sliderGo = Make("CategoryProgress", card, {0.5f, 0.5f}, {700, 44}, {-30, 0});
    auto* track = sliderGo->AddComponent<Image>(Engine::Color::Hex(0xE6E8F0), 22);
    track->raycastTarget = false;
    GameObject* fill = GameObject::Create("Fill", sliderGo);
    auto* fillImg = fill->AddComponent<Image>(Engine::Color::Hex(0xFF7059), 22);
    fillImg->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->interactable = false;
    slider->fill = fill;
    GameObject* prize = Make("CategoryCoinPrize", sliderGo, {1.f, 0.5f}, {86, 86}, {30, 0});
    BuildCoinIcon(*prize);
    GameObject* pointsLabel = Make("GamePointsLabel", card, {0.5f, 0.41f}, {600, 56});
    pointsLabel->AddComponent<Text>("POIN", 40, Engine::Color::Hex(0x8A8AA8));
    GameObject* points = Make("GamePoints", card, {0.5f, 0.35f}, {600, 96});
    auto* pointsText = points->AddComponent<Text>("0", 84, Engine::Color::Hex(0xF5A623));
    GameObject* ew = Make("ExtraWordsText", card, {0.5f, 0.27f}, {600, 60}, {-30, 0});
    auto* ewText = ew->AddComponent<Text>("", 42, Engine::Color::Hex(0x7C4DFF));
    GameObject* ewCoin = Make("ExtraWordsCoin", card, {0.5f, 0.27f}, {60, 60}, {250, 0});
    BuildCoinIcon(*ewCoin);
    Text* nextLabel = nullptr;
    Button* next = PillButton("PlayNextButton", card, {0.5f, 0.15f}, {640, 130}, "MAIN", Engine::Color::Hex(0x7BE07B),
                              Engine::Color::Hex(0x34B233), &nextLabel);
    Button* back = PillButton("BackButton", card, {0.5f, 0.05f}, {360, 84}, "KEMBALI", Engine::Color::Hex(0xB8C0CC),
                              Engine::Color::Hex(0x8A94A6));
    if (Text* t = back->gameObject()->GetComponentInChildren<Text>(true)) t->fontSize = 38;
    Ref<LevelCompletePopup> lcRef(lc);
    Wire(next, [lcRef] {
        if (lcRef) lcRef->OnPlayNextClicked();
    });
    Wire(back, [lcRef] {
        if (lcRef) lcRef->OnBackClicked();
    });
    lc->backgroundImage = bg;
    lc->packNameText = packText;
    lc->levelText = lvlText;
    lc->categoryText = catText;
    lc->extraWordsText = ewText;
    lc->extraWordsCoinMarker = ewCoin;
    lc->nextLevelButtonText = nextLabel;
    lc->gamePointsText = pointsText;
    lc->categoryProgressSlider = slider;
    lc->categoryProgressBar = fillImg;
    lc->categoryCoinPrizeIcon = prize;
    // The pack picture sits behind a tinted band so the white title reads well.
    GameObject* band = GameObject::Create("TitleBand", card);
    band->rect.SetAnchors({0, 0.62f}, {1, 1});
    band->rect.sizeDelta = {0, 0};
    auto* bandImg = band->AddComponent<Image>(Engine::Color{0.1f, 0.1f, 0.3f, 0.35f}, 60);
    bandImg->raycastTarget = false;
    band->SetSiblingIndex(bgGo->GetSiblingIndex() + 1);
    lcGo->SetActive(false);

    // Not enough coins.
    GameObject* neGo = Stretched("NotEnoughCoinsPopup", popupRoot);
    auto* ne = neGo->AddComponent<NotEnoughCoinsPopup>();
    PopupShell(ne, {800, 620});
    GameObject* neCard = ne->content;
    GameObject* neIcon = Make("Coin", neCard, {0.5f, 0.78f}, {150, 150});
    BuildCoinIcon(*neIcon);
    GameObject* neTitle = Make("Title", neCard, {0.5f, 0.52f}, {700, 90});
    neTitle->AddComponent<Text>("KOIN TIDAK CUKUP", 60, Engine::Color::Hex(0x3B3B58));
    GameObject* neBody = Make("Body", neCard, {0.5f, 0.38f}, {700, 70});
    neBody->AddComponent<Text>("Kumpulkan koin dengan menemukan kata.", 36, Engine::Color::Hex(0x6A6A88));
    Button* ok = PillButton("OkButton", neCard, {0.5f, 0.15f}, {420, 110}, "OKE", Engine::Color::Hex(0xFFD54F),
                            Engine::Color::Hex(0xFFA000));
    Ref<NotEnoughCoinsPopup> neRef(ne);
    Wire(ok, [neRef] {
        if (neRef) neRef->Hide(false);
    });
    neGo->SetActive(false);

    if (auto* pm = FindAny<Corvane::PopupManager>()) {
        pm->RegisterPopup(lc);
        pm->RegisterPopup(ne);
    }
}

nlohmann::ordered_json GameState() {
    nlohmann::ordered_json s = nlohmann::ordered_json::object();
    GameController* gc = GameController::Exists() ? GameController::Instance() : FindAny<GameController>();
    if (!gc) return s;
    s["coins"] = gc->Coins;
    s["game_points"] = gc->GamePoints;
    s["num_levels_till_ad_shows"] = gc->NumLevelsTillAdShows;
    s["next_pack_index"] = gc->NextPackIndex;
    s["next_category_index"] = gc->NextCategoryIndex;
    s["next_level_index"] = gc->NextLevelIndex;
    s["last_level_completed"] = gc->LastLevelCompleted;
    s["player_selecting_hint"] = gc->PlayerSelectingHint;
    if (!gc->CurrentActiveLevel) {
        s["level"] = nullptr;
        return s;
    }
    const ActiveLevel& L = *gc->CurrentActiveLevel;
    nlohmann::ordered_json lv = nlohmann::ordered_json::object();
    lv["id"] = L.levelData->Id();
    lv["type"] = L.levelData->LevelType() == LevelData::Type::Grid ? "grid" : "list";
    lv["game_level_number"] = L.levelData->GameLevelNumber;
    lv["letters"] = L.levelData->Letters();
    nlohmann::ordered_json words = nlohmann::ordered_json::array();
    for (const WordData& w : L.levelData->Words()) words.push_back(w.Word());
    lv["words"] = words;
    lv["found_words"] = L.levelSaveData->foundWords;
    lv["extra_words"] = L.levelSaveData->extraWords;
    lv["completed"] = L.levelSaveData->completed;
    lv["hint_indices"] = L.levelSaveData->SaveHintIndices();
    nlohmann::ordered_json grid = nlohmann::ordered_json::array();
    for (auto& row : L.levelSaveData->characterGrid) {
        std::string line;
        for (char16_t c : row) line += c == u'\0' ? std::string("#") : c == u' ' ? std::string("_") : CharToUtf8(c);
        grid.push_back(line);
    }
    lv["character_grid"] = grid;
    s["level"] = lv;
    return s;
}

}  // namespace WordConnect
