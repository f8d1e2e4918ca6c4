// formed words as the scene answers them (sounds, board, selected letters); the wheel through drags.
// The judging rules themselves are tested on the core.
#include "WcFixture.h"

using namespace wctest;

namespace {
// One case of the table below: the words in before are formed silently first, then word is judged.
// foundAfter and extraAfter describe the whole record afterwards, so they include what the earlier
// words left there.
struct JudgeCase {
    std::string name;
    std::vector<std::string> before;  // formed first
    std::string word;
    std::string sound;
    std::vector<std::string> foundAfter;
    int extraAfter;
};
}  // namespace

class JudgeTest : public WcTest, public ::testing::WithParamInterface<JudgeCase> {};

TEST_P(JudgeTest, Outcome) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // g1: adu, dua; word file: uda, dua, aud, kata
    for (auto& w : GetParam().before) gc->OnWordSelected(w);
    // Clearing the history drops the sounds of the earlier words. Without it, a judged word that
    // stayed silent could still pass on the sound of the word before it.
    Engine::Audio::History().clear();
    gc->OnWordSelected(GetParam().word);
    EXPECT_EQ(Record().foundWords, GetParam().foundAfter);
    EXPECT_EQ(Record().extraWords, GetParam().extraAfter);
    // back() on an empty list is undefined, so a word that played nothing must stop the test here.
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().back(), GetParam().sound);
}

// Spelling is treated differently by kind. A level word matches in either case and is stored as
// the level spells it: ADU is recorded as adu. An extra word also matches in either case but is
// stored as the wheel spelled it, and its repeat test is exact: after uda, Uda counts as new and
// extraAfter goes to 2. A word in both lists, such as dua, is a level word and leaves the extra
// count at 0.
INSTANTIATE_TEST_SUITE_P(
    Words, JudgeTest,
    ::testing::Values(JudgeCase{"LevelWord", {}, "adu", "word-correct", {"adu"}, 0},
                      JudgeCase{"LevelWordCaseBlind", {}, "ADU", "word-correct", {"adu"}, 0},
                      JudgeCase{"ExtraWord", {}, "uda", "word-extra", {"uda"}, 1},
                      JudgeCase{"ExtraWordKeepsTheWheelSpelling", {}, "UDA", "word-extra", {"UDA"}, 1},
                      JudgeCase{"LevelWordAgain", {"adu"}, "adu", "word-already-found", {"adu"}, 0},
                      JudgeCase{"ExtraWordAgain", {"uda"}, "uda", "word-already-found", {"uda"}, 1},
                      JudgeCase{"ExtraWordAgainOtherCaseIsNew", {"uda"}, "Uda", "word-extra", {"uda", "Uda"}, 2},
                      JudgeCase{"Invalid", {}, "ddd", "word-invalid", {}, 0},
                      JudgeCase{"BothLevelWordAndInWordFileIsLevelWord", {}, "dua", "word-correct", {"dua"}, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(WcTest, FoundWordFillsTheGridAndTheBoard) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    // In the grid text each row ends with a slash, _ is a blank word cell and # a cell outside the
    // words. Here dua runs down column 0 and adu along row 2, sharing (2,0).
    EXPECT_EQ(Grid(), "_##/_##/___/");
    gc->OnWordSelected("adu");
    EXPECT_EQ(Grid(), "_##/_##/adu/");
    for (int c = 0; c < 3; ++c) EXPECT_EQ(grid->CellAt(2, c)->CurrentState, WordBoardCell::State::Found);
    EXPECT_EQ(grid->CellAt(0, 0)->CurrentState, WordBoardCell::State::Blank);
    EXPECT_EQ(grid->CellAt(2, 0)->letterText->text, "A") << "letters show upper-cased";
    // The selected-letters feedback: background fades, a copy of the letters rises.
    EXPECT_TRUE(Engine::Tween::IsTweening(selected->backgroundImage->gameObject()));
    // No frame has run yet, so the original text must turn transparent in the same call that
    // judges the word. Otherwise it would show under its rising copy.
    EXPECT_EQ(selected->selectedLettersText->color.a, 0.f);
}

TEST_F(WcTest, CrossingWordCompletedByAnotherIsRevealedFirst) {
    // adu on row 0; dua down column 1 from (0,1): they share 'd'.
    std::vector<PackInfo> packs = {Pack("P", {Category("C", 5, {GridLevel("x", "aud", 3, 3, {{"adu", false, 0, 0}, {"dua", true, 0, 1}, {"au", false, 2, 1}}),
                                                                 LevelL1("y")})})};
    BuildScene(packs);
    gc->StartLevel(0, 0, 0);
    // A target hint switches its mode off once used, so each of the two touches needs its own
    // toggle. They open the u at (1,1) and the a at (2,1), leaving only the d at (0,1) missing
    // from dua.
    gc->TogglePlayerSelectingHint();
    gc->OnWordGridCellClicked(1, 1);
    gc->TogglePlayerSelectingHint();
    gc->OnWordGridCellClicked(2, 1);
    EXPECT_EQ(grid->CellAt(1, 1)->CurrentState, WordBoardCell::State::Hint);
    // Forming adu fills that shared d, which completes dua without anyone forming it; both go into
    // the record. The third word, au, has its a shown at (2,1) but still lacks the u at (2,2), so
    // it must stay open.
    gc->OnWordSelected("adu");
    EXPECT_EQ(Record().foundWords, (std::vector<std::string>{"adu", "dua"}));
    for (int row = 0; row < 3; ++row) EXPECT_EQ(grid->CellAt(row, 1)->CurrentState, WordBoardCell::State::Found);
    EXPECT_EQ(grid->CellAt(2, 2)->CurrentState, WordBoardCell::State::Blank);
}

TEST_F(WcTest, ListLevelKeepsNoGrid) {
    BuildScene();
    gc->StartLevel(0, 0, 1);
    gc->OnWordSelected("ibu");
    // A list level has no shared cells to track, so its record keeps an empty characterGrid and
    // the board cells are looked up through the word itself.
    EXPECT_TRUE(Record().characterGrid.empty());
    for (auto* cell : list->GetWordGridCells(Word("ibu"))) EXPECT_EQ(cell->CurrentState, WordBoardCell::State::Found);
}

TEST_F(WcTest, DraggingOverTheWheelFormsAWord) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // letters a, u, d
    Frames(30);
    std::vector<std::string> updates, words;
    // The two listeners tell progress from result: the update event carries the whole string so
    // far at each new letter, while the word event comes once, when the drag ends.
    wheel->OnSelectedLettersUpdated.AddListener([&](std::string s) { updates.push_back(s); });
    wheel->OnWordSelected.AddListener([&](std::string s) { words.push_back(s); });
    Drag({LetterObject('a'), LetterObject('d'), LetterObject('u')});
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "ad", "adu"}));
    EXPECT_EQ(words, (std::vector<std::string>{"adu"}));
    // This shows that the wheel's event reaches the controller, since the test never calls
    // OnWordSelected itself. Selection and line must both be empty again, or the next drag would
    // start with old letters.
    EXPECT_TRUE(Record().HasFoundWord("adu"));
    EXPECT_TRUE(wheel->SelectedLetterUIs().empty());
    EXPECT_TRUE(gc->letterWheel->uiLine->LinePoints().empty());
    EXPECT_EQ(selected->selectedLettersText->text, "ADU") << "the formed word stays as written; its display is upper-cased";
}

TEST_F(WcTest, DraggingBackOverASelectedLetterChangesNothing) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(30);
    std::vector<std::string> updates;
    wheel->OnSelectedLettersUpdated.AddListener([&](std::string s) { updates.push_back(s); });
    // The second a is already selected, so it is neither added again nor taken as a step back. The
    // updates stop at ad.
    Drag({LetterObject('a'), LetterObject('d'), LetterObject('a')});
    EXPECT_EQ(updates, (std::vector<std::string>{"a", "ad"}));
}

TEST_F(WcTest, SelectThresholdIsInclusive) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(30);
    LetterUI* first = wheel->LetterUIs()[0];
    Engine::Vec2 p = wheel->LetterPosition(first);
    Engine::Affine toCanvas = wheel->gameObject()->WorldMatrix();
    Engine::Vec2 centre = wheel->gameObject()->LocalRect().Center();
    // LetterPosition is measured from the centre of the wheel's rectangle, while UpdateDrag takes
    // canvas coordinates. Adding the centre gives a point in the rectangle's own space, which the
    // world matrix then carries to the canvas.
    auto canvasAt = [&](Engine::Vec2 local) { return toCanvas.Apply(local + centre); };
    // The first probe lies half a unit outside the letter's reach and must select nothing; the
    // second lies a hundredth inside it, along the other axis, and must select.
    wheel->UpdateDrag(canvasAt(p + Engine::Vec2{wheel->selectThreshold + 0.5f, 0}));
    EXPECT_TRUE(wheel->SelectedLetterUIs().empty());
    wheel->UpdateDrag(canvasAt(p + Engine::Vec2{0, wheel->selectThreshold - 0.01f}));
    EXPECT_EQ(wheel->SelectedLetterUIs().size(), 1u);
}

TEST_F(WcTest, LineFollowsTheFingerOnlyBeyondTheThreshold) {
    BuildScene();
    gc->StartLevel(0, 0, 0);
    Frames(30);
    Engine::Affine toCanvas = wheel->gameObject()->WorldMatrix();
    Engine::Vec2 centre = wheel->gameObject()->LocalRect().Center();
    auto canvasAt = [&](Engine::Vec2 local) { return toCanvas.Apply(local + centre); };
    wheel->UpdateDrag(canvasAt({0, 0}));  // nothing selected: no line
    EXPECT_TRUE(wheel->uiLine->LinePoints().empty());
    Engine::Vec2 p = wheel->LetterPosition(wheel->LetterUIs()[0]);
    // On the letter itself the line has one point, the letter's. Moving 20 units past the
    // threshold adds a second point for the finger.
    wheel->UpdateDrag(canvasAt(p));
    EXPECT_EQ(wheel->uiLine->LinePoints().size(), 1u);
    wheel->UpdateDrag(canvasAt(p + Engine::Vec2{0, -(wheel->selectThreshold + 20)}));
    EXPECT_EQ(wheel->uiLine->LinePoints().size(), 2u);
}

// The letters that fly off after a judged word are copies set aside and used again: each
// word's copy must start as the word itself, whole, at the letters' place, whatever the copy
// did before, and play must not leave copies behind.
TEST_F(WcTest, FlyingLettersOfEachWordStartAsThatWord) {
    BuildScene();
    gc->StartLevel(0, 0, 0);  // level words adu, dua; extra words uda, aud
    // Collects the copies both shown and hidden, so the size of the result tells how many were
    // ever made and kept, not how many are in flight.
    auto copies = [&] {
        std::vector<GameObject*> out;
        for (size_t i = 0; i < selected->gameObject()->childCount(); ++i)
            if (GameObject* child = selected->gameObject()->GetChild(i); child->name == "SelectedLettersTextCopy")
                out.push_back(child);
        return out;
    };
    Engine::Vec2 lettersCentre = selected->selectedLettersText->gameObject()->WorldCenter();
    // An extra word shrinks its copy as it flies; the level word after it reuses that copy.
    for (const char* word : {"uda", "adu", "aud"}) {
        // The wheel is bypassed here, so the letters display must be given the word by hand before
        // it is judged.
        gc->OnSelectedLettersUpdated(word);
        gc->OnWordSelected(word);
        auto now = copies();
        ASSERT_FALSE(now.empty()) << word;
        GameObject* flying = now.back();
        ASSERT_TRUE(flying->activeSelf()) << word;
        auto* text = flying->GetComponent<Engine::Text>();
        EXPECT_EQ(text->text, DisplayLetters(word)) << word;
        EXPECT_FLOAT_EQ(text->color.a, 1) << word;
        EXPECT_EQ(flying->rect.localScale, (Engine::Vec2{1, 1})) << word;
        EXPECT_NEAR(flying->WorldCenter().x, lettersCentre.x, 0.01f) << word;
        EXPECT_NEAR(flying->WorldCenter().y, lettersCentre.y, 0.01f) << word;
        // Thirty frames let the flight finish, so the copy is hidden and free before the next word
        // asks for one. A second copy at this point would mean that the first was not taken up
        // again.
        Frames(30);
        for (GameObject* copy : copies()) EXPECT_FALSE(copy->activeSelf()) << word << ": a copy still shows";
        EXPECT_EQ(copies().size(), 1u) << word << ": one copy serves words judged one after another";
    }
    EXPECT_EQ(Engine::Tween::Count(), 0u) << "nothing is left animating once the copies landed";
}
