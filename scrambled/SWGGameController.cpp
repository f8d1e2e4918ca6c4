/*
 * Runs one level from its first frame to its end menu. Start resolves the scene's widgets, builds
 * progress_ and launches UpdateLevel, which chooses an entry, lays its tiles out scrambled and
 * starts the clock. SelectLetter gathers two picks and hands them to SwapLetters, which exchanges
 * them and then launches CheckWord to compare the row with currentWord_. Update advances the score
 * and the clock in progress_ every frame and starts the game-over sequence when time runs out. The
 * two word list components at the end fill in the controller's settings before its Start reads
 * them.
 */
#include "scrambled/SWGGameController.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Find.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "scrambled/EngineRandom.h"
#include "scrambled/core/LetterRow.h"
#include "scrambled/core/LevelNaming.h"

namespace ScrambledWordGame {

using namespace Engine;

namespace {

// Gives null both when the object is missing and when it lacks the component, so a scene may leave
// a widget out and the callers only test the result.
template <typename T>
T* FindWidget(const std::string& namePath) {
    GameObject* go = FindActiveByName(namePath);
    return go ? go->GetComponent<T>() : nullptr;
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// The overload for components switches the object that carries the widget, not the widget alone.
// An empty Ref is ignored, which lets callers hide optional widgets without testing them first.
template <typename T>
void SetShown(const Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}

Text* TileText(GameObject* tile) { return tile ? tile->GetComponentInChildren<Text>(true) : nullptr; }

// The part of a tile that glides during a swap; the tile itself stays in its grid cell.
GameObject* TileFace(GameObject* tile) {
    // A tile without a "Face" child glides as a whole, so callers never get null for a valid tile.
    GameObject* face = tile->Find("Face");
    return face ? face : tile;
}

}  // namespace

// ---------------- creation and start ----------------

void SWGGameController::Awake() {
    // A start screen holds the level with time stopped. Pause gets false because true would open
    // the pause menu and deactivate this object.
    if (startCanvas) {
        startCanvas->SetActive(true);
        Pause(false);
    }
    if (pauseCanvas) pauseCanvas->SetActive(true);
}

void SWGGameController::Start() {
    RequestInterstitial();
    Input::SetMultiTouchEnabled(false);
    eventSystem_ = true;
    SetShown(gameOverCanvas.get(), false);
    SetShown(victoryCanvas.get(), false);
    SetShown(pauseCanvas.get(), false);

    std::string problem;
    // An unusable time setting does not stop the level: it is logged with the scene's name, and
    // the returned value replaces it before progress_ is built from it.
    float playable = PlayableTime(time, problem);
    if (!problem.empty()) Log::Error("[SWGGameController] " + SceneManager::ActiveSceneName() + ": " + problem + "; using " +
                                     ShortestDecimal(playable) + " s");
    time = playable;

    scoreText_ = FindWidget<Text>("ScoreText");
    const std::string& scene = SceneManager::ActiveSceneName();
    float stored = PlayerPrefs::GetFloat(HighScoreKey(scene), 0);
    GameObject* timer = FindActiveByName("TimerIcon");
    // progress_ is empty until this line, and Update, SelectLetter and ShowHint return early while
    // it is. UpdateScore needs it too, so it must come after. The last argument tells the rules
    // whether the scene has a timer icon.
    progress_.emplace(bonusPerLevel, time, stored, timer != nullptr);
    UpdateScore();
    levelText_ = FindWidget<Text>("LevelText");
    if (GameObject* grid = FindActiveByName("LettersGrid")) lettersGrid_ = grid;
    if (GameObject* letter = FindActiveByName("LettersGrid/Letter")) letterDefault_ = letter;
    if (timer) {
        timerIcon_ = timer;
        timerBar_ = timer->Find("Bar") ? timer->Find("Bar")->GetComponent<Image>() : nullptr;
        timerText_ = timer->Find("Text") ? timer->Find("Text")->GetComponent<Text>() : nullptr;
        timeBonusText_ = FindWidget<Text>("TimeBonusText");
        SetShown(timeBonusText_, false);
    }
    if (GameObject* cursor = FindActiveByName("Cursor")) {
        cursor_ = cursor;
        cursor->SetActive(false);
    }
    if ((textHintObject_ = FindWidget<Text>("TextHint"))) SetShown(textHintObject_, false);
    if ((imageHintObject_ = FindWidget<Image>("ImageHint"))) SetShown(imageHintObject_, false);
    if ((buttonHint_ = FindWidget<Button>("ButtonHint"))) {
        // The button only gets a listener when the scene has a text or picture widget that it
        // could reveal.
        if (textHintObject_ || imageHintObject_) buttonHint_->onClick.AddListener([this] { ShowHint(); });
        SetShown(buttonHint_, false);
    }
    auto tagged = World::FindGameObjectsWithTag(soundSourceTag);
    if (!tagged.empty()) soundSource_ = tagged.front();
    // Hides what the scene placed in the grid, including the letter template. These objects remain
    // children of the grid, so code that reads the row has to look at each child's active flag.
    for (GameObject* child : GridChildren()) child->SetActive(false);

    // With no words there is no UpdateLevel, so no tiles are made and the clock is not started.
    if (wordsWithHints->empty()) return;
    // Must be set before UpdateLevel runs, since ChooseEntry receives it and the field starts out
    // at 10000.
    lettersCount_ = ShortestUnitCount(*wordsWithHints, mixWholeSentences);
    if (randomizeList) {
        EngineRandom random;
        ShuffleWords(*wordsWithHints, random);
    }
    StartCoroutine(UpdateLevel());
}

// ---------------- stage set-up ----------------

GameObject* SWGGameController::CreateTile(const std::string& text) {
    GameObject* tile = World::Instantiate(*letterDefault_, lettersGrid_.get());
    tile->rect.anchoredPosition = letterDefault_->rect.anchoredPosition;
    tile->rect.localScale = letterDefault_->rect.localScale;
    // The template was hidden by Start, so its clone is switched on explicitly.
    tile->SetActive(true);
    if (Text* label = TileText(tile)) label->text = text;
    if (auto* button = tile->GetComponent<Button>()) {
        // Not pressable until UpdateLevel has finished scrambling and waited for the spawn
        // animation.
        button->interactable = false;
        // The listener keeps a Ref and tests it on each click instead of holding a raw pointer to
        // the tile.
        Ref<GameObject> self(tile);
        button->onClick.AddListener([this, self] {
            if (self) SelectLetter(self.get());
        });
    }
    PlayClip(tile, "LetterSpawn");
    return tile;
}

// Sets the stage in a fixed order: choose the entry, create tiles in answer order, scramble them,
// adjust the result, then wait for the spawn animation before any tile can be pressed. When no
// entry is chosen it skips to the end and opens the victory menu.
Coroutine SWGGameController::UpdateLevel() {
    SetShown(imageHintObject_, false);
    SetShown(textHintObject_, false);
    SetShown(buttonHint_, false);
    const std::string scene = SceneManager::ActiveSceneName();
    if (levelText_) levelText_->text = LevelLabel(scene);
    wordFound_ = false;
    currentWord_.clear();

    auto chosen = ChooseEntry(*wordsWithHints, lettersCount_, mixWholeSentences);
    if (chosen && lettersGrid_ && letterDefault_) {
        wordFoundIndex_ = chosen->index;
        wordsInSentence_ = chosen->wordsInSentence;
        wordFound_ = true;
        WordWithHints& entry = (*wordsWithHints)[wordFoundIndex_];
        // Copied while the word is still intact. ShowHint and State read the hints from this copy
        // later.
        currentEntry_ = entry;
        for (const std::string& text : TileTexts(entry.word, wordsInSentence_)) CreateTile(text);
        currentWord_ = AnswerOf(entry.word, wordsInSentence_);
        // With two or more words the tiles carry whole words, so the cells are widened to suit the
        // answer; the height stays at 100.
        if (wordsInSentence_ >= 2) {
            if (auto* grid = lettersGrid_->GetComponent<GridLayoutGroup>())
                grid->cellSize = {static_cast<float>(WholeWordCellWidth(currentWord_, wordsInSentence_)), 100};
        }
        // A hint is either shown straight away or only announced by the hint button, which
        // ShowHint then answers.
        auto offer = [&](GameObject* hintObject) {
            if (showHintAtStart) hintObject->SetActive(true);
            else SetShown(buttonHint_, true);
            PlayClip(hintObject, "HintIntro");
        };
        if (textHintObject_) {
            if (!entry.textHint.empty()) {
                textHintObject_->text = entry.textHint;
                offer(textHintObject_->gameObject());
            } else {
                SetShown(textHintObject_, false);
            }
        }
        if (imageHintObject_) {
            if (entry.imageHint) {
                imageHintObject_->sprite = Assets::Emoji(*entry.imageHint);
                offer(imageHintObject_->gameObject());
            } else {
                SetShown(imageHintObject_, false);
            }
        }
        // Empties the word in the list itself, so entry.word is of no use below. The answer lives
        // on in currentWord_ and the full entry in currentEntry_.
        entry.word.clear();

        EngineRandom random;
        std::vector<GameObject*> children = GridChildren();
        // The order covers all grid children, hidden ones included, so its size has to come from
        // the same list that is reordered.
        ApplyChildOrder(Reordered(children, ScrambleOrder(children.size(), random)));
        co_await WaitForEndOfFrame{};

        std::vector<RowCell> cells;
        // Read again because the scramble changed the order. cells is filled in step with
        // children, so an index into one is valid for the other.
        children = GridChildren();
        for (GameObject* child : children) cells.push_back({TileText(child) ? TileText(child)->text : "", child->activeSelf()});
        // When the rule returns an index, that child goes to the end of the row: index 0 of C, A,
        // T gives A, T, C.
        if (auto move = SolvedGuardMove(cells, currentWord_)) children[*move]->SetAsLastSibling();
        progress_->StartClock();
    }

    Animation* spawn = letterDefault_ ? letterDefault_->GetComponent<Animation>() : nullptr;
    // Falls back to half a second when the template has no animation or the clip has no length.
    float spawnWait = spawn && spawn->ClipLength("LetterSpawn") > 0 ? spawn->ClipLength("LetterSpawn") : 0.5f;
    co_await WaitForSeconds{spawnWait};

    for (GameObject* child : GridChildren())
        if (auto* button = child->GetComponent<Button>()) button->interactable = true;
    if (eventSystem_) {
        for (GameObject* child : GridChildren())
            if (child->name == "Letter(Clone)") {
                EventSystem::SetSelected(child);
                break;
            }
    }
    // No entry was left to play, which counts as having finished the list.
    if (!wordFound_) {
        progress_->StopClock();
        StartCoroutine(Victory(0.5f));
    }
}

std::vector<GameObject*> SWGGameController::GridChildren() const {
    std::vector<GameObject*> out;
    if (!lettersGrid_) return out;
    for (auto& child : lettersGrid_->children())
        if (!child->destroyRequested) out.push_back(child.get());
    return out;
}

void SWGGameController::ApplyChildOrder(const std::vector<GameObject*>& order) {
    // Works from the front, so a place once filled is not disturbed by later moves. To turn A, B,
    // C into B, C, A: B goes to 0 giving B, A, C, then C goes to 1 giving B, C, A, and A is
    // already at 2.
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetSiblingIndex(static_cast<int>(i));
}

// Leaves out the template and the other children that Start hid; GridChildren keeps them.
std::vector<GameObject*> SWGGameController::Tiles() const {
    std::vector<GameObject*> tiles;
    for (GameObject* child : GridChildren())
        if (child->activeSelf()) tiles.push_back(child);
    return tiles;
}

std::string SWGGameController::RowText() const {
    std::vector<RowCell> cells;
    // Hidden cells are passed along with their flag, leaving it to ReadRow to decide what counts.
    for (GameObject* child : GridChildren()) cells.push_back({TileText(child) ? TileText(child)->text : "", child->activeSelf()});
    return ReadRow(cells);
}

// ---------------- per frame ----------------

void SWGGameController::Update() {
    if (!progress_) return;
    float frameTime = Engine::Time::deltaTime;
    // Comes before the game-over test so the shown score can go on counting while the end menu is
    // up.
    if (progress_->CountUp(frameTime)) UpdateScore();
    if (progress_->isGameOver()) {
        // Enter on a button of the end menu is that button's; elsewhere it restarts the level.
        if (Input::GetButtonDown(confirmButton) && !EndMenuHasSelection()) Restart();
        // Once the level is over, the pause key leaves for the level menu instead of pausing.
        if (Input::GetButtonDown(pauseButton)) MainMenu();
        return;
    }
    UpdateCursor();
    // Counted down before drawing, so the timer shows this frame's time and the end of the level
    // starts in the frame the time runs out.
    bool timeUp = progress_->Countdown(frameTime);
    UpdateTime(timeUp);
    if (Input::GetButtonDown(pauseButton)) {
        // Reached after Pause(false), which leaves this object active.
        if (isPaused_) Unpause();
        else Pause(true);
    }
}

bool SWGGameController::EndMenuHasSelection() const {
    GameObject* selected = EventSystem::currentSelected();
    // A selected button in a hidden menu does not count; otherwise it would keep Enter from
    // restarting the level.
    if (!selected || !selected->activeInHierarchy()) return false;
    return (gameOverCanvas && selected->IsChildOf(gameOverCanvas.get())) ||
           (victoryCanvas && selected->IsChildOf(victoryCanvas.get()));
}

void SWGGameController::UpdateCursor() {
    if (!cursor_) return;
    if (Input::GetAxis("Horizontal") != 0 || Input::GetAxis("Vertical") != 0) cursor_->SetActive(true);
    // Pointer or touch input is tested after the keys, so it wins when both happen in one frame
    // and the cursor stays hidden.
    if (Input::GetAxisRaw("Mouse X") != 0 || Input::GetAxisRaw("Mouse Y") != 0 || Input::GetMouseButtonDown(0) ||
        Input::touchCount() > 0)
        cursor_->SetActive(false);
    // The frame follows the selection even while hidden, so it is in place when a key brings it
    // back. A 100 by 100 tile gets a frame of 128 by 128.
    if (GameObject* selected = EventSystem::currentSelected()) {
        // Framing the control: word tiles and menu buttons are wider than letter tiles.
        cursor_->rect.sizeDelta = selected->Size() + Vec2{28, 28};
        cursor_->SetWorldPosition(selected->WorldCenter());
    }
}

// ---------------- choosing and swapping ----------------

void SWGGameController::SelectLetter(GameObject* source) {
    // Refuses picks during a swap, since a second one would take its targets from faces that are
    // still moving. Picks also need a running clock, so none are taken before the stage is set or
    // after it ends.
    if (!source || isSwapping_ || !progress_ || progress_->isGameOver() || !progress_->timeRunning()) return;
    if (!letterCurrent_) {
        letterCurrent_ = source;
        PlayClip(source, "LetterSelect");
    } else if (letterCurrent_.get() == source) {
        PlayClip(source, "LetterIdle");
        letterCurrent_ = Ref<GameObject>();
    } else {
        isSwapping_ = true;
        GameObject* first = letterCurrent_.get();
        // Each tile is sent to where the other's face is now; both positions are read before
        // anything moves. letterCurrent_ stays set until the swap is complete.
        StartCoroutine(SwapLetters(first, TileFace(source)->WorldPosition(), source, TileFace(first)->WorldPosition()));
        PlayClip(first, "LetterIdle");
        PlayOnce(soundSwap);
    }
    // Plays for a first pick, a cancelled one and a swap alike, in the last case along with the
    // swap sound.
    PlayOnce(soundSelect);
}

// Glides the two faces towards each other's places in 20 fixed steps, then exchanges the tiles in
// the grid and has the row checked. The tiles come in as Refs by value because the coroutine
// outlives the call, and they are tested again after every wait.
Coroutine SWGGameController::SwapLetters(Ref<GameObject> firstLetter, Vec2 firstTarget, Ref<GameObject> secondLetter,
                                         Vec2 secondTarget) {
    int iterations = 20;
    co_await WaitForFixedUpdate{};
    while (true) {
        if (!firstLetter || !secondLetter) co_return;
        // Each step covers a share of the remaining distance. With a fixed step of 0.02 s the
        // share is 0.2, so after 20 steps 0.8^20, about 1.2%, is left for the snap below. The cap
        // at 1 prevents overshooting when the fixed step is long.
        float step = std::min(10.f * Engine::Time::fixedDeltaTime, 1.f);
        for (auto [tile, target] : {std::pair{firstLetter.get(), firstTarget}, std::pair{secondLetter.get(), secondTarget}}) {
            GameObject* face = TileFace(tile);
            Vec2 at = face->WorldPosition();
            face->SetWorldPosition(at + (target - at) * step);
        }
        // Leaves before another wait, so the snap happens in the same fixed step as the last move.
        if (--iterations <= 0) break;
        co_await WaitForFixedUpdate{};
    }
    // The snap, then the exchange of grid places; the faces return to their (new) cells.
    TileFace(firstLetter.get())->SetWorldPosition(firstTarget);
    TileFace(secondLetter.get())->SetWorldPosition(secondTarget);
    // The sibling indices are used as positions in the GridChildren list, so both must count the
    // same children.
    int firstIndex = firstLetter->GetSiblingIndex();
    int secondIndex = secondLetter->GetSiblingIndex();
    std::vector<GameObject*> children = GridChildren();
    ExchangeChildren(children, static_cast<size_t>(firstIndex), static_cast<size_t>(secondIndex));
    ApplyChildOrder(children);
    for (GameObject* tile : {firstLetter.get(), secondLetter.get()})
        if (GameObject* face = tile->Find("Face")) face->rect.anchoredPosition = {0, 0};
    // Both are released before the check, so the next pick starts afresh if the row is still
    // wrong.
    isSwapping_ = false;
    letterCurrent_ = Ref<GameObject>();
    StartCoroutine(CheckWord());
}

Coroutine SWGGameController::CheckWord() {
    if (RowText() != currentWord_) co_return;
    // A swap that finishes after the level ended changes nothing: it must not score a lost level.
    if (progress_->isGameOver()) co_return;
    // Locked before the wait below, so the solved row cannot be taken apart again.
    for (GameObject* tile : Tiles())
        if (auto* button = tile->GetComponent<Button>()) button->interactable = false;
    // The score has to be raised before UpdateScore draws it and before EndGame stores it as a
    // possible high score.
    progress_->ScoreSolvedWord();
    UpdateScore();
    PlayOnce(soundCorrect);
    co_await WaitForSeconds{0.33f};
    EndGame();
}

// ---------------- score, time, hints, end ----------------

void SWGGameController::UpdateScore() {
    // Shows the running count, which CountUp advances, and not the final score; the two can differ
    // while the number climbs.
    if (scoreText_ && progress_) scoreText_->text = std::to_string(DisplayedScore(progress_->scoreCount()));
}

void SWGGameController::UpdateTime(bool timeUp) {
    // Without a timer icon nothing is drawn and timeUp has no effect.
    if (!timerIcon_) return;
    if (timerBar_) timerBar_->fillAmount = progress_->TimerFill();
    if (timerText_) timerText_->text = std::to_string(progress_->DisplayedSeconds());
    if (!timeUp) return;
    // GameOver ends the level inside this call, so the next Update takes its game-over branch and
    // does not start the sequence twice.
    StartCoroutine(GameOver(0.5f));
    if (auto* animation = timerIcon_->GetComponent<Animation>()) animation->Play("TimeUp");
    PlayOnce(soundTimeUp);
}

void SWGGameController::ShowHint() {
    if (!progress_) return;
    // The setting is handed to the rules as the price of the hint; State reports the outcome as
    // the multiplier.
    progress_->RevealHint(hintBonusLoss);
    SetShown(buttonHint_, false);
    if (!currentEntry_) return;
    // The entry is checked as well as the widget: with only a picture hint, the text widget would
    // otherwise appear without a hint of its own.
    if (textHintObject_ && !currentEntry_->textHint.empty()) SetShown(textHintObject_, true);
    if (imageHintObject_ && currentEntry_->imageHint) SetShown(imageHintObject_, true);
}

void SWGGameController::StoreHighScore() {
    // Does nothing unless the record was raised, so calling it from both EndGame and ShowEndScores
    // does not write an unchanged record again.
    if (!progress_->RaiseHighScore()) return;
    const std::string key = HighScoreKey(SceneManager::ActiveSceneName());
    if (!PlayerPrefs::SetFloatAndSave(key, progress_->highScore()))
        Log::Error("[SWGGameController] Could not write the high score " + key + " to disk");
}

void SWGGameController::ShowEndScores(GameObject* canvas, bool needsBoth) {
    GameObject* scoreNode = FindBelow(*canvas, "ScoreTexts/TextScore");
    GameObject* highNode = FindBelow(*canvas, "ScoreTexts/TextHighScore");
    Text* scoreLabel = scoreNode ? scoreNode->GetComponent<Text>() : nullptr;
    Text* highLabel = highNode ? highNode->GetComponent<Text>() : nullptr;
    // The victory menu fills in its scores only if it has both labels; the game-over menu makes do
    // with either one.
    if (needsBoth && (!scoreLabel || !highLabel)) return;
    if (scoreLabel) scoreLabel->text = "SCORE " + ShortestDecimal(progress_->score());
    // Stored before the next line reads it, so a new record is already shown as the high score.
    StoreHighScore();
    if (highLabel) highLabel->text = "HIGH SCORE " + ShortestDecimal(progress_->highScore());
}

// The level ends at once, in the call that starts the sequence; the menu follows after the delay.
Coroutine SWGGameController::GameOver(float delay) {
    // Without a co_await this is an ordinary function: EndLevel runs first, and only then is the
    // EndMenu coroutine handed to StartCoroutine.
    progress_->EndLevel();
    return EndMenu(gameOverCanvas, delay, false, soundGameOver);
}

// Reached from UpdateLevel when no entry is left; a solved word goes through EndGame instead.
Coroutine SWGGameController::Victory(float delay) {
    progress_->EndLevel();
    return EndMenu(victoryCanvas, delay, true, soundVictory);
}

// Canvas and sound are taken by value because they are used after the wait, when the caller's
// arguments may be gone.
Coroutine SWGGameController::EndMenu(Ref<GameObject> canvas, float delay, bool needsBothScores, AudioClipPtr sound) {
    co_await WaitForSeconds{delay};
    // With no canvas to show, the sequence stops here and OnLevelOver is not raised.
    if (!canvas) co_return;
    canvas->SetActive(true);
    ShowEndScores(canvas.get(), needsBothScores);
    PlayOnce(sound);
    OnLevelOver.Invoke(progress_->solved());
}

// Follows a solved word: keeps the record, deals with the advertisement, unlocks the next button
// and reports the score. It does not open an end menu.
void SWGGameController::EndGame() {
    StoreHighScore();
    // A scene name without a level number counts as level 0.
    int level = LevelNumberOf(SceneManager::ActiveSceneName()).value_or(0);
    // The rules choose the step from the level and from whether an advertisement is ready.
    // interstitial_ is tested first so that an absent one counts as not loaded.
    switch (InterstitialOnSolve(level, interstitial_ && interstitial_->IsLoaded())) {
        case InterstitialStep::Show: interstitial_->Show(); break;
        case InterstitialStep::LoadAnother: RequestInterstitial(); break;
        case InterstitialStep::Nothing: break;
    }
    if (buttonNext) buttonNext->interactable = true;
    OnSolved.Invoke(progress_->score());
}

void SWGGameController::RequestInterstitial() {
    // Assigning the new object destroys the previous advertisement, which this controller owns.
    interstitial_ = std::make_unique<InterstitialAd>(interstitialAdUnitId);
    interstitial_->Load();
}

// ---------------- pause and menus ----------------

void SWGGameController::Pause(bool showMenu) {
    isPaused_ = true;
    Engine::Time::timeScale = 0;
    // Remembered before the pause menu can take the selection, so Unpause can give it back.
    if (eventSystem_) buttonBeforePause_ = EventSystem::currentSelected();
    if (showMenu) {
        if (pauseCanvas) pauseCanvas->SetActive(true);
        // The controller's own object is switched off under the pause menu; Unpause switches it on
        // again.
        gameObject()->SetActive(false);
    }
}

void SWGGameController::Unpause() {
    isPaused_ = false;
    Engine::Time::timeScale = 1;
    if (pauseCanvas) pauseCanvas->SetActive(false);
    gameObject()->SetActive(true);
    if (eventSystem_) EventSystem::SetSelected(buttonBeforePause_.get());
}

void SWGGameController::Restart() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }

void SWGGameController::MainMenu() { SceneManager::LoadScene(mainMenuLevelName); }

void SWGGameController::OnDestroy() {
    // Leaving a paused level must not freeze the next scene's clock.
    if (isPaused_) Engine::Time::timeScale = 1;
}

// ---------------- helpers ----------------

void SWGGameController::PlayOnce(const AudioClipPtr& clip) {
    // Stays silent when the clip is not set or no object carries the sound tag.
    if (!clip || !soundSource_) return;
    if (auto* player = soundSource_->GetComponent<AudioSource>()) player->PlayOneShot(clip);
}

void SWGGameController::PlayClip(GameObject* target, const std::string& clip) {
    if (!target) return;
    if (auto* animation = target->GetComponent<Animation>()) animation->Play(clip);
}

nlohmann::ordered_json SWGGameController::State() const {
    using Json = nlohmann::ordered_json;
    Json tiles = Json::array();
    // An index into the visible tiles, not into the grid's children; -1 means nothing is picked.
    int selected = -1;
    auto visible = Tiles();
    float canvasHeight = Screen::CanvasSize().y;
    for (size_t i = 0; i < visible.size(); ++i) {
        GameObject* tile = visible[i];
        Vec2 centre = tile->WorldCenter();
        auto* button = tile->GetComponent<Button>();
        tiles.push_back(Json{{"text", TileText(tile) ? TileText(tile)->text : ""},
                             {"x", centre.x},
                             {"y", canvasHeight - centre.y},
                             {"pressable", button && button->interactable}});
        if (letterCurrent_.get() == tile) selected = static_cast<int>(i);
    }
    Json hint{{"text", currentEntry_ ? currentEntry_->textHint : ""},
              {"picture", currentEntry_ && currentEntry_->imageHint ? *currentEntry_->imageHint : ""},
              {"textShown", textHintObject_ && textHintObject_->gameObject()->activeSelf()},
              {"pictureShown", imageHintObject_ && imageHintObject_->gameObject()->activeSelf()},
              {"buttonShown", buttonHint_ && buttonHint_->gameObject()->activeSelf()},
              {"multiplier", progress_ ? progress_->hintMultiplier() : 1.f},
              {"atStart", showHintAtStart}};
    Json state{{"scene", SceneManager::ActiveSceneName()},
               {"word", currentWord_},
               {"row", RowText()},
               {"wholeWords", wordsInSentence_ >= 2},
               {"tiles", tiles},
               {"selected", selected},
               {"swapping", isSwapping_},
               {"hint", hint},
               {"paused", isPaused_},
               {"timeScale", Engine::Time::timeScale}};
    // These fields are missing from the report until Start has built progress_.
    if (progress_) {
        state["score"] = progress_->score();
        state["scoreShown"] = scoreText_ ? scoreText_->text : "";
        state["time"] = progress_->time();
        state["timeLeft"] = progress_->timeLeft();
        state["timeRunning"] = progress_->timeRunning();
        state["over"] = progress_->isGameOver();
        state["solved"] = progress_->solved();
        state["highScore"] = progress_->highScore();
    }
    state["nextPressable"] = buttonNext && buttonNext->interactable;
    return state;
}

// ---------------- word lists ----------------

void SWGWords::Awake() {
    gameController_ = GetComponent<SWGGameController>();
    // With no words here, the controller keeps the list it already has.
    if (!gameController_ || words.empty()) return;
    auto list = std::make_shared<std::vector<WordWithHints>>(words.size());
    // Only the word is set, so these entries bring no hints of their own.
    for (size_t i = 0; i < words.size(); ++i) (*list)[i].word = words[i];
    gameController_->wordsWithHints = list;
}

void SWGWordsWithHints::Awake() {
    auto* controller = GetComponent<SWGGameController>();
    if (!controller) return;
    // Shares the list instead of copying it, so the controller's shuffling and its emptying of the
    // played word also show in this component's list. This has to happen before the controller's
    // Start reads the list.
    controller->wordsWithHints = wordsWithHints;
    controller->showHintAtStart = showHintAtStart;
    controller->hintBonusLoss = hintBonusLoss;
}

}  // namespace ScrambledWordGame
