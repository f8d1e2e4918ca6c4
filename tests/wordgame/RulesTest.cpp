// The manager's rules: starting levels, found words, completion and its hint award, advert
// pacing, hints, restarts, saving after every change and reading a damaged save.
#include "RulesFixture.h"

namespace {

using namespace WordGameTest;

class RulesTest : public RulesFixture {};

TEST_F(RulesTest, ANewPlayerStartsWithTheSettingsAndCategoriesEndWithTheDailyPuzzle) {
    MakeAndLoad(Settings({2, 3}));
    EXPECT_EQ(rules->CurrentHints(), 2);
    EXPECT_EQ(rules->ActiveDailyPuzzleIndex(), -1);
    EXPECT_EQ(rules->LevelsToCompleteBeforeAd(), 3);
    EXPECT_EQ(rules->ActiveCategory(), "");
    // Two categories come from the settings, and the daily puzzles are appended as a third.
    ASSERT_EQ(rules->CategoryInfos().size(), 3u);
    EXPECT_EQ(rules->CategoryInfos().back().name, "DailyPuzzle");
    EXPECT_EQ(rules->CategoryInfos().back().levelInfos.size(), 3u);
    EXPECT_EQ(rules->GetCategoryInfo("Nope"), nullptr);
    EXPECT_EQ(store.writes, 0) << "nothing changed yet";
}

TEST_F(RulesTest, StartingALevelMakesItsStateAndResumesItLater) {
    MakeAndLoad(Settings({2}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 1));
    const BoardState* state = rules->ActiveBoardState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->wordBoardId, "Buah_Buahan_1");
    EXPECT_EQ(state->tileStates, std::vector<BoardState::TileState>(9, BoardState::TileState::UsedButNotFound));
    // The middle row reads g, o, d, so tile 4 is the o of "dog".
    EXPECT_EQ(state->tileLetters[4], 'o');
    EXPECT_EQ(store.writes, 1);
    ASSERT_TRUE(rules->OnWordFound("cat", kCat));
    rules->WordLanded(At(2026, 12, 23));
    // Moving to another level and back shows that progress is kept per board and not only for the
    // active one.
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 1));
    EXPECT_TRUE(rules->ActiveBoardState()->foundWords[0]) << "the level resumes";
}

TEST_F(RulesTest, AMissingBoardFileChangesNothing) {
    MakeAndLoad(Settings({3}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    missingBoards.insert("Buah_Buahan_1");
    // Taken after the first level has started, so the later comparison shows that the refused
    // start wrote nothing.
    const int writes = store.writes;
    EXPECT_FALSE(rules->StartLevel("Buah Buahan", 1));
    EXPECT_TRUE(Logged("Could not load WordBoard with the boardId: Buah_Buahan_1"));
    EXPECT_EQ(rules->ActiveLevelIndex(), 0);
    EXPECT_EQ(store.writes, writes);
    // Finishing the board still on screen completes its own level, not the missing one.
    FinishBoard();
    EXPECT_TRUE(rules->CompletedLevels().count("Buah_Buahan_0"));
    EXPECT_FALSE(rules->CompletedLevels().count("Buah_Buahan_1"));
}

TEST_F(RulesTest, BrokenBoardFilesAndIdsThatAreNoPlainNamesAreRefused) {
    MakeAndLoad(Settings({3}));
    // Two words of three letters leave three of the nine tiles unexplained, so the parser refuses
    // the file. The next override is well formed but carries the id of another board, and the
    // category after it cannot form a plain id. None of the three attempts may leave a state or a
    // save behind.
    boardOverrides["Buah_Buahan_0"] = "Buah_Buahan_0,3,cat_dog,11c11a11t11g11o11d11p11i11g";
    EXPECT_FALSE(rules->StartLevel("Buah Buahan", 0));
    EXPECT_TRUE(Logged("not the board's letters"));
    boardOverrides["Buah_Buahan_1"] = BoardText("Hewan_1");
    EXPECT_FALSE(rules->StartLevel("Buah Buahan", 1));
    EXPECT_TRUE(Logged("names the board \"Hewan_1\""));
    EXPECT_FALSE(rules->StartLevel("../../etc", 0));
    EXPECT_TRUE(Logged("not a plain name"));
    EXPECT_EQ(rules->ActiveBoardState(), nullptr);
    EXPECT_EQ(store.writes, 0);
}

TEST_F(RulesTest, AStateSavedForAnotherBoardFileStartsAfresh) {
    MakeAndLoad(Settings({1}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    ASSERT_TRUE(rules->OnWordFound("cat", kCat));
    rules->WordLanded(At(2026, 12, 23));
    // The new file keeps the id but swaps c and t in the top row and changes the word to match. If
    // the old state were resumed, "cat" would count as found on a board that no longer has it.
    boardOverrides["Buah_Buahan_0"] = "Buah_Buahan_0,3,tac_dog_pig,11t11a11c11g11o11d11p11i11g";
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    EXPECT_EQ(rules->ActiveBoardState()->words[0], "tac");
    EXPECT_FALSE(rules->ActiveBoardState()->foundWords[0]);
    EXPECT_TRUE(Logged("belongs to a different board file"));
}

TEST_F(RulesTest, FoundWordsAreCheckedAgainstTheBoard) {
    MakeAndLoad(Settings({1}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    EXPECT_FALSE(rules->OnWordFound("cow", {0, 4, 8})) << "not a word of the level";
    // Read in this order, the tiles spell "tac": the order of the path matters, not just the set
    // of tiles.
    EXPECT_FALSE(rules->OnWordFound("cat", {2, 1, 0})) << "tiles that spell something else";
    EXPECT_FALSE(rules->OnWordFound("pig", {6, 7, 2})) << "tiles that do not touch";
    auto found = rules->OnWordFound("cat", kCat);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->foundAllWords);
    // A found word is marked in the state at once, but the rules count it as flying until
    // WordLanded is called.
    EXPECT_TRUE(rules->AnimatingWord());
    const BoardState* state = rules->ActiveBoardState();
    EXPECT_EQ(state->tileStates[1], BoardState::TileState::Found);
    EXPECT_TRUE(state->foundWords[0]);
    // WordLanded gives an empty result here because two words are still open; only the landing
    // that finishes the board returns a completion.
    EXPECT_FALSE(rules->WordLanded(At(2026, 12, 23)));
    EXPECT_FALSE(rules->AnimatingWord());
    EXPECT_FALSE(rules->OnWordFound("cat", kCat)) << "already found";
}

TEST_F(RulesTest, NothingChangesWhileAFoundWordIsFlying) {
    MakeAndLoad(Settings({1}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    ASSERT_TRUE(rules->OnWordFound("cat", kCat));
    // Counted after OnWordFound, which saves by itself. From here until WordLanded, the restart,
    // hint, word and level calls must all be refused without a write and without spending a hint.
    const int writes = store.writes;
    EXPECT_FALSE(rules->RestartBoard());
    EXPECT_FALSE(rules->DisplayNextHint());
    EXPECT_FALSE(rules->OnWordFound("dog", kDog));
    EXPECT_FALSE(rules->StartLevel("Buah Buahan", 0));
    EXPECT_EQ(store.writes, writes);
    EXPECT_EQ(rules->CurrentHints(), 2);
    rules->WordLanded(At(2026, 12, 23));
    EXPECT_TRUE(rules->DisplayNextHint());
    EXPECT_TRUE(rules->RestartBoard());
}

TEST_F(RulesTest, CompletingTheLastUnfinishedLevelOfACategoryAwardsAHint) {
    MakeAndLoad(Settings({2}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    auto first = FinishBoard();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->hintAwarded);
    // Completion drops the board's state and records its id among the completed levels, so a
    // finished level is not resumed but begun again.
    EXPECT_EQ(rules->ActiveBoardState(), nullptr);
    EXPECT_FALSE(rules->SavedBoardStates().count("Buah_Buahan_0"));
    EXPECT_TRUE(rules->CompletedLevels().count("Buah_Buahan_0"));

    // CompletionShown is the step that moves on. It starts the next level if the category has one;
    // otherwise it clears the active level and names the screen to go to.
    auto after = rules->CompletionShown();
    EXPECT_TRUE(after.startedNextLevel);
    EXPECT_EQ(rules->ActiveLevelIndex(), 1);
    auto second = FinishBoard();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->hintAwarded);
    // The two starting hints plus one for the category. Level 0 alone gave nothing, because level
    // 1 was still open.
    EXPECT_EQ(rules->CurrentHints(), 3);
    after = rules->CompletionShown();
    EXPECT_FALSE(after.startedNextLevel);
    EXPECT_EQ(after.targetScreen, "categories");
    EXPECT_EQ(rules->ActiveCategory(), "");
    EXPECT_EQ(rules->ActiveLevelIndex(), -1);

    // The level is already in the completed list, so finishing it again does not finish the
    // category a second time.
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 1));
    auto replay = FinishBoard();
    ASSERT_TRUE(replay);
    EXPECT_FALSE(replay->hintAwarded) << "replaying a completed level awards nothing";
    EXPECT_EQ(rules->CurrentHints(), 3);
}

TEST_F(RulesTest, EveryThirdCompletionAsksForAnInterstitial) {
    MakeAndLoad(Settings({5}));
    std::vector<bool> due;
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    // The count starts at 3 and falls with each completion, so the third one asks for the advert.
    // Counting then begins again at 3, and the fourth completion leaves 2. Five levels are needed
    // so that one still follows the fourth completion.
    for (int level = 0; level < 4; ++level) {
        FinishBoard();
        rules->CompletionShown();
        due.push_back(rules->TakeInterstitialTurn());
    }
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(rules->LevelsToCompleteBeforeAd(), 2);
}

TEST_F(RulesTest, HintsCycleThroughTheWordsAndCostOneEach) {
    GameSettings settings = Settings({1});
    settings.startingHints = 5;
    MakeAndLoad(settings);
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    // Finding "dog" first gives the hints a word to skip, since all its letters are already shown.
    ASSERT_TRUE(rules->OnWordFound("dog", kDog));
    rules->WordLanded(At(2026, 12, 23));
    // A HintLetter is a word index and a letter index, so {0, 0} is the c of "cat". Three hints
    // are spent in this test, which takes the count from 5 to 2.
    ASSERT_EQ(rules->DisplayNextHint(), (BoardState::HintLetter{0, 0}));
    EXPECT_EQ(rules->ActiveBoardState()->nextHintIndex, 1);
    // nextHintIndex 1 with "dog" fully shown: the first hidden letter of "pig", then back to word 0.
    EXPECT_EQ(rules->DisplayNextHint(), (BoardState::HintLetter{2, 0}));
    EXPECT_EQ(rules->ActiveBoardState()->nextHintIndex, 0);
    EXPECT_EQ(rules->DisplayNextHint(), (BoardState::HintLetter{0, 1}));
    EXPECT_EQ(rules->CurrentHints(), 2);
    EXPECT_EQ(rules->ActiveBoardState()->hintLettersShown.size(), 3u);
}

TEST_F(RulesTest, WithNoHintsTheButtonWantsAnAdvertAndNoHiddenLetterCostsNothing) {
    GameSettings settings = Settings({1});
    settings.startingHints = 0;
    MakeAndLoad(settings);
    EXPECT_FALSE(rules->HintButtonWantsAdvert()) << "no board";
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    EXPECT_TRUE(rules->HintButtonWantsAdvert());
    // Without hints the call is refused, although every letter on the board is still hidden.
    EXPECT_FALSE(rules->DisplayNextHint());
    rules->AddHints(3);
    EXPECT_EQ(rules->CurrentHints(), 3);
    EXPECT_FALSE(rules->HintButtonWantsAdvert());
    rules->AddHints(20);
    // The three words have nine letters, so nine hints uncover them all: 3 + 20 - 9 = 14 remain.
    // The tenth call finds nothing to show and must neither spend a hint nor write a save.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(rules->DisplayNextHint());
    const int writes = store.writes;
    EXPECT_FALSE(rules->DisplayNextHint()) << "every letter shows";
    EXPECT_EQ(rules->CurrentHints(), 14);
    EXPECT_EQ(store.writes, writes);
}

TEST_F(RulesTest, RestartPutsTheLettersBackAndKeepsTheHints) {
    MakeAndLoad(Settings({1}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    ASSERT_TRUE(rules->DisplayNextHint());
    ASSERT_TRUE(rules->OnWordFound("cat", kCat));
    rules->WordLanded(At(2026, 12, 23));
    ASSERT_TRUE(rules->RestartBoard());
    const BoardState* state = rules->ActiveBoardState();
    EXPECT_EQ(state->foundWords, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(state->tileStates, std::vector<BoardState::TileState>(9, BoardState::TileState::UsedButNotFound));
    // The hint was paid for, so its letter stays shown after the restart while the found word is
    // taken back.
    EXPECT_EQ(state->hintLettersShown, (std::vector<BoardState::HintLetter>{{0, 0}}));
}

TEST_F(RulesTest, EveryChangeIsSavedAndReadBackWhole) {
    MakeAndLoad(Settings({2}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    int writes = store.writes;
    // Each save is the whole state, and the reused texts of unchanged boards match a fresh write.
    auto changed = [&] {
        // The stored text must equal one written from the current state, so a stale piece left
        // from an earlier save would show here.
        EXPECT_EQ(*store.text, WriteSaveText(rules->Snapshot()));
        // True if something was written since the last call. The comma expression moves the mark
        // forward, so each change has to cause a write of its own.
        return store.writes > writes ? (writes = store.writes, true) : false;
    };
    ASSERT_TRUE(rules->OnWordFound("cat", kCat));
    EXPECT_TRUE(changed());
    rules->WordLanded(At(2026, 12, 23));
    ASSERT_TRUE(rules->DisplayNextHint());
    EXPECT_TRUE(changed());
    rules->AddHint();
    EXPECT_TRUE(changed());
    ASSERT_TRUE(rules->RestartBoard());
    EXPECT_TRUE(changed());
    const std::string saved = *store.text;

    Make(Settings({2}));
    rules->Load();
    EXPECT_EQ(rules->ActiveCategory(), "Buah Buahan");
    // Two at the start, one spent on DisplayNextHint and one given back by AddHint.
    EXPECT_EQ(rules->CurrentHints(), 2);
    // Writing the restored state again gives the same text, so nothing was lost or altered on the
    // way through Load.
    EXPECT_EQ(WriteSaveText(rules->Snapshot()), saved);
}

TEST_F(RulesTest, ADamagedSaveIsKeptAsideAndWhatFitsIsKept) {
    // Only savedBoardStates has the wrong type. The damage must cost that field alone, while
    // hints, active category and completed levels are still taken over.
    store.text = R"({"currentHints":9,"activeCategory":"Hewan","activeLevelIndex":1,"savedBoardStates":"oops",)"
                 R"("completedLevels":["Hewan_0"]})";
    MakeAndLoad(Settings({2, 3}));
    ASSERT_EQ(store.keptAside.size(), 1u);
    EXPECT_TRUE(Logged("\"savedBoardStates\" is not an array"));
    EXPECT_TRUE(Logged("kept as save.dat.corrupt-1"));
    EXPECT_EQ(rules->CurrentHints(), 9);
    EXPECT_EQ(rules->ActiveCategory(), "Hewan");
    EXPECT_TRUE(rules->CompletedLevels().count("Hewan_0"));
    ASSERT_TRUE(store.text) << "a sound file is written at once, so quitting now loses nothing";
    // The replacement must itself read back without a problem, or the next start would set it
    // aside as well.
    EXPECT_EQ(ReadSaveText(*store.text, {}).problems.size(), 0u);

    // This text is no JSON at all, so no field can be kept and the settings' starting values
    // apply.
    store.text = "garbage";
    store.keptAside.clear();
    MakeAndLoad(Settings({2}));
    EXPECT_EQ(store.keptAside, (std::vector<std::string>{"garbage"}));
    EXPECT_EQ(rules->CurrentHints(), 2) << "a new player";
    EXPECT_TRUE(Logged("not a JSON object"));
}

TEST_F(RulesTest, AnActiveLevelThatNoLongerExistsIsForgotten) {
    // "Hewan" has three levels here, so index 7 is out of range. An empty category is what marks
    // that no level is active; the index reads 0 in this case, not the -1 seen after a finished
    // category.
    store.text = R"({"activeCategory":"Hewan","activeLevelIndex":7})";
    MakeAndLoad(Settings({2, 3}));
    EXPECT_EQ(rules->ActiveCategory(), "");
    EXPECT_EQ(rules->ActiveLevelIndex(), 0);
    // Here the category itself is unknown, whatever its index.
    store.text = R"({"activeCategory":"Gone","activeLevelIndex":0})";
    MakeAndLoad(Settings({2, 3}));
    EXPECT_EQ(rules->ActiveCategory(), "");
}

TEST_F(RulesTest, ABoardWhoseLastWordFlewWhenTheGameEndedIsCompletedAtStart) {
    MakeAndLoad(Settings({2}));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 1));
    ASSERT_TRUE(rules->StartLevel("Buah Buahan", 0));
    // Level 0 has to be complete beforehand, so that level 1 is the last open one and completing
    // it earns the category's hint.
    FinishBoard();
    rules->CompletionShown();
    ASSERT_EQ(rules->ActiveLevelIndex(), 1);
    for (const auto& [word, tiles] : std::vector<std::pair<std::string, std::vector<int>>>{{"cat", kCat}, {"dog", kDog}}) {
        ASSERT_TRUE(rules->OnWordFound(word, tiles));
        rules->WordLanded(At(2026, 12, 23));
    }
    // The save now holds a board with all its words found but no completion recorded, because
    // WordLanded was never called.
    ASSERT_TRUE(rules->OnWordFound("pig", kPig));  // the game ends while it flies

    Make(Settings({2}));
    // Load has to complete the board, since no word is left on it whose landing could do so. The
    // hint is awarded as in normal play, 2 + 1 = 3, and with no level left to play no category
    // stays active.
    rules->Load();
    EXPECT_TRUE(rules->CompletedLevels().count("Buah_Buahan_1"));
    EXPECT_EQ(rules->CurrentHints(), 3) << "the category's hint";
    EXPECT_TRUE(rules->SavedBoardStates().empty());
    EXPECT_EQ(rules->ActiveCategory(), "");
}

TEST_F(RulesTest, SaveFailuresAreLogged) {
    MakeAndLoad(Settings({1}));
    store.failWrites = true;
    // The start still succeeds: a failed write is logged, and the game goes on in memory.
    EXPECT_TRUE(rules->StartLevel("Buah Buahan", 0));
    EXPECT_TRUE(Logged("Could not write the save file: disk full"));
}

TEST_F(RulesTest, MenusReadProgressContinueTargetAndLocks) {
    // The ordinary levels number 3 + 10 + 0 = 13. The daily puzzles are not counted, and a
    // category without levels adds nothing.
    MakeAndLoad(Settings({3, 10, 0}));
    EXPECT_EQ(rules->OrdinaryProgress().fraction, 0.f);
    auto target = rules->GetContinueTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->category, "Buah Buahan");
    EXPECT_FALSE(target->resumes);

    for (int level : {0, 1, 2}) {
        ASSERT_TRUE(rules->StartLevel("Hewan", level));
        FinishBoard();
    }
    // StartLevel accepts level 5 although level 3 is unfinished, so the locks that LevelTypes
    // reports are for the menus and do not stop a start.
    ASSERT_TRUE(rules->StartLevel("Hewan", 5));
    FinishBoard();
    auto progress = rules->OrdinaryProgress();
    // Levels 0, 1, 2 and 5 of "Hewan" are done.
    EXPECT_EQ(progress.done, 4);
    EXPECT_EQ(progress.total, 13);
    using T = GameRules::LevelType;
    auto types = rules->LevelTypes(*rules->GetCategoryInfo("Hewan"));
    EXPECT_EQ(types, (std::vector<T>{T::Completed, T::Completed, T::Completed, T::Normal, T::Locked, T::Locked, T::Locked,
                                     T::Locked, T::Locked, T::Locked}))
        << "level 5, completed before, is locked behind level 3";
    // Level 5 is followed by level 6, which starts here and so becomes the one to continue, even
    // though level 3 is the first open level.
    rules->CompletionShown();
    target = rules->GetContinueTarget();
    EXPECT_EQ(target->category, "Hewan");
    EXPECT_EQ(target->levelIndex, 6) << "the level started behind the completion overlay";
    ASSERT_TRUE(rules->StartLevel("Hewan", 3));
    target = rules->GetContinueTarget();
    EXPECT_EQ(target->category, "Hewan");
    EXPECT_EQ(target->levelIndex, 3);
    EXPECT_TRUE(target->resumes);
}

TEST_F(RulesTest, WithNoOrdinaryLevelTheProgressIsZero) {
    // The daily puzzles are still there, but they count neither as progress nor as something to
    // continue.
    MakeAndLoad(Settings({}));
    EXPECT_EQ(rules->OrdinaryProgress().total, 0);
    // With a total of zero the fraction must be a plain 0, not the result of dividing 0 by 0.
    EXPECT_EQ(rules->OrdinaryProgress().fraction, 0.f);
    EXPECT_FALSE(rules->GetContinueTarget());
}

}  // namespace
