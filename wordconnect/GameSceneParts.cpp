/*
 * Builds the word game's scene objects in code: the controller, the play screen, the coin display
 * and two popups, and reads the game's state out as JSON. The builders meet at the GameController:
 * its settings go in before its start-up runs, and a play screen or coin display built after that
 * looks the controller up and hands over its widgets or takes the amount. Object names work as
 * keys, since GetGameScreenRefs and scripts find the parts by path. Button clicks look up the
 * controller or test a Ref when they happen, so build order does not bind them.
 */
#include "wordconnect/GameSceneParts.h"

#include "platform/Application.h"
#include "platform/Tween.h"
#include "shell/ScreenManager.h"
#include "shell/UiKit.h"
#include "wordconnect/LetterWheel.h"
#include "wordconnect/LevelCompletePopup.h"
#include "wordconnect/SceneLookup.h"
#include "wordconnect/WordBoard.h"

namespace WordConnect {

using namespace Engine;
namespace Kit = Corvane::Kit;

namespace {
// A round button with an emoji icon and a price badge.
Button* PricedRoundButton(const std::string& name, GameObject* parent, Vec2 anchor, const std::string& emoji,
                          Engine::Color top, Engine::Color bottom, const std::string& price) {
    GameObject* go = GameObject::CreateAt(name, parent, anchor, {150, 150});
    auto* img = go->AddComponent<Image>(top, 1000);
    img->gradient = true;
    img->gradientBottom = bottom;
    img->shadowOffset = {0, -7};
    img->shadowColor = {0, 0, 0, 0.22f};
    Kit::EmojiIcon("Icon", go, emoji, {0.5f, 0.55f}, {84, 84});
    // Only a ShuffleButton with an empty price goes without the badge. A HintButton given "" still
    // passes through the second half of the test, so its Price object exists for GetGameScreenRefs
    // and can be filled later.
    if (!price.empty() || name != "ShuffleButton") {
        GameObject* badge = GameObject::CreateAt("PriceBadge", go, {0.5f, 0.f}, {112, 46}, {0, 4});
        auto* b = badge->AddComponent<Image>(Engine::Color::Hex(0xFFFFFF), 23);
        b->raycastTarget = false;
        b->shadowOffset = {0, -3};
        GameObject* coin = GameObject::CreateAt("Coin", badge, {0.f, 0.5f}, {34, 34}, {24, 0});
        BuildCoinIcon(*coin);
        // Price is a child of the button, not of the badge, because it is looked up as
        // HintButton/Price. It sits 14 right of the middle to make room for the coin, whose centre
        // is 32 left of it (half of 112 is 56, less 24).
        GameObject* p = GameObject::CreateAt("Price", go, {0.5f, 0.f}, {80, 44}, {14, 4});
        auto* t = p->AddComponent<Text>(price, 32, Engine::Color::Hex(0x5A3E00));
        t->font = FontFace::Display;
    }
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
    CatalogueManifest manifest = ReadCatalogueManifest(dir, logger, LevelFileReading::OnFirstUse);
    gc->packInfos = std::move(manifest.packs);
    // With no word file named, wordFilePath keeps its default; joining the parts anyway would give
    // a path that ends at the folder.
    if (!manifest.wordFile.empty()) gc->wordFilePath = dir + "/" + manifest.wordFile;
    // The start-up sequence runs from here, so packInfos and wordFilePath must be set by now. A
    // return added above this line would leave the build open.
    World::EndBuild();
    return gc;
}

// Each block builds one widget and keeps its component in a local, and the last block hands these
// to the controller. Siblings created later are drawn over earlier ones, and renaming an object
// breaks the paths by which scripts and GetGameScreenRefs find it.
void BuildGameScreen(GameObject* screen) {
    // Board area under the top bar.
    GameObject* area = GameObject::Create("WordBoard", screen);
    area->rect.SetAnchors({0, 0.5f}, {1, 0.885f});
    area->rect.sizeDelta = {-80, -20};
    GameObject* grid = GameObject::CreateStretched("WordBoardGrid", area);
    auto* gridBoard = grid->AddComponent<WordBoardGrid>();
    GameObject* list = GameObject::CreateStretched("WordBoardList", area);
    auto* listBoard = list->AddComponent<WordBoardList>();

    // Target-hint banner over the board; it lets touches through to the cells.
    GameObject* overlay = GameObject::CreateAt("HintSelectOverlay", screen, {0.5f, 0.885f}, {760, 84}, {0, 10});
    auto* ovImg = overlay->AddComponent<Image>(Engine::Color{0.1f, 0.1f, 0.25f, 0.75f}, 42);
    ovImg->raycastTarget = false;
    Kit::Label("Text", overlay, "KETUK KOTAK UNTUK PETUNJUK", 40);
    overlay->SetActive(false);

    // Selected letters.
    GameObject* sel = GameObject::CreateAt("SelectedLetters", screen, {0.5f, 0.47f}, {1000, 120});
    auto* selected = sel->AddComponent<SelectedLetters>();
    GameObject* container = GameObject::CreateStretched("Container", sel);
    container->AddComponent<CanvasGroup>();
    GameObject* bg = GameObject::CreateAt("Background", container, {0.5f, 0.5f}, {200, 104});
    auto* bgImg = bg->AddComponent<Image>(Engine::Color::White(), 52);
    bgImg->raycastTarget = false;
    bgImg->shadowOffset = {0, -5};
    bgImg->shadowColor = {0, 0, 0, 0.18f};
    Text* selText = Kit::Label("Text", container, "", 74);
    // SetSelectedLetters sizes the pill from the text's preferred width, so the word must stay on
    // one line at its full size; wrapping or shrinking would make the two disagree.
    selText->wrap = false;
    selText->shrinkToFit = false;
    selected->container = container;
    selected->backgroundImage = bgImg;
    selected->selectedLettersText = selText;
    // Just the container is hidden. The SelectedLetters component sits on the outer object, which
    // stays active, and the flying text copies are placed there too.
    container->SetActive(false);

    // Letter wheel.
    GameObject* wheelGo = GameObject::CreateAt("LetterWheel", screen, {0.5f, 0.235f}, {400, 400});
    // Letter centres lie on the edge of the wheel's square, so the disc reaches 110 beyond it on
    // each side. A bubble of 150 at the largest scale, 1.15, needs 86 of that.
    GameObject* wheelBg = GameObject::CreateStretched("WheelBackground", wheelGo, -110, -110, -110, -110);
    auto* wheelBgImg = wheelBg->AddComponent<Image>(Engine::Color{1, 1, 1, 0.42f}, 10000);
    wheelBgImg->shadowOffset = {0, -8};
    wheelBgImg->shadowColor = {0, 0, 0, 0.12f};
    GameObject* lineGo = GameObject::CreateStretched("Line", wheelGo);
    auto* line = lineGo->AddComponent<UILine>();
    line->thickness = 14;
    line->lineRoundness = 8;
    auto* wheel = wheelGo->AddComponent<LetterWheel>();
    wheel->uiLine = line;
    // Keep this below half the distance between neighbouring letters, or one finger position picks
    // two. The tightest ring has 8 letters at radius 220: neighbours are about 168 apart, half is
    // 84, and 70 fits.
    wheel->selectThreshold = 70;
    wheel->lineFollowsFinger = true;
    wheel->normalTextColor = Engine::Color::Hex(0x3B3B58);
    wheel->selectedTextColor = Engine::Color::White();
    // Each row is letter count, letter scale and wheel size. More letters get smaller bubbles on a
    // wider ring: 8 letters are 120 across (150 times 0.8) and about 168 apart. A count that is
    // not listed takes the last row.
    wheel->scaleInfos = {{3, 1.15f, 330}, {4, 1.1f, 370}, {5, 1.0f, 400}, {6, 0.95f, 420}, {7, 0.88f, 430}, {8, 0.8f, 440}};

    // Extra words counter (left, low).
    GameObject* extra = GameObject::CreateAt("ExtraWords", screen, {0.1f, 0.14f}, {150, 150});
    auto* exImg = extra->AddComponent<Image>(Engine::Color::Hex(0xB388FF), 1000);
    exImg->gradient = true;
    exImg->gradientBottom = Engine::Color::Hex(0x7C4DFF);
    exImg->shadowOffset = {0, -7};
    exImg->shadowColor = {0, 0, 0, 0.22f};
    exImg->raycastTarget = false;
    Kit::EmojiIcon("Icon", extra, "📖", {0.5f, 0.6f}, {70, 70});
    GameObject* count = GameObject::CreateAt("Count", extra, {0.5f, 0.2f}, {120, 50});
    auto* countText = count->AddComponent<Text>("0", 40, Engine::Color::White());
    auto* extraWords = extra->AddComponent<ExtraWords>();
    extraWords->extraWordsText = countText;

    // Buttons.
    Button* shuffle = PricedRoundButton("ShuffleButton", screen, {0.1f, 0.33f}, "🔀", Engine::Color::Hex(0x6EC6FF), Engine::Color::Hex(0x2196F3), "");
    Ref<LetterWheel> wheelRef(wheel);
    Kit::OnClick(shuffle, [wheelRef] {
        if (wheelRef) wheelRef->Scramble();
    });
    auto price = [](int defaults) { return std::to_string(defaults); };
    GameController defaults;  // the default prices for the labels until the menus set them
    Button* hint = PricedRoundButton("HintButton", screen, {0.9f, 0.36f}, "💡", Engine::Color::Hex(0xFFD54F), Engine::Color::Hex(0xFFA000), price(defaults.coinCostPerHint));
    Button* multi = PricedRoundButton("MultiHintButton", screen, {0.9f, 0.25f}, "✨", Engine::Color::Hex(0xFF8A80), Engine::Color::Hex(0xFF5252), price(defaults.coinCostPerMultiHint));
    Button* target = PricedRoundButton("TargetHintButton", screen, {0.9f, 0.14f}, "🎯", Engine::Color::Hex(0x69F0AE), Engine::Color::Hex(0x00C853), price(defaults.coinCostPerTargetHint));
    // The hint buttons ask for the controller when clicked, so the screen can be built before it,
    // and a click without one does nothing.
    Kit::OnClick(hint, [] {
        if (GameController::Exists()) GameController::Instance()->ShowHint();
    });
    Kit::OnClick(multi, [] {
        if (GameController::Exists()) GameController::Instance()->ShowMultiHint();
    });
    Kit::OnClick(target, [] {
        if (GameController::Exists()) GameController::Instance()->TogglePlayerSelectingHint();
    });

    // A controller that is already running takes the new widgets now.
    if (GameController* gc = FindAny<GameController>()) {
        // Only empty slots are filled, so widgets the controller already holds stay in place.
        // ConnectWidgets is called just for a controller that has started; one that has not merely
        // gets the pointers.
        if (!gc->wordBoardGrid) gc->wordBoardGrid = gridBoard;
        if (!gc->wordBoardList) gc->wordBoardList = listBoard;
        if (!gc->letterWheel) gc->letterWheel = wheel;
        if (!gc->selectedLetters) gc->selectedLetters = selected;
        if (!gc->extraWords) gc->extraWords = extraWords;
        if (gc->IsStarted()) gc->ConnectWidgets();
    }
}

// Looks the parts up by the names BuildGameScreen gave them. A null screen, a missing path or an
// object without the wanted component leaves that field null, so callers test each one.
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
    auto* coins = Corvane::BuildCoinDisplay<CoinController>(parent);
    // A display built after the controller has started shows the current amount at once. Before
    // the start, Coins is not taken over here.
    if (GameController* gc = FindAny<GameController>(); gc && gc->IsStarted()) coins->SetCoinsText(gc->Coins);
}

// Both popups follow the same order: frame first, then the children on the card, then the fields
// and click handlers, then inactive, and registered last, when they are complete.
void BuildCorePopups(GameObject* popupRoot) {
    // Level complete.
    GameObject* lcGo = GameObject::CreateStretched("LevelCompletePopup", popupRoot);
    auto* lc = lcGo->AddComponent<LevelCompletePopup>();
    Kit::PopupFrame(lc, {900, 1280});
    GameObject* card = lc->content;
    GameObject* bgGo = GameObject::Create("Background", card);
    bgGo->rect.SetAnchors({0, 0.62f}, {1, 1});
    bgGo->rect.sizeDelta = {0, 0};
    auto* bg = bgGo->AddComponent<Image>(Engine::Color::White(), 60);
    bg->raycastTarget = false;
    GameObject* pack = GameObject::CreateAt("PackName", card, {0.5f, 0.93f}, {800, 80});
    auto* packText = pack->AddComponent<Text>("", 56, Engine::Color::White());
    GameObject* lvl = GameObject::CreateAt("LevelText", card, {0.5f, 0.74f}, {820, 110});
    auto* lvlText = lvl->AddComponent<Text>("", 76, Engine::Color::White());
    lvlText->font = FontFace::Display;
    GameObject* cat = GameObject::CreateAt("CategoryText", card, {0.5f, 0.56f}, {800, 64});
    auto* catText = cat->AddComponent<Text>("", 44, Engine::Color::Hex(0x4A4A68));
    GameObject* sliderGo = GameObject::CreateAt("CategoryProgress", card, {0.5f, 0.5f}, {700, 44}, {-30, 0});
    auto* track = sliderGo->AddComponent<Image>(Engine::Color::Hex(0xE6E8F0), 22);
    track->raycastTarget = false;
    GameObject* fill = GameObject::Create("Fill", sliderGo);
    auto* fillImg = fill->AddComponent<Image>(Engine::Color::Hex(0xFF7059), 22);
    fillImg->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->interactable = false;
    slider->fill = fill;
    // The coin is centred 30 beyond the bar's right end. With the bar shifted 30 left, its end is
    // at 320 from the card's middle, so the coin reaches 393 (350 plus 43) and stays within the
    // half width of 450.
    GameObject* prize = GameObject::CreateAt("CategoryCoinPrize", sliderGo, {1.f, 0.5f}, {86, 86}, {30, 0});
    BuildCoinIcon(*prize);
    GameObject* pointsLabel = GameObject::CreateAt("GamePointsLabel", card, {0.5f, 0.41f}, {600, 56});
    pointsLabel->AddComponent<Text>("POIN", 40, Engine::Color::Hex(0x8A8AA8));
    GameObject* points = GameObject::CreateAt("GamePoints", card, {0.5f, 0.35f}, {600, 96});
    auto* pointsText = points->AddComponent<Text>("0", 84, Engine::Color::Hex(0xF5A623));
    GameObject* ew = GameObject::CreateAt("ExtraWordsText", card, {0.5f, 0.27f}, {600, 60}, {-30, 0});
    auto* ewText = ew->AddComponent<Text>("", 42, Engine::Color::Hex(0x7C4DFF));
    GameObject* ewCoin = GameObject::CreateAt("ExtraWordsCoin", card, {0.5f, 0.27f}, {60, 60}, {250, 0});
    BuildCoinIcon(*ewCoin);
    // The popup's buttons are quiet: the popup plays its own sounds.
    auto quietPill = [](Engine::Color top, Engine::Color bottom) {
        return Kit::PillLook{top, bottom, 52, {0, -6}, Kit::ClickSound::None};
    };
    Button* next = Kit::Pill("PlayNextButton", card, "MAIN", {0.5f, 0.15f}, {640, 130}, {0, 0},
                             quietPill(Engine::Color::Hex(0x7BE07B), Engine::Color::Hex(0x34B233)));
    Text* nextLabel = next->gameObject()->Find("Text")->GetComponent<Text>();
    Button* back = Kit::Pill("BackButton", card, "KEMBALI", {0.5f, 0.05f}, {360, 84}, {0, 0},
                             quietPill(Engine::Color::Hex(0xB8C0CC), Engine::Color::Hex(0x8A94A6)));
    if (Text* t = back->gameObject()->GetComponentInChildren<Text>(true)) t->fontSize = 38;
    lc->mainButton = next->gameObject();
    Ref<LevelCompletePopup> lcRef(lc);
    Kit::OnClick(next, [lcRef] {
        if (lcRef) lcRef->OnPlayNextClicked();
    });
    Kit::OnClick(back, [lcRef] {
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
    // The band is created last and would cover the pack name and level text. Moving it to the
    // place just after Background puts it over the picture and under both texts.
    band->SetSiblingIndex(bgGo->GetSiblingIndex() + 1);
    lcGo->SetActive(false);

    // Not enough coins.
    GameObject* neGo = GameObject::CreateStretched("NotEnoughCoinsPopup", popupRoot);
    auto* ne = neGo->AddComponent<NotEnoughCoinsPopup>();
    Kit::PopupFrame(ne, {800, 620});
    GameObject* neCard = ne->content;
    GameObject* neIcon = GameObject::CreateAt("Coin", neCard, {0.5f, 0.78f}, {150, 150});
    BuildCoinIcon(*neIcon);
    GameObject* neTitle = GameObject::CreateAt("Title", neCard, {0.5f, 0.52f}, {700, 90});
    neTitle->AddComponent<Text>("KOIN TIDAK CUKUP", 60, Engine::Color::Hex(0x3B3B58));
    GameObject* neBody = GameObject::CreateAt("Body", neCard, {0.5f, 0.38f}, {700, 70});
    neBody->AddComponent<Text>("Kumpulkan koin dengan menemukan kata.", 36, Engine::Color::Hex(0x6A6A88));
    Button* ok = Kit::Pill("OkButton", neCard, "OKE", {0.5f, 0.15f}, {420, 110}, {0, 0},
                           quietPill(Engine::Color::Hex(0xFFD54F), Engine::Color::Hex(0xFFA000)));
    ne->mainButton = ok->gameObject();
    Ref<NotEnoughCoinsPopup> neRef(ne);
    Kit::OnClick(ok, [neRef] {
        if (neRef) neRef->Hide(false);
    });
    neGo->SetActive(false);

    if (auto* pm = FindAny<Corvane::PopupManager>()) {
        pm->RegisterPopup(lc);
        pm->RegisterPopup(ne);
    }
}

// Reads the controller and changes nothing. The result is an empty object without a controller,
// and has a null level while none is active, so a script can tell the two apart. Ordered JSON
// keeps the fields in the order they are written here.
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
        // One string per row: a zero character becomes #, a space becomes _ and other characters
        // are written as UTF-8. A row of C, zero and space reads "C#_".
        for (char16_t c : row) line += c == u'\0' ? std::string("#") : c == u' ' ? std::string("_") : CharToUtf8(c);
        grid.push_back(line);
    }
    lv["character_grid"] = grid;
    s["level"] = lv;
    return s;
}

}  // namespace WordConnect
