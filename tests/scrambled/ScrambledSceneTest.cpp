// The scrambled-word scenes on the headless engine: set-up, swapping, the end menus, pause, the
// level menu's unlocking, the music's life and the sound setting. Rules are in scrambled_core.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Ads.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "scrambled/LevelScript.h"
#include "scrambled/SWGGameController.h"
#include "scrambled/SWGHelpers.h"
#include "scrambled/ScrambledScenes.h"
#include "scrambled/core/LevelNaming.h"
#include "tests/common/HeadlessEngine.h"

namespace ScrambledWordGame {
namespace {

using namespace Engine;

// Each test runs a full engine on a data directory of its own. Scenes are loaded by name, the
// controller is found in the loaded scene, and tests act through its methods, the buttons' Press
// or injected keys. Time moves only when a test steps the engine, so the step counts below are
// part of what is tested.
class ScrambledSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = TestSupport::FreshDataDir();
        Start();
    }
    void TearDown() override { EngineLoop::Shutdown(); }

    // Kept apart from SetUp so that a test can shut the engine down and start it again on the same
    // directory, as a player's next launch would. The paths come first, because reloading the
    // preferences reads from the data path.
    void Start() {
        Application::SetPersistentDataPath(dataDir);
        Application::SetAssetsPath(WG_ASSETS_DIR);
        PlayerPrefs::Reload();
        TestSupport::StartEngine(21);
        AdNetwork::Reset();
        AdNetwork::fillRate = 0;  // no advert overlays over the menus under test
        SceneManager::Register(kLevelMenuScene, BuildLevelMenuScene);
        // Covers the numbered level scenes with their real content; RegisterCustom replaces single
        // ones.
        SceneManager::RegisterFamily(kLevelScenePrefix, 1, kLevelCount, BuildLevelScene);
        // Stands for the world outside this game: an object is enough to have somewhere to leave
        // to.
        SceneManager::Register(kHubScene, [] { GameObject::Create("Hub"); });
    }
    // A level scene of given content under the name of level `number`.
    void RegisterCustom(int number, LevelContent content) {
        content.level = number;
        // The builder runs on later loads, a restart included, long after this call has returned.
        // It therefore holds its own copy of the content and passes the address of that copy.
        SceneManager::Register(LevelSceneName(number), [number, content] { BuildLevelSceneFrom(number, &content); });
    }
    static LevelContent Content(std::vector<std::string> words, float time = 30, bool atStart = true) {
        LevelContent content;
        content.time = time;
        content.showHintAtStart = atStart;
        // Showing the hints from the start costs nothing (factor 1); otherwise asking for them
        // halves the word's points.
        content.hintBonusLoss = atStart ? 1 : 0.5f;
        // Empty words are let through as they are; the victory test depends on it.
        for (auto& w : words) content.words.push_back({w, "petunjuk " + w, std::string("\xF0\x9F\x94\xA5")});
        return content;
    }

    void Load(const std::string& scene) {
        SceneManager::LoadSceneNow(scene);
        // Gives the new scene's objects time to start before a test looks at them.
        EngineLoop::Step(2);
    }
    // Closes the start menu and waits for the tiles to become pressable.
    void Begin() {
        // The clock runs during these 40 steps: at 60 steps a second they use about 0.67 s of the
        // level's time, which matters to the tests with limits near a second.
        controller()->Unpause();
        EngineLoop::Step(40);
    }
    static SWGGameController* controller() {
        // Searches afresh on each call, since a load or restart brings a new controller. Pointers
        // kept from before a load must not be used after it. Gives null in a scene without one.
        for (Component* c : World::AllComponents())
            if (auto* found = dynamic_cast<SWGGameController*>(c)) return found;
        return nullptr;
    }
    static std::vector<std::string> Row() {
        std::vector<std::string> texts;
        // Reads the labels themselves, in tile order, so it shows what the player would see.
        for (GameObject* tile : controller()->Tiles()) texts.push_back(tile->GetComponentInChildren<Text>(true)->text);
        return texts;
    }
    // One swap by two presses, then the 20 fixed steps of the glide.
    static void Swap(size_t first, size_t second) {
        // Goes straight to the controller and not through the pointer. The 30 steps outlast the
        // glide by 10. An index outside the row throws.
        auto tiles = controller()->Tiles();
        controller()->SelectLetter(tiles.at(first));
        controller()->SelectLetter(tiles.at(second));
        EngineLoop::Step(30);
    }
    // Swaps tiles into place, letter by letter, until the row spells the word.
    static void Solve() {
        // Works like a selection sort with real swaps. For API shown as IPA, position 0 wants A,
        // finds it at 2 and swaps them; the row is now solved and the loop ends. Letters are taken
        // as one byte each.
        const std::string word = controller()->currentWord();
        bool whole = controller()->State()["wholeWords"];
        // The last position needs no turn, since it is right once the others are. Stopping as soon
        // as the word is solved avoids presses on a finished row.
        for (size_t position = 0; position + 1 < controller()->Tiles().size() && !controller()->progress()->solved(); ++position) {
            auto row = Row();
            std::string wanted = whole ? std::string() : word.substr(position, 1);
            // Word tiles differ in length, so the place in the solution is the summed length of
            // the tiles already set. With MAKAN, SAYA for SAYAMAKAN, offset 0 matches SAYA, which
            // is swapped to the front.
            if (whole) {
                size_t offset = 0;
                for (size_t i = 0; i < position; ++i) offset += row[i].size();
                // Starts at the position itself, so a tile that already fits is found first and
                // left alone.
                for (size_t k = position; k < row.size(); ++k)
                    if (word.compare(offset, row[k].size(), row[k]) == 0) {
                        wanted = row[k];
                        break;
                    }
            }
            if (row[position] == wanted) continue;
            // Looks to the right only, so tiles already placed are not disturbed.
            for (size_t k = position + 1; k < row.size(); ++k)
                if (row[k] == wanted) {
                    Swap(position, k);
                    break;
                }
        }
        // Time for whatever follows a solved word, such as the banner, to appear.
        EngineLoop::Step(30);
    }
    // Must find inactive objects too: tests ask hidden menus and hints whether they are active.
    static GameObject* At(const std::string& path) { return World::FindAnyByPath(path); }
    // A key pressed and released, one frame each.
    static void PressKey(Key key) {
        for (auto type : {InputEvent::Type::KeyDown, InputEvent::Type::KeyUp}) {
            InputEvent event;
            event.type = type;
            event.key = key;
            EngineLoop::Inject(event);
            EngineLoop::Step(1);
        }
    }
    static std::string TextAt(const std::string& path) {
        GameObject* go = At(path);
        // A missing object or text yields a marker with its path, so the comparison fails with a
        // readable message instead of a crash.
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text : "<missing " + path + ">";
    }
    // Reads the file and not the preferences in memory, so it proves that a value was really
    // written. A missing or broken file, or an absent key, gives -1, which no stored score or
    // volume here equals.
    float StoredOnDisk(const std::string& key) {
        std::ifstream in(dataDir + "/prefs.json");
        auto json = nlohmann::json::parse(in, nullptr, false);
        return json.is_object() && json.contains(key) ? json[key].get<float>() : -1;
    }

    std::string dataDir;
};

TEST_F(ScrambledSceneTest, LevelOneLaysOutItsShortestWordScrambledAndHeldByTheStartMenu) {
    Load("CS_Game1");
    SWGGameController* game = controller();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(At("StartCanvas")->activeSelf());
    EXPECT_EQ(game->currentWord().size(), 3u);
    EXPECT_NE(game->RowText(), game->currentWord());
    // Far more than the 40 steps Begin needs, so tiles still locked afterwards are held by the
    // menu and not by the wait.
    EngineLoop::Step(120);  // the spawn wait holds while the start menu is up
    for (GameObject* tile : game->Tiles()) EXPECT_FALSE(tile->GetComponent<Button>()->interactable);
    // Exact equality: not one step may have been taken off the clock yet.
    EXPECT_FLOAT_EQ(game->progress()->timeLeft(), game->progress()->time());

    Begin();
    EXPECT_FALSE(At("StartCanvas")->activeSelf());
    for (GameObject* tile : game->Tiles()) EXPECT_TRUE(tile->GetComponent<Button>()->interactable);
    EXPECT_EQ(EventSystem::currentSelected(), game->Tiles().front());
    EXPECT_EQ(TextAt("Canvas/LevelPill/LevelText"), "Q : 1");
    EXPECT_TRUE(At("Canvas/HintCard/TextHint")->activeSelf());  // level 1 shows its hints at once
    EXPECT_TRUE(At("Canvas/HintCard/ImageHint")->activeSelf());
    EXPECT_FALSE(At("Canvas/HintCard/ButtonHint")->activeSelf());
    // The clock started with Begin and has already lost time.
    EXPECT_LT(game->progress()->timeLeft(), game->progress()->time());
}

TEST_F(ScrambledSceneTest, SolvingScoresStoresAtOnceAndOpensTheNextButton) {
    Load("CS_Game1");
    Begin();
    Solve();
    // Solving does not load a scene, so this pointer stays good until the Next button is pressed
    // at the end.
    SWGGameController* game = controller();
    EXPECT_EQ(game->RowText(), game->currentWord());
    EXPECT_FLOAT_EQ(game->progress()->score(), 100);
    EXPECT_EQ(TextAt("Canvas/ScorePill/ScoreText"), "100");
    for (GameObject* tile : game->Tiles()) EXPECT_FALSE(tile->GetComponent<Button>()->interactable);
    EXPECT_TRUE(At("Canvas/SolvedBanner")->activeSelf());
    EXPECT_TRUE(At("Canvas/SolvedBanner/NextButton")->GetComponent<Button>()->interactable);
    EXPECT_FLOAT_EQ(StoredOnDisk("CS_Game1HighScore"), 100);  // written through, no save step needed
    EXPECT_FALSE(game->isGameOver());  // the clock runs on

    // Left alone, the clock runs out: the game-over menu shows the solved word's points.
    EngineLoop::Step(static_cast<int>(game->progress()->timeLeft() * 60) + 60);
    // The wait turned the remaining seconds into steps, 60 to the second, and added a second for
    // rounding and for the menu to open.
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(TextAt("GameOverCanvas/Card/ScoreTexts/TextScore"), "SCORE 100");
    EXPECT_EQ(TextAt("GameOverCanvas/Card/ScoreTexts/TextHighScore"), "HIGH SCORE 100");
    EXPECT_FLOAT_EQ(StoredOnDisk("CS_Game1HighScore"), 100);

    // Time-up after solving must not take the next level away again: the button still works.
    At("Canvas/SolvedBanner/NextButton")->GetComponent<Button>()->Press();
    EngineLoop::Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "CS_Game2");
}

TEST_F(ScrambledSceneTest, EveryThirdLevelShowsALoadedInterstitialWhenSolved) {
    // Start sets the fill rate to 0 for the other tests. It has to be raised before the load, so
    // that an advert is there by the time the word is solved.
    AdNetwork::fillRate = 1;
    for (int level : {4, 3}) {  // a shown advert stays on screen across loads: the third level last
        RegisterCustom(level, Content({"KUCING"}));
        Load(LevelSceneName(level));
        Begin();  // the advert has loaded meanwhile
        Solve();
        EXPECT_TRUE(controller()->progress()->solved());
        // 4 is no multiple of 3, so nothing may show; 3 is, and the advert must be up.
        EXPECT_EQ(AdNetwork::Showing(), level == 3) << level;
    }
}

TEST_F(ScrambledSceneTest, ChoosingTheSameTileTwiceReleasesItAndPressesDuringASwapAreIgnored) {
    Load("CS_Game1");
    Begin();
    SWGGameController* game = controller();
    auto tiles = game->Tiles();
    game->SelectLetter(tiles[0]);
    // The index of the chosen tile, with -1 for none.
    EXPECT_EQ(game->State()["selected"], 0);
    game->SelectLetter(tiles[0]);
    EXPECT_EQ(game->State()["selected"], -1);
    std::string before = game->RowText();
    game->SelectLetter(tiles[0]);
    // The second choice starts the glide. No step is run before the third press, so that press is
    // certain to fall inside the swap.
    game->SelectLetter(tiles[1]);
    EXPECT_TRUE(game->State()["swapping"]);
    game->SelectLetter(tiles[2]);  // ignored
    EngineLoop::Step(30);
    std::string after = game->RowText();
    // Tiles 0 and 1 have changed places exactly once, and the third letter has not moved.
    EXPECT_EQ(after.substr(0, 2), (std::string{before[1], before[0]}));
    EXPECT_EQ(after[2], before[2]);
}

TEST_F(ScrambledSceneTest, SwapFinishingAfterTimeUpScoresNothingAndKeepsTheNextLevelClosed) {
    // About 0.5 s of the 1.2 is left after Begin. The loop below runs it down to 0.1 s, or 6
    // steps, while a glide takes 20, so the swap has to end after time-up.
    RegisterCustom(7, Content({"KUCING"}, 1.2f));
    Load("CS_Game7");
    Begin();
    SWGGameController* game = controller();
    while (game->progress()->timeLeft() > 0.1f) EngineLoop::Step(1);
    // Arrange the tiles so that one swap solves it, then start that swap just before time-up.
    std::string word = game->currentWord();
    // Changes the labels directly instead of swapping, so no time passes. It sets all but the last
    // two letters, which then stand either right or reversed.
    for (size_t position = 0; position + 2 < word.size(); ++position) {
        auto row = Row();
        if (row[position] == word.substr(position, 1)) continue;
        for (size_t k = position + 1; k < row.size(); ++k)
            if (row[k] == word.substr(position, 1)) {
                // Keeps the local row in step with the two labels rewritten below it.
                std::swap(row[position], row[k]);
                auto tiles = game->Tiles();
                tiles[position]->GetComponentInChildren<Text>(true)->text = row[position];
                tiles[k]->GetComponentInChildren<Text>(true)->text = row[k];
                break;
            }
    }
    if (game->RowText() == word) {
        auto tiles = game->Tiles();
        // The word already stood complete, so its last two letters are reversed to leave one swap
        // to do. The indexes 4 and 5 fit a word of six letters and must change with it.
        std::swap(tiles[4]->GetComponentInChildren<Text>(true)->text, tiles[5]->GetComponentInChildren<Text>(true)->text);
    }
    ASSERT_NE(game->RowText(), word);
    auto tiles = game->Tiles();
    size_t last = tiles.size() - 1;
    game->SelectLetter(tiles[last - 1]);
    game->SelectLetter(tiles[last]);
    // Covers both the end of the clock and the end of the glide.
    EngineLoop::Step(60);
    EXPECT_TRUE(game->isGameOver());
    // The swap itself still completes. It is the late finish, not a wrong row, that keeps the
    // score at 0.
    EXPECT_EQ(game->RowText(), word);
    EXPECT_FLOAT_EQ(game->progress()->score(), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CS_Game7HighScore", 0), 0);
    EXPECT_EQ(TextAt("GameOverCanvas/Card/ScoreTexts/TextScore"), "SCORE 0");
}

TEST_F(ScrambledSceneTest, TimeUpShowsTheGameOverMenuThenSubmitRestartsAndCancelGoesToTheLevelMenu) {
    // With a limit of one second, Begin's 40 steps and the 90 after it are well past the end.
    RegisterCustom(8, Content({"API"}, 1));
    Load("CS_Game8");
    Begin();
    EngineLoop::Step(90);
    // Valid up to the restart; from then on the controller is looked up again, as the reload makes
    // a new one.
    SWGGameController* game = controller();
    EXPECT_TRUE(game->isGameOver());
    EXPECT_TRUE(At("GameOverCanvas")->activeSelf());
    EXPECT_EQ(TextAt("GameOverCanvas/Card/ScoreTexts/TextScore"), "SCORE 0");
    EXPECT_EQ(TextAt("GameOverCanvas/Card/ScoreTexts/TextHighScore"), "HIGH SCORE 0");
    EXPECT_EQ(TextAt("Canvas/TimerIcon/Text"), "0");
    for (GameObject* tile : game->Tiles()) {
        game->SelectLetter(tile);  // after time-up presses change nothing
        EXPECT_EQ(game->State()["selected"], -1);
    }
    // Enter with the menu's button selected presses that button, once: no second load.
    EXPECT_EQ(EventSystem::currentSelected(), At("GameOverCanvas/Card/RestartButton"));
    PressKey(Key::Return);
    EXPECT_TRUE(controller()->isGameOver());  // the button's load waits for its click sound
    EngineLoop::Step(30);
    // The name is the same before and after, so the check that follows, a controller that is not
    // over, is what shows the reload took place.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "CS_Game8");
    ASSERT_FALSE(controller()->isGameOver());
    controller()->Unpause();
    // One second is 60 steps, so 100 end the level again.
    EngineLoop::Step(100);
    ASSERT_TRUE(controller()->isGameOver());
    // With nothing of the menu selected, Enter restarts the level at once.
    EventSystem::SetSelected(nullptr);
    PressKey(Key::Return);
    // No extra steps here, unlike after the button: the two frames of the key press must be enough
    // for this load.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "CS_Game8");
    EXPECT_FALSE(controller()->isGameOver());

    controller()->Unpause();
    EngineLoop::Step(100);
    ASSERT_TRUE(controller()->isGameOver());
    PressKey(Key::Escape);
    EXPECT_EQ(SceneManager::ActiveSceneName(), kLevelMenuScene);
}

TEST_F(ScrambledSceneTest, HintButtonShowsTheHintsAndHalvesThisWordOnly) {
    Load("CS_Game9");  // a level with the hint button
    Begin();
    SWGGameController* game = controller();
    EXPECT_FALSE(At("Canvas/HintCard/TextHint")->activeSelf());
    ASSERT_TRUE(At("Canvas/HintCard/ButtonHint")->activeSelf());
    At("Canvas/HintCard/ButtonHint")->GetComponent<Button>()->Press();
    EXPECT_TRUE(At("Canvas/HintCard/TextHint")->activeSelf());
    EXPECT_TRUE(At("Canvas/HintCard/ImageHint")->activeSelf());
    EXPECT_FALSE(At("Canvas/HintCard/ButtonHint")->activeSelf());
    // The factor applies from the press on, before the word is solved.
    EXPECT_FLOAT_EQ(game->progress()->hintMultiplier(), 0.5f);
    Solve();
    // 100 x 0.5 = 50. After the solve the factor is back at 1, so a later word would count in
    // full.
    EXPECT_FLOAT_EQ(game->progress()->score(), 50);
    EXPECT_FLOAT_EQ(game->progress()->hintMultiplier(), 1);
    Load(kLevelMenuScene);
    // 50 points are short of the 100 that open the next level.
    EXPECT_FALSE(At("Canvas/Levels/Content/Button10")->GetComponent<Button>()->interactable);
}

TEST_F(ScrambledSceneTest, PauseMenuStopsTheClockAndResumeRestoresTheSelection) {
    Load("CS_Game1");
    Begin();
    SWGGameController* game = controller();
    // Remembered so that the end of the test can ask for the same object, not merely for some
    // selection.
    GameObject* selected = EventSystem::currentSelected();
    ASSERT_NE(selected, nullptr);
    PressKey(Key::Escape);
    EXPECT_TRUE(game->isPaused());
    EXPECT_TRUE(At("PauseCanvas")->activeSelf());
    // Pausing deactivates the controller's own object, so the resume button has to work without it
    // being active.
    EXPECT_FALSE(game->gameObject()->activeSelf());
    float left = game->progress()->timeLeft();
    // Two seconds' worth of steps, none of which may reach the clock.
    EngineLoop::Step(120);
    EXPECT_FLOAT_EQ(game->progress()->timeLeft(), left);
    At("PauseCanvas/Card/ResumeButton")->GetComponent<Button>()->Press();
    EngineLoop::Step(1);
    EXPECT_FALSE(game->isPaused());
    EXPECT_FALSE(At("PauseCanvas")->activeSelf());
    EXPECT_EQ(EventSystem::currentSelected(), selected);
    EngineLoop::Step(10);
    EXPECT_LT(game->progress()->timeLeft(), left);
}

TEST_F(ScrambledSceneTest, LeavingAPausedLevelForTheMenuRunsTheClockAgain) {
    Load("CS_Game1");
    Begin();
    // Pauses by call and not by key; the way out through the menu button is what matters here.
    controller()->Pause(true);
    At("PauseCanvas/Card/MenuButton")->GetComponent<Button>()->Press();
    // The menu button must manage its load while the game is paused, with time to spare for a
    // click sound.
    EngineLoop::Step(40);
    EXPECT_EQ(SceneManager::ActiveSceneName(), kLevelMenuScene);
    // The time scale is global and outlives the scene. Left as the pause set it, the next scene
    // would inherit it.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1);
}

TEST_F(ScrambledSceneTest, ListOfEmptyWordsEndsInVictoryWithTheScores) {
    // Empty words can't be laid out, so the list is used up without a tile and the level counts as
    // finished, with no points.
    RegisterCustom(5, Content({"", ""}));
    Load("CS_Game5");
    Begin();
    EngineLoop::Step(40);
    EXPECT_TRUE(controller()->isGameOver());
    EXPECT_TRUE(controller()->Tiles().empty());
    EXPECT_TRUE(At("VictoryCanvas")->activeSelf());
    EXPECT_EQ(TextAt("VictoryCanvas/Card/ScoreTexts/TextScore"), "SCORE 0");
    EXPECT_EQ(TextAt("VictoryCanvas/Card/ScoreTexts/TextHighScore"), "HIGH SCORE 0");
}

TEST_F(ScrambledSceneTest, LevelTimeOfZeroIsLoggedAndPlayable) {
    RegisterCustom(6, Content({"API"}, 0));
    Load("CS_Game6");
    // The message names the scene and the value it refused, so the bad level can be found.
    EXPECT_TRUE(Log::Contains("[SWGGameController] CS_Game6: time 0"));
    // Zero is not taken as a limit: the default replaces it, otherwise the level would be over as
    // soon as it began.
    EXPECT_FLOAT_EQ(controller()->progress()->time(), kDefaultLevelTime);
    Begin();
    EXPECT_FALSE(controller()->isGameOver());
    EXPECT_LE(controller()->progress()->TimerFill(), 1);
}

TEST_F(ScrambledSceneTest, SentenceLevelsLayOutWordTiles) {
    Load("CS_Game26");
    Begin();
    SWGGameController* game = controller();
    EXPECT_EQ(game->Tiles().size(), 2u);
    // The solution is stored with its words joined, which is why Solve can add up tile lengths
    // without counting gaps.
    EXPECT_EQ(game->currentWord().find(' '), std::string::npos);
    Solve();
    EXPECT_TRUE(game->progress()->solved());
}

// No scene is loaded: the components are put on one object by hand and Awake is called directly,
// so the order of the hand-over is in plain sight.
TEST_F(ScrambledSceneTest, WordListComponentsHandTheirListsToTheController) {
    GameObject* holder = GameObject::Create("Holder");
    auto* game = holder->AddComponent<SWGGameController>();
    auto* list = holder->AddComponent<SWGWordsWithHints>();
    list->wordsWithHints->push_back({"API", "panas", std::nullopt});
    list->SetShowHintAtStart(true);
    EXPECT_FLOAT_EQ(list->hintBonusLoss, 1);
    // Switching hints on sets the loss to 1, but switching them off does not bring the old value
    // back.
    list->SetShowHintAtStart(false);
    EXPECT_FLOAT_EQ(list->hintBonusLoss, 1);  // stays until edited
    list->Awake();
    // Compares the pointers, not the contents. The edit through the controller just below must
    // therefore show in the component too.
    EXPECT_EQ(game->wordsWithHints, list->wordsWithHints);  // one shared array
    (*game->wordsWithHints)[0].word.clear();
    EXPECT_TRUE(list->wordsWithHints->front().word.empty());

    auto* plain = holder->AddComponent<SWGWords>();
    plain->Awake();  // no words: the list is not touched
    EXPECT_EQ(game->wordsWithHints, list->wordsWithHints);
    plain->words = {"AIR", "IBU"};
    plain->Awake();
    // Plain words replace the shared list with a new one of their own entries, with an empty text
    // hint and no image. The size is asserted first because the entries are indexed next.
    ASSERT_EQ(game->wordsWithHints->size(), 2u);
    EXPECT_EQ((*game->wordsWithHints)[1].word, "IBU");
    EXPECT_TRUE((*game->wordsWithHints)[1].textHint.empty());
    EXPECT_FALSE((*game->wordsWithHints)[1].imageHint);
}

TEST_F(ScrambledSceneTest, LevelMenuOpensLevelsFromTheStoredHighScores) {
    // The levels open are 1 up to the one after the highest level with 100 points or more. A score
    // on level 30 alone opens 31, with 2 to 29 included although they have none; 99.5 on level 1
    // opens nothing new.
    struct Case {
        std::vector<std::pair<int, float>> scores;
        int open;
    } cases[] = {{{}, 1}, {{{1, 100}}, 2}, {{{30, 100}}, 31}, {{{49, 150}}, 50}, {{{1, 99.5f}}, 1}};
    for (const Case& c : cases) {
        // Scores from the case before would otherwise keep levels open.
        PlayerPrefs::DeleteAll();
        for (auto [level, score] : c.scores) PlayerPrefs::SetFloat(HighScoreKey(LevelSceneName(level)), score);
        Load(kLevelMenuScene);
        auto state = ScrambledState();
        std::vector<int> expected;
        for (int level = 1; level <= c.open; ++level) expected.push_back(level);
        EXPECT_EQ(state["open"].get<std::vector<int>>(), expected);
    }
}

TEST_F(ScrambledSceneTest, MusicLivesAcrossTheGamesScenesOnlyAndOnceEach) {
    Load(kLevelMenuScene);
    GameObject* music = World::FindGameObjectsWithTag("Music").at(0);
    // Taken before the level is loaded, to compare with whatever player is found afterwards.
    Ref<GameObject> first(music);
    Load("CS_Game1");
    EngineLoop::Step(2);
    auto players = World::FindGameObjectsWithTag("Music");
    // Exactly one, and the same one: a second player made by the level's own set-up must not
    // survive, nor replace the first and restart the music.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], first.get());
    Load(kHubScene);
    EngineLoop::Step(2);
    EXPECT_TRUE(World::FindGameObjectsWithTag("Music").empty());
}

TEST_F(ScrambledSceneTest, SoundSettingIsClampedToggledAndWrittenThrough) {
    // Stored before the load because the toggle reads the setting while its scene starts.
    PlayerPrefs::SetFloat("SoundVolume", 7);
    Load(kLevelMenuScene);
    EXPECT_TRUE(Log::Contains("[SWGToggleSound] Stored SoundVolume: volume 7"));
    GameObject* toggle = At("Canvas/SoundToggle");
    auto* sound = toggle->GetComponent<SWGToggleSound>();
    // 7 is cut down to 1, the top of the range, so the first press switches the sound off.
    EXPECT_FLOAT_EQ(sound->currentState, 1);
    toggle->GetComponent<Button>()->Press();
    EXPECT_FLOAT_EQ(sound->currentState, 0);
    // Half transparent is how the button shows that the sound is off.
    EXPECT_FLOAT_EQ(toggle->GetComponent<Image>()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(StoredOnDisk("SoundVolume"), 0);
    EXPECT_FLOAT_EQ(World::FindGameObjectsWithTag("Sound").at(0)->GetComponent<AudioSource>()->volume, 0);
    // The next start restores it.
    EngineLoop::Shutdown();
    // Same data directory, new engine: the 0 can come from nowhere but the file. The pointers from
    // before the shutdown are dead, so the toggle is looked up again.
    Start();
    Load(kLevelMenuScene);
    EXPECT_FLOAT_EQ(At("Canvas/SoundToggle")->GetComponent<SWGToggleSound>()->currentState, 0);
}

TEST_F(ScrambledSceneTest, NextLevelFollowsTheSceneNumberAndTheLastGoesBackToTheMenu) {
    // One case from the middle and one at the end of the range: level 50 has no successor and
    // leads to the menu.
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {{"CS_Game12", "CS_Game13"}, {"CS_Game50", "CS_LevelMenu"}};
    for (const Case& c : cases) {
        Load(c.from);
        GameObject* loader = GameObject::Create("Loader");
        // NextLevel works from the name of the active scene, so a bare object with the component
        // will do and no level has to be solved.
        loader->AddComponent<SWGLoadLevel>()->NextLevel();
        EngineLoop::Step(2);
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.to) << c.from;
    }
}

}  // namespace
}  // namespace ScrambledWordGame
