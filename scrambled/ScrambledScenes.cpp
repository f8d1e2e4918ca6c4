/*
 * Builds the word game's two kinds of scene, a level and the level menu, out of code, and reports
 * their state as JSON. A level starts from its catalogue entry, which sets up the controller and
 * its word list; the timer, hint card, letter grid and menus are then built around that controller
 * and wired to its events and methods. The level menu makes a button per level, lets LevelScript
 * open them and then styles the result. Object names and tags matter throughout, because other
 * code finds objects by them.
 */
#include "scrambled/ScrambledScenes.h"

#include <cmath>

#include "platform/Animation.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "shell/BackKey.h"
#include "shell/UiKit.h"
#include "scrambled/LevelScript.h"
#include "scrambled/SWGGameController.h"
#include "scrambled/SWGHelpers.h"
#include "scrambled/core/LevelNaming.h"

namespace ScrambledWordGame {

using namespace Engine;

namespace {

namespace Palette = Corvane::Kit::Palette;
using Corvane::Kit::Darker;
using Corvane::Kit::Panel;

// ---------------- palette ----------------
const Color kSkyTop = Color::Hex(0x5B6CFF);
const Color kSkyBottom = Color::Hex(0xB56CFF);
const Color kLocked = Color::Hex(0xC9C3E6);
// The music sits under the effects.
constexpr float kMusicVolume = 0.5f;

// ---------------- building blocks ----------------
// Layouts here are drawn from the top: x from the parent's centre line, y down from its top edge.

GameObject* Node(const std::string& name, GameObject* parent, Vec2 topCentre, Vec2 size) {
    // Callers give y as a distance down from the parent's top edge, while the engine's y grows
    // upwards, hence the minus sign. The pivot on the next line then makes the position mean the
    // node's top centre instead of its middle, so a node at y 240 with height 86 ends at 326.
    GameObject* go = GameObject::CreateAt(name, parent, {0.5f, 1}, size, {topCentre.x, -topCentre.y});
    go->rect.pivot = {0.5f, 1};
    return go;
}

// For kit controls that are placed by their middle: turns a top-centre position into the centre
// below it. A button at y 60 with height 130 gives -(60 + 65) = -125.
Vec2 CentreBelowTop(Vec2 topCentre, float height) { return {topCentre.x, -(topCentre.y + height / 2)}; }

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
            FontFace font = FontFace::Display) {
    return Corvane::Kit::Label(name, parent, text, size, color, font);
}

// The centre is an offset from the parent's middle, handed on without the sign flip that Node
// makes, so a positive y moves the icon up here but moves a Node down.
Image* Emoji(GameObject* parent, const std::string& name, const std::string& glyph, Vec2 centre, float size) {
    return Corvane::Kit::EmojiIcon(name, parent, glyph, {0.5f, 0.5f}, {size, size}, centre);
}

// The game's buttons click through their own SWGPlaySound, not the hub's sound manager.
Button* Pill(GameObject* parent, const std::string& name, const std::string& text, Color color, Vec2 topCentre,
             Vec2 size, float fontSize = 60) {
    Corvane::Kit::PillLook look = Corvane::Kit::PillOf(color, fontSize);
    look.sound = Corvane::Kit::ClickSound::None;
    return Corvane::Kit::Pill(name, parent, text, {0.5f, 1}, size, CentreBelowTop(topCentre, size.y), look);
}

Button* RoundButton(GameObject* parent, const std::string& name, const std::string& glyph, Vec2 topCentre, float size) {
    return Corvane::Kit::RoundIconButton(name, parent, glyph, {0.5f, 1}, size, CentreBelowTop(topCentre, size));
}

// The scenes pass order 0 for the playfield, 10 for the start menu, 20 for the pause menu and 30
// for the end menus. Keep a new canvas in line with these steps.
GameObject* CanvasRoot(const std::string& name, int order) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>(order);
    return root;
}

// ---------------- sounds ----------------

struct GameSounds {
    AudioClipPtr click, select, swap, correct, timeUp, gameOver, victory, load, music;
};

// The clips are synthesised on the first call and kept in a function-local static, so later scenes
// share the same set instead of making them again. The returned reference stays valid until the
// program ends.
const GameSounds& Sounds() {
    static const GameSounds sounds = [] {
        using N = Synth::Note;
        auto m = Synth::Midi;
        GameSounds s;
        s.click = Synth::Click("swg-click");
        s.select = Synth::Notes("swg-select", {N{m(81), 0, 0.09f, 0.45f}}, 0.15f);
        s.swap = Synth::Notes("swg-swap", {N{m(74), 0, 0.08f, 0.35f}, N{m(79), 0.06f, 0.12f, 0.35f}}, 0.1f);
        s.correct = Synth::Notes("swg-correct", {N{m(72), 0, 0.16f}, N{m(76), 0.08f, 0.16f}, N{m(79), 0.16f, 0.2f},
                                                 N{m(84), 0.24f, 0.45f, 0.4f}});
        s.timeUp = Synth::Notes("swg-time-up", {N{m(64), 0, 0.16f, 0.5f}, N{m(64), 0.22f, 0.16f, 0.5f}, N{m(60), 0.44f, 0.4f, 0.5f}}, 0.05f);
        s.gameOver = Synth::Notes("swg-game-over", {N{m(67), 0, 0.2f, 0.4f}, N{m(63), 0.18f, 0.2f, 0.4f}, N{m(60), 0.36f, 0.5f, 0.4f}}, 0.05f);
        s.victory = Synth::Notes("swg-victory", {N{m(72), 0, 0.18f}, N{m(76), 0.12f, 0.18f}, N{m(79), 0.24f, 0.18f},
                                                 N{m(84), 0.36f, 0.6f}, N{m(88), 0.36f, 0.6f, 0.3f}});
        s.load = Synth::Notes("swg-load", {N{m(79), 0, 0.08f, 0.3f}, N{m(86), 0.05f, 0.14f, 0.3f}}, 0.2f);
        std::vector<N> loop;
        const int melody[] = {67, 71, 74, 76, 74, 71, 69, 67, 64, 67, 69, 71, 69, 67, 62, 64};
        for (int i = 0; i < 16; ++i) {
            loop.push_back({m(melody[i]), 0.45f * static_cast<float>(i), 0.5f, 0.18f});
            // On steps 0, 4, 8 and 12 a second note joins the melody 24 semitones, two octaves,
            // lower: 67 gives 43. Bass notes start 4 x 0.45 = 1.8 apart and last 1.7, so each one
            // fades just before the next.
            if (i % 4 == 0) loop.push_back({m(melody[i] - 24), 0.45f * static_cast<float>(i), 1.7f, 0.14f});
        }
        s.music = Synth::Notes("swg-music", loop, 0.1f);
        return s;
    }();
    return sounds;
}

void AddSoundObjects() {
    GameObject* sound = GameObject::Create("Sound");
    sound->tag = "Sound";
    sound->AddComponent<AudioSource>();
    // Both scene builders make a Music object, even when one from an earlier scene is still
    // playing. SWGGlobalMusic sorts that out: the new copy sees two tagged objects and removes
    // itself, so the tune doesn't restart on a scene change.
    GameObject* music = GameObject::Create("Music");
    music->tag = "Music";
    auto* player = music->AddComponent<AudioSource>();
    player->clip = Sounds().music;
    player->loop = true;
    // This is also the level a music toggle falls back on when no volume has been stored, so it
    // has to agree with the volumeOn that the toggle is given.
    player->volume = kMusicVolume;
    music->AddComponent<SWGGlobalMusic>();
}

// Every button of the game clicks.
void Clicks(Button* button) {
    auto* sound = button->gameObject()->AddComponent<SWGPlaySound>();
    // No listener is added here: playOnClick is true by default, and SWGPlaySound's Start hooks
    // itself to the button on the same object.
    sound->sound = Sounds().click;
}

// Only prepares the component. The caller still has to add a click listener that calls LoadLevel,
// or the button will make its sound and go nowhere. The AudioSource for the load sound is looked
// up by tag when the loader starts.
SWGLoadLevel* Loader(Button* button, const std::string& scene, float delay = 0.35f) {
    auto* loader = button->gameObject()->AddComponent<SWGLoadLevel>();
    loader->levelName = scene;
    loader->loadDelay = delay;
    loader->soundLoad = Sounds().load;
    return loader;
}

// The tag picks the AudioSource to control and the key names the stored volume, so two toggles
// with the same key share one setting. volumeOn is the level that counts as on, both for the sound
// and for the icon's full opacity.
Button* SoundToggle(GameObject* parent, const std::string& name, Vec2 pos, float size, const std::string& glyph,
                    const std::string& tag, const std::string& key, float volumeOn = 1) {
    Button* button = RoundButton(parent, name, glyph, pos, size);
    auto* toggle = button->gameObject()->AddComponent<SWGToggleSound>();
    toggle->soundObjectTag = tag;
    toggle->playerPref = key;
    toggle->volumeOn = volumeOn;
    // The plain pointer is enough here because the toggle sits on the same object as the button
    // that holds the listener. The other loader listeners in these scenes rely on the same
    // pairing.
    button->onClick.AddListener([toggle] { toggle->ToggleSound(); });
    Clicks(button);
    return button;
}

GameObject* Backdrop(GameObject* canvas) {
    GameObject* sky = GameObject::CreateStretched("Background", canvas);
    // The backdrop covers the whole canvas, so it is kept out of pointer hits, as are the bubbles
    // on it.
    Panel(sky, kSkyTop, kSkyBottom, 0, {0, 0})->raycastTarget = false;
    // Soft bubbles for depth.
    const struct {
        float x, y, r, a;
    } bubbles[] = {{-420, 240, 160, 0.10f}, {430, 520, 220, 0.08f}, {-380, 1500, 260, 0.07f}, {400, 1760, 180, 0.09f}};
    for (auto& b : bubbles) {
        // The table's x and y are the bubble's top centre, not its middle. A side of 2r with a
        // corner radius of r makes the square a circle: r 160 gives a 320 by 320 node.
        GameObject* go = Node("Bubble", sky, {b.x, b.y}, {b.r * 2, b.r * 2});
        go->AddComponent<Image>(Color(1, 1, 1, b.a), b.r)->raycastTarget = false;
    }
    return sky;
}

// A dimmed full-screen menu with a white card.
GameObject* MenuCanvas(const std::string& name, int order, float cardHeight, GameObject*& card) {
    // Hands back two objects: the returned root is the one to show or hide, while card, set
    // through the reference, is the parent for the menu's contents. The card is centred, so its
    // height decides how far down Node positions inside it may go.
    GameObject* root = CanvasRoot(name, order);
    GameObject* dim = GameObject::CreateStretched("Dim", root);
    dim->AddComponent<Image>(Color(0.12f, 0.08f, 0.25f, 0.6f));
    card = GameObject::CreateAt("Card", root, {0.5f, 0.5f}, {860, cardHeight}, {0, 0});
    Panel(card, Color::White(), Color::Hex(0xF4F0FF), 60, {0, -16});
    return root;
}

// Scores on an end menu, at the paths the controller fills in.
void ScoreTexts(GameObject* card, float y) {
    GameObject* texts = Node("ScoreTexts", card, {0, y}, {760, 200});
    GameObject* score = Node("TextScore", texts, {0, 0}, {760, 100});
    score->AddComponent<Text>("SCORE 0", 72, Palette::Ink)->font = FontFace::Display;
    GameObject* high = Node("TextHighScore", texts, {0, 110}, {760, 80});
    high->AddComponent<Text>("HIGH SCORE 0", 50, Palette::SoftInk)->font = FontFace::Display;
}

// ---------------- the tile template ----------------

// A tile: the grid places the tile, its face glides during swaps and carries the letter.
void BuildLetterTemplate(GameObject* grid, float fontSize) {
    // The tile has two layers. The outer object belongs to the grid and takes the clicks; the Face
    // child carries everything visible. The clips scale only the face, so they never disturb the
    // size or place the grid gives the tile.
    GameObject* letter = GameObject::Create("Letter", grid);
    letter->rect.sizeDelta = {120, 140};
    // Fully transparent: this image is here to give the tile an area that can be hit, since the
    // face below has its raycastTarget switched off.
    auto* hit = letter->AddComponent<Image>(Color(1, 1, 1, 0));
    hit->raycastTarget = true;
    auto* button = letter->AddComponent<Button>();
    // Nothing in this builder makes the tile clickable again, so code that puts tiles into play
    // has to enable the button itself.
    button->interactable = false;
    button->pressScale = 1;
    GameObject* face = GameObject::CreateStretched("Face", letter);
    auto* faceImage = Panel(face, Color::White(), Color::Hex(0xEDE7FF), 28, {0, -9});
    faceImage->raycastTarget = false;
    faceImage->shadowColor = Color(0.15f, 0.05f, 0.35f, 0.3f);
    auto* label = Label(face, "Text", "", fontSize, Palette::Ink);
    label->minFontSize = 20;

    auto* animation = letter->AddComponent<Animation>();
    Animation::Clip spawn;
    spawn.length = 0.35f;
    spawn.ease = Ease::OutBack;
    spawn.applyTo = [](GameObject& tile, float t) {
        if (GameObject* f = tile.Find("Face")) f->rect.localScale = {t, t};
    };
    animation->AddClip("LetterSpawn", spawn);
    // Chosen: the face lifts and turns yellow; released: back to white. highlight 0..1.
    auto highlight = [](GameObject& tile, float amount) {
        // The face is looked up from the tile that is passed in, and the clip captures no object,
        // so the same clip works on whichever tile plays it. The name "Face" must therefore match
        // the child created above. An amount of 1 gives a scale of 1.12.
        GameObject* f = tile.Find("Face");
        if (!f) return;
        float scale = 1 + 0.12f * amount;
        f->rect.localScale = {scale, scale};
        if (auto* image = f->GetComponent<Image>()) {
            image->color = Color::Lerp(Color::White(), Palette::Yellow, amount);
            image->gradientBottom = Color::Lerp(Color::Hex(0xEDE7FF), Darker(Palette::Yellow, 0.08f), amount);
        }
    };
    Animation::Clip select;
    select.length = 0.15f;
    select.ease = Ease::OutQuad;
    select.applyTo = [highlight](GameObject& tile, float t) { highlight(tile, t); };
    animation->AddClip("LetterSelect", select);
    // Copies length and ease from the select clip and runs the highlight backwards with 1 - t. It
    // therefore begins at full highlight: played on a tile that was not chosen, it would flash
    // yellow first.
    Animation::Clip idle = select;
    idle.applyTo = [highlight](GameObject& tile, float t) { highlight(tile, 1 - t); };
    animation->AddClip("LetterIdle", idle);
}

// Hides the start menu once the level runs, whichever way it was resumed.
class StartMenuView : public Component {
public:
    Ref<SWGGameController> controller;
    void Update() override {
        // Watches the controller instead of the start button, so any route out of the pause hides
        // the menu. The reference is filled in only after the component has been created, hence
        // the null test.
        if (controller && !controller->isPaused()) gameObject()->SetActive(false);
    }
};

// The banner with the next-level button once the word is solved.
class SolvedBannerView : public Component {
public:
    Ref<Text> points;
    // The banner is built switched off, so it is activated first. Setting the scale to 0.6 before
    // the tween gives it its starting point; the pop then ends at full size.
    void Show(float score) {
        gameObject()->SetActive(true);
        if (points) points->text = "BENAR! +" + ShortestDecimal(score);
        gameObject()->rect.localScale = {0.6f, 0.6f};
        Tween::ScaleTo(gameObject(), {1, 1}, 0.35f).SetEase(Ease::OutBack);
    }
};

// Rounds to the nearest whole second, so 59.6 reads "60 detik".
std::string TimeText(float seconds) { return std::to_string(static_cast<int>(std::lround(seconds))) + " detik"; }

// ---------------- the level scene ----------------

void ConfigureGrid(GameObject* gridObject, const LevelContent* content) {
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->childAlignment = TextAnchor::MiddleCenter;
    grid->cellSpacing = {14, 18};
    grid->cellSize = {130, 150};
    // Without words there is nothing to measure, so the default cell of 130 by 150 set above
    // stays.
    if (!content || content->words.empty()) return;
    int units = ShortestUnitCount(content->words, content->mixWholeSentences);
    // Up to eight letters in one row; longer words wrap into two even rows.
    int columns = units <= 8 ? units : (units + 1) / 2;
    // Shares a width of 1000 among the columns after taking off the 14-wide gaps, with 150 as the
    // ceiling. Eight columns give (1000 - 98) / 8 = 112.75; six would give 155 and are held at
    // 150. The max avoids a division by zero when there are no units. The grid object is 1040
    // wide, so a row of this many cells fits.
    float cell = std::min(150.f, (1000.f - 14.f * static_cast<float>(columns - 1)) / static_cast<float>(std::max(columns, 1)));
    // At the largest cell the height is 172.5, so two rows and their gap take 363 of the 400 the
    // grid object has. Raising the factor or the 150 cap has to respect that.
    grid->cellSize = {cell, cell * 1.15f};
}

}  // namespace

// A file that cannot be read gives an empty catalogue, so the scene is still built, only without
// words. Problems found while reading are logged one by one and do not stop the catalogue from
// being returned.
LevelCatalogue LoadCatalogue() {
    std::string path = Application::assetsPath() + "/" + kCatalogueFile;
    auto text = ReadFile(path);
    if (!text) {
        Log::Error("[SWGGameController] Cannot read " + path + "; the levels have no words");
        return {};
    }
    LevelCatalogue catalogue = ReadLevelCatalogue(*text);
    for (const std::string& problem : catalogue.problems) Log::Error("[SWGGameController] " + path + ": " + problem);
    return catalogue;
}

// The catalogue is a local that is gone when this returns, so content may be used only during the
// build. BuildLevelSceneFrom copies the values it needs and lets no listener hold the pointer;
// keep it that way when adding one.
void BuildLevelScene(int level) {
    LevelCatalogue catalogue = LoadCatalogue();
    const LevelContent* content = catalogue.Find(level);
    if (!content) Log::Error("[SWGGameController] Level " + std::to_string(level) + " is missing from " + kCatalogueFile);
    BuildLevelSceneFrom(level, content);
}

// Builds a complete level around the controller. content may be null: the controller then keeps
// its own default settings, the word list stays empty and the clock texts show 10. The order
// matters in places, since later parts use the controller, its Ref and the grid's layout made
// earlier.
void BuildLevelSceneFrom(int level, const LevelContent* content) {
    AddSoundObjects();
    GameObject* canvas = CanvasRoot("Canvas", 0);
    Backdrop(canvas);

    // Controller and its list first: its creation shows the start menu and pauses.
    GameObject* controllerObject = GameObject::Create("GameController");
    auto* controller = controllerObject->AddComponent<SWGGameController>();
    if (content) {
        controller->time = content->time;
        controller->bonusPerLevel = content->bonusPerLevel;
        controller->randomizeList = content->randomizeList;
        controller->mixWholeSentences = content->mixWholeSentences;
    }
    // A level gets exactly one kind of list. Plain levels keep only the word of each entry and
    // drop its hints; the rest, including a level with no content, get the list with hints.
    if (content && content->plainWords) {
        auto* plain = controllerObject->AddComponent<SWGWords>();
        for (const WordWithHints& entry : content->words) plain->words.push_back(entry.word);
    } else {
        auto* list = controllerObject->AddComponent<SWGWordsWithHints>();
        if (content) {
            *list->wordsWithHints = content->words;
            list->SetShowHintAtStart(content->showHintAtStart);
            // The loss is passed on only when the hint is hidden at first; with a hint shown from
            // the start the list keeps its default value.
            if (!content->showHintAtStart) list->hintBonusLoss = content->hintBonusLoss;
        }
    }
    const GameSounds& sounds = Sounds();
    controller->soundSelect = sounds.select;
    controller->soundSwap = sounds.swap;
    controller->soundCorrect = sounds.correct;
    controller->soundTimeUp = sounds.timeUp;
    controller->soundGameOver = sounds.gameOver;
    controller->soundVictory = sounds.victory;

    // Top bar.
    Button* pause = RoundButton(canvas, "PauseButton", "\xE2\x8F\xB8\xEF\xB8\x8F", {-430, 60}, 130);
    Clicks(pause);
    // Listeners that outlive this function hold this Ref and test it before use, so a click that
    // finds no controller simply does nothing.
    Ref<SWGGameController> controllerRef(controller);
    pause->onClick.AddListener([controllerRef] {
        // Once the game is over the button is ignored, which keeps the pause menu from opening on
        // top of an end menu.
        if (controllerRef && !controllerRef->isGameOver()) controllerRef->Pause(true);
    });
    GameObject* levelPill = Node("LevelPill", canvas, {0, 70}, {300, 110});
    Panel(levelPill, Color::White(), Color::Hex(0xF1ECFF), 55, {0, -7});
    Label(levelPill, "LevelText", "Q : ", 58, Palette::Ink);
    GameObject* scorePill = Node("ScorePill", canvas, {380, 70}, {280, 110});
    Panel(scorePill, Palette::Yellow, Darker(Palette::Yellow, 0.1f), 55, {0, -7});
    Emoji(scorePill, "Star", "\xE2\xAD\x90", {-90, 0}, 70);
    // The inset of 110 keeps the number clear of the star, which covers 15 to 85 from the pill's
    // left edge.
    GameObject* scoreNode = GameObject::CreateStretched("ScoreText", scorePill, 110, 0, 20, 0);
    scoreNode->AddComponent<Text>("0", 60, Palette::Ink)->font = FontFace::Display;

    // Timer.
    GameObject* timer = Node("TimerIcon", canvas, {0, 240}, {940, 86});
    Panel(timer, Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.25f), 43, {0, 0});
    GameObject* barNode = GameObject::CreateStretched("Bar", timer, 8, 8, 8, 8);
    auto* bar = barNode->AddComponent<Image>(Palette::Green, 35);
    bar->gradient = true;
    bar->gradientBottom = Darker(Palette::Green, 0.12f);
    bar->type = Image::Type::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    Emoji(timer, "Clock", "\xE2\x8F\xB1\xEF\xB8\x8F", {-420, 0}, 74);
    GameObject* timeNode = GameObject::CreateAt("Text", timer, {0.5f, 0.5f}, {300, 80}, {0, 0});
    // The cast drops the fraction, so a time of 59.5 starts as "59".
    timeNode->AddComponent<Text>(content ? std::to_string(static_cast<int>(content->time)) : "10", 54, Color::White())->font = FontFace::Display;
    auto* timerAnimation = timer->AddComponent<Animation>();
    Animation::Clip shake;
    shake.length = 0.6f;
    shake.applyTo = [](GameObject& icon, float t) {
        // Four full swings of up to 6 either way, dying out through the factor 1 - t, so the icon
        // ends upright at t = 1. The first peak, at t = 1/16, reaches about 5.6. The bar turns
        // from green to pink over the same time and stays pink.
        icon.rect.localRotation = 6.f * std::sin(t * 6.2832f * 4) * (1 - t);
        if (GameObject* b = icon.Find("Bar"))
            if (auto* image = b->GetComponent<Image>()) image->color = Color::Lerp(Palette::Green, Palette::Pink, t);
    };
    timerAnimation->AddClip("TimeUp", shake);
    GameObject* bonus = Node("TimeBonusText", canvas, {0, 336}, {400, 60});
    bonus->AddComponent<Text>("", 44, Color::White());

    // Hint card.
    GameObject* hintCard = Node("HintCard", canvas, {0, 400}, {940, 540});
    Panel(hintCard, Color(1, 1, 1, 0.95f), Color::Hex(0xF4F0FF), 56, {0, -14});
    auto* picture = Emoji(hintCard, "ImageHint", "", {0, 60}, 250);
    picture->preserveAspect = true;
    GameObject* hintText = Node("TextHint", hintCard, {0, 380}, {860, 130});
    auto* hintLabel = hintText->AddComponent<Text>("", 54, Palette::Ink);
    hintLabel->font = FontFace::Body;
    // The button covers 210 to 330 from the card's top and the picture 85 to 335, so the two share
    // one place and would overlap if both were visible.
    Button* hintButton = Pill(hintCard, "ButtonHint", "PETUNJUK  (-50%)", Palette::Orange, {0, 210}, {600, 120}, 52);
    Clicks(hintButton);
    GameObject* ask = Node("Ask", hintCard, {0, 24}, {860, 60});
    ask->AddComponent<Text>("Susun kata yang tepat!", 44, Palette::SoftInk)->font = FontFace::Body;
    auto* hintIntro = hintText->AddComponent<Animation>();
    // One clip serves both the hint text and the hint picture, because applyTo scales whatever
    // object it is handed, from 0.7 up to full size.
    Animation::Clip intro;
    intro.length = 0.3f;
    intro.ease = Ease::OutBack;
    intro.applyTo = [](GameObject& go, float t) { go.rect.localScale = {0.7f + 0.3f * t, 0.7f + 0.3f * t}; };
    hintIntro->AddClip("HintIntro", intro);
    picture->gameObject()->AddComponent<Animation>()->AddClip("HintIntro", intro);

    // Letter grid.
    GameObject* grid = Node("LettersGrid", canvas, {0, 1000}, {1040, 400});
    ConfigureGrid(grid, content);
    bool wholeWords = content && content->mixWholeSentences;
    float fontSize = wholeWords ? 54 : 84;
    // ConfigureGrid must have run by now, since the cell width is read from the layout it adds.
    // The font is held to 0.62 of that width: at 112.75 a single letter shrinks from 84 to about
    // 69.9, while the 54 used for whole words still fits.
    if (auto* layout = grid->GetComponent<GridLayoutGroup>()) fontSize = std::min(fontSize, layout->cellSize.x * 0.62f);
    BuildLetterTemplate(grid, fontSize);
    // The cursor is moved by its centre onto the selected control.
    GameObject* cursor = GameObject::CreateAt("Cursor", canvas, {0.5f, 0.5f}, {170, 190});
    auto* ring = cursor->AddComponent<Image>(Palette::Yellow, 40);
    ring->outlineWidth = 10;
    // The cursor lies over the selected tile, so it must let clicks through to it.
    ring->raycastTarget = false;
    GameObject* help = Node("HelpText", canvas, {0, 1440}, {980, 80});
    help->AddComponent<Text>("Ketuk dua kotak untuk menukarnya", 42, Color(1, 1, 1, 0.9f))->font = FontFace::Body;

    // Solved banner with the next-level button.
    GameObject* banner = Node("SolvedBanner", canvas, {0, 1560}, {860, 300});
    Panel(banner, Color::White(), Color::Hex(0xEFFFF4), 60, {0, -14});
    auto* bannerView = banner->AddComponent<SolvedBannerView>();
    GameObject* pointsNode = Node("Points", banner, {0, 30}, {800, 100});
    bannerView->points = pointsNode->AddComponent<Text>("BENAR!", 70, Palette::Green);
    bannerView->points->font = FontFace::Display;
    Button* next = Pill(banner, "NextButton", "LANJUT  \xE2\x96\xB6", Palette::Green, {0, 150}, {520, 120});
    // Starts unclickable, and nothing in this builder enables it; the controller is given the
    // button as buttonNext just below.
    next->interactable = false;
    Clicks(next);
    // Added bare and not through Loader, because NextLevel works out its target from the active
    // scene's name and loads at once, using no scene name, delay or load sound.
    auto* nextLoader = next->gameObject()->AddComponent<SWGLoadLevel>();
    next->onClick.AddListener([nextLoader] { nextLoader->NextLevel(); });
    controller->buttonNext = next;
    Ref<SolvedBannerView> bannerRef(bannerView);
    controller->OnSolved.AddListener([bannerRef, controllerRef](float score) {
        if (bannerRef) bannerRef->Show(score);
        if (!controllerRef) return;
        // The solved row turns green.
        for (GameObject* tile : controllerRef->Tiles())
            if (GameObject* face = tile->Find("Face"))
                if (auto* image = face->GetComponent<Image>()) {
                    // Starts from the colour the face has at this moment, so a tile still yellow
                    // from being chosen fades from yellow. The lower gradient colour and the
                    // letter's colour change at once.
                    Tween::ColorOf(image, image->color, Palette::Green, 0.3f);
                    image->gradientBottom = Darker(Palette::Green);
                    if (auto* label = face->GetComponentInChildren<Text>(true)) label->color = Color::White();
                }
    });
    // Hidden only after it is fully wired; the OnSolved listener above brings it back through
    // Show.
    banner->SetActive(false);

    // Start menu.
    GameObject* card = nullptr;
    // MenuCanvas points card at this menu's own card. The pause menu further down reuses the
    // variable, so start menu contents have to be added before that call.
    GameObject* start = MenuCanvas("StartCanvas", 10, 900, card);
    Emoji(card, "Icon", "\xF0\x9F\x94\x80", {0, 300}, 170);
    GameObject* title = Node("Title", card, {0, 250}, {800, 110});
    title->AddComponent<Text>("Q : " + std::to_string(level), 90, Palette::Ink)->font = FontFace::Display;
    GameObject* info = Node("Info", card, {0, 380}, {760, 140});
    // The instruction follows the kind of puzzle: putting words in order for whole sentences, or
    // letters for a single word.
    info->AddComponent<Text>(wholeWords ? "Susun kata-kata menjadi kalimat yang benar!" : "Susun huruf acak menjadi kata yang benar!",
                             50, Palette::SoftInk)->font = FontFace::Body;
    GameObject* clock = Node("Time", card, {0, 540}, {760, 80});
    clock->AddComponent<Text>("\xE2\x8F\xB1 " + TimeText(content ? content->time : 10), 54, Palette::Orange)->font = FontFace::Display;
    Button* go = Pill(card, "StartButton", "MULAI", Palette::Pink, {0, 680}, {520, 130}, 66);
    Clicks(go);
    // Only lifts the pause. StartMenuView notices that in its next Update and hides the menu.
    go->onClick.AddListener([controllerRef] {
        if (controllerRef) controllerRef->Unpause();
    });
    // The menus hidden as the level starts drop the selection their own showing took, so the start
    // menu keeps its button selected: Enter starts at once.
    auto* startFocus = start->AddComponent<SWGSelectButton>();
    startFocus->selectedButton = go->gameObject();
    startFocus->forceSelect = true;
    start->AddComponent<StartMenuView>()->controller = controller;
    controller->startCanvas = start;

    // Pause menu.
    GameObject* pauseCanvas = MenuCanvas("PauseCanvas", 20, 980, card);
    GameObject* pauseTitle = Node("Title", card, {0, 60}, {700, 120});
    pauseTitle->AddComponent<Text>("JEDA", 96, Palette::Ink)->font = FontFace::Display;
    Button* resume = Pill(card, "ResumeButton", "LANJUTKAN", Palette::Green, {0, 230}, {560, 130});
    Clicks(resume);
    resume->onClick.AddListener([controllerRef] {
        if (controllerRef) controllerRef->Unpause();
    });
    Button* restart = Pill(card, "RestartButton", "ULANGI", Palette::Orange, {0, 400}, {560, 130});
    Clicks(restart);
    // RestartLevel takes the scene name from the active scene, so levelName stays empty. No
    // soundLoad is set either, which leaves just the button's click, and the wait is cut from the
    // class default of 1 to 0.35.
    auto* restartLoader = restart->gameObject()->AddComponent<SWGLoadLevel>();
    restartLoader->loadDelay = 0.35f;
    restart->onClick.AddListener([restartLoader] { restartLoader->RestartLevel(); });
    Button* menu = Pill(card, "MenuButton", "MENU LEVEL", Palette::Purple, {0, 570}, {560, 130});
    Clicks(menu);
    SWGLoadLevel* menuLoader = Loader(menu, kLevelMenuScene);
    menu->onClick.AddListener([menuLoader] { menuLoader->LoadLevel(); });
    SoundToggle(card, "SoundToggle", {-90, 770}, 130, "\xF0\x9F\x94\x8A", "Sound", "SoundVolume");
    // Passing kMusicVolume makes 0.5 count as on. With the default of 1, music at its normal
    // volume would show a dimmed icon, and the first press would raise it to 1 instead of muting
    // it.
    SoundToggle(card, "MusicToggle", {90, 770}, 130, "\xF0\x9F\x8E\xB5", "Music", "MusicVolume", kMusicVolume);
    auto* pauseFocus = pauseCanvas->AddComponent<SWGSelectButton>();
    // Runs again whenever the menu is switched on, so the resume button is selected at each
    // opening. forceSelect is left off, so a selection lost while the menu is open is not
    // restored.
    pauseFocus->selectedButton = resume->gameObject();
    controller->pauseCanvas = pauseCanvas;

    // Game over and victory menus.
    auto endMenu = [&](const std::string& name, const std::string& glyph, const std::string& heading, Color color) {
        // A card variable of its own keeps this lambda, which captures by reference, from
        // overwriting the outer card.
        GameObject* endCard = nullptr;
        GameObject* root = MenuCanvas(name, 30, 1080, endCard);
        Emoji(endCard, "Icon", glyph, {0, 330}, 180);
        GameObject* head = Node("Title", endCard, {0, 310}, {800, 120});
        head->AddComponent<Text>(heading, 90, color)->font = FontFace::Display;
        ScoreTexts(endCard, 450);
        Button* again = Pill(endCard, "RestartButton", "ULANGI", Palette::Orange, {0, 690}, {520, 120});
        Clicks(again);
        auto* againLoader = again->gameObject()->AddComponent<SWGLoadLevel>();
        againLoader->loadDelay = 0.35f;
        again->onClick.AddListener([againLoader] { againLoader->RestartLevel(); });
        // Sits on exactly the same spot as the restart button. Only one of the two is meant to be
        // visible, and the OnLevelOver listener below picks which.
        Button* onward = Pill(endCard, "NextButton", "LANJUT  \xE2\x96\xB6", Palette::Green, {0, 690}, {520, 120});
        Clicks(onward);
        auto* onwardLoader = onward->gameObject()->AddComponent<SWGLoadLevel>();
        onward->onClick.AddListener([onwardLoader] { onwardLoader->NextLevel(); });
        Button* back = Pill(endCard, "MenuButton", "MENU LEVEL", Palette::Purple, {0, 850}, {520, 120});
        Clicks(back);
        SWGLoadLevel* backLoader = Loader(back, kLevelMenuScene);
        back->onClick.AddListener([backLoader] { backLoader->LoadLevel(); });
        root->AddComponent<SWGSelectButton>()->selectedButton = again->gameObject();
        // A solved level goes on; an unsolved one is tried again.
        Ref<GameObject> againRef(again->gameObject()), onwardRef(onward->gameObject());
        // Registered once per end menu, so both menus are brought in line with the result,
        // whichever of them is shown.
        controller->OnLevelOver.AddListener([againRef, onwardRef](bool solved) {
            if (againRef) againRef->SetActive(!solved);
            if (onwardRef) {
                onwardRef->SetActive(solved);
                // The menu's focus component aims at the restart button, which has just been
                // hidden for a solved level, so the selection is moved to the button that took its
                // place.
                if (solved) EventSystem::SetSelected(onwardRef.get());
            }
        });
        // Begins in the unsolved state, with restart visible, until OnLevelOver reports a result.
        onward->gameObject()->SetActive(false);
        return root;
    };
    controller->gameOverCanvas = endMenu("GameOverCanvas", "\xE2\x8F\xB0", "WAKTU HABIS!", Palette::Pink);
    controller->victoryCanvas = endMenu("VictoryCanvas", "\xF0\x9F\x8F\x86", "HEBAT!", Palette::Green);
}

// ---------------- the level menu ----------------

namespace {

// Styles the level buttons once the unlocking has run: open levels in colour with their best
// score, locked ones grey with a padlock.
class LevelMenuView : public Component {
public:
    std::vector<Ref<Button>> buttons;  // index 0 is level 1
    void Start() override {
        const Color colours[] = {Palette::Pink, Palette::Orange, Palette::Teal, Palette::Blue, Palette::Purple};
        for (size_t i = 0; i < buttons.size(); ++i) {
            Button* button = buttons[i].get();
            // A missing button is skipped without shifting the others, because the level number is
            // worked out from the index.
            if (!button) continue;
            GameObject* go = button->gameObject();
            // The button's interactable flag is the only record of an open level that is read
            // here, so the unlocking must have set it before this Start runs.
            bool open = button->interactable;
            // Ten levels share a colour and the five colours repeat: indexes 0 to 9 are pink, 10
            // to 19 orange, and index 50 is pink again.
            Color colour = colours[(i / 10) % 5];
            if (auto* image = go->GetComponent<Image>()) {
                image->color = open ? colour : kLocked;
                image->gradientBottom = open ? Darker(colour) : Darker(kLocked, 0.1f);
            }
            if (GameObject* lock = go->Find("Lock")) lock->SetActive(!open);
            if (GameObject* number = go->Find("Text")) number->SetActive(open);
            // Index 0 is level 1, hence the + 1. A best score of 0 is treated as none, and the
            // line under the number stays blank.
            float best = PlayerPrefs::GetFloat(HighScoreKey(LevelSceneName(static_cast<int>(i) + 1)), 0);
            if (GameObject* star = go->Find("Best"))
                if (auto* text = star->GetComponent<Text>()) text->text = best > 0 ? "\xE2\x98\x85 " + ShortestDecimal(best) : "";
        }
    }
};

}  // namespace

void BuildLevelMenuScene() {
    AddSoundObjects();
    GameObject* canvas = CanvasRoot("Canvas", 0);
    Backdrop(canvas);
    Button* back = RoundButton(canvas, "BackButton", "\xE2\xAC\x85\xEF\xB8\x8F", {-430, 60}, 130);
    Clicks(back);
    SWGLoadLevel* hub = Loader(back, kHubScene);
    back->onClick.AddListener([hub] { hub->LoadLevel(); });
    // The back key fires the button's own onClick, so it does just what a tap does, click sound
    // included, and a change to the button's listeners covers both.
    Corvane::BackKey::Add(canvas, [back = Ref<Button>(back)] {
        if (back) back->onClick.Invoke();
    });
    // Uses the same key as the toggle in a level's pause menu, so a change made in one place is
    // picked up in the other.
    SoundToggle(canvas, "SoundToggle", {430, 60}, 130, "\xF0\x9F\x94\x8A", "Sound", "SoundVolume");
    GameObject* title = Node("Title", canvas, {0, 200}, {900, 150});
    title->AddComponent<Text>("TEKA KATA", 120, Color::White())->font = FontFace::Display;
    GameObject* subtitle = Node("Subtitle", canvas, {0, 350}, {900, 70});
    subtitle->AddComponent<Text>("Pilih level dan susun kata yang teracak", 46, Color(1, 1, 1, 0.9f))->font = FontFace::Body;

    // The names "Canvas", "Levels" and "Button" plus the number form the path by which
    // ScrambledState looks up the level buttons, so renaming one of them here means changing that
    // path too.
    GameObject* view = Node("Levels", canvas, {0, 460}, {1000, 1420});
    ScrollRect* scroll = ScrollRect::MakeScrollView(view);
    GameObject* content = scroll->content;
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Five columns of 170 with four gaps of 22 take 938 of the view's 1000 width. A wider cell or
    // gap has to stay within that.
    grid->cellSize = {170, 170};
    grid->cellSpacing = {22, 26};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    grid->childAlignment = TextAnchor::UpperCenter;
    grid->padding = {0, 0, 12, 40};
    // Lets the content grow with the number of rows, which gives the scroll view its full height
    // to scroll through.
    content->AddComponent<ContentSizeFitter>();

    // The unlocking runs first; the view then styles what it opened.
    GameObject* menu = GameObject::Create("LevelMenu");
    menu->AddComponent<LevelScript>();
    auto* menuView = menu->AddComponent<LevelMenuView>();
    for (int level = 1; level <= kLevelCount; ++level) {
        GameObject* go = GameObject::Create("Button" + std::to_string(level), content);
        Panel(go, Palette::Pink, Darker(Palette::Pink), 44, {0, -8});
        auto* button = go->AddComponent<Button>();
        // Level 1 is open from the start, so a player without progress has somewhere to begin. The
        // others stay closed unless the unlocking opens them.
        button->interactable = level == 1;
        Label(go, "Text", std::to_string(level), 70, Color::White());
        GameObject* best = GameObject::CreateAt("Best", go, {0.5f, 0}, {160, 40}, {0, 26});
        best->AddComponent<Text>("", 28, Color::White())->font = FontFace::Body;
        // Hidden at first; LevelMenuView shows the padlock on levels that are still closed and
        // hides the number there.
        Emoji(go, "Lock", "\xF0\x9F\x94\x92", {0, 6}, 70)->gameObject()->SetActive(false);
        Clicks(button);
        SWGLoadLevel* loader = Loader(button, LevelSceneName(level));
        button->onClick.AddListener([loader] { loader->LoadLevel(); });
        menuView->buttons.push_back(button);
    }
    GameObject* focus = GameObject::Create("Focus");
    // Placed after the loop because Button1 has to exist before it can be found.
    focus->AddComponent<SWGSelectButton>()->selectedButton = content->Find("Button1");
}

// ---------------- script state ----------------

nlohmann::ordered_json ScrambledState() {
    using Json = nlohmann::ordered_json;
    // The answer depends on the scene. The level menu is described from its live buttons and the
    // stored scores, a scene with a controller passes on that controller's own state, and anything
    // else yields just the scene name.
    const std::string& scene = SceneManager::ActiveSceneName();
    if (scene == kLevelMenuScene) {
        Json open = Json::array();
        Json scores = Json::object();
        for (int level = 1; level <= kLevelCount; ++level) {
            GameObject* go = World::FindAnyByPath("Canvas/Levels/Content/Button" + std::to_string(level));
            auto* button = go ? go->GetComponent<Button>() : nullptr;
            // A button that cannot be found counts as closed, so the list holds only levels that
            // can be clicked right now.
            if (button && button->interactable) open.push_back(level);
            float best = PlayerPrefs::GetFloat(HighScoreKey(LevelSceneName(level)), 0);
            // Levels without a score are left out, and the keys are level numbers as text. With
            // levels 1 and 2 open and a best of 120 on level 1, open is [1, 2] and highScores is
            // {"1": 120}.
            if (best != 0) scores[std::to_string(level)] = best;
        }
        return Json{{"scene", scene}, {"open", open}, {"highScores", scores},
                    {"soundVolume", PlayerPrefs::GetFloat("SoundVolume", 1)}};
    }
    // The ordinary search misses a controller whose object is switched off, so the loop after it
    // goes through the components one by one before giving up.
    if (auto* controller = World::FindObjectOfType<SWGGameController>()) return controller->State();
    // Paused with the menu: the controller's object is switched off.
    for (Component* component : World::AllComponents())
        if (auto* controller = dynamic_cast<SWGGameController*>(component)) return controller->State();
    return Json{{"scene", scene}};
}

}  // namespace ScrambledWordGame
