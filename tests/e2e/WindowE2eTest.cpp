// End-to-end: what a player at a desktop window meets beyond touches: the arrow keys' selection,
// Enter on a popup that has just opened, and windows of other shapes than the reference's.
#include "E2eSupport.h"

namespace e2e {
namespace {

class WindowE2eTest : public E2eFixture {
protected:
    // Collects the "selected" value of the answers that carry one, in script order, so entry k
    // belongs to the k-th key line of the script. Answers without that field are skipped rather
    // than recorded as empty, because an empty string already means that nothing is selected.
    static std::vector<std::string> Selections(const Outcome& outcome) {
        std::vector<std::string> out;
        for (const auto& answer : outcome.answers)
            if (answer.contains("selected")) out.push_back(answer["selected"]);
        return out;
    }
};

// Plays three scripts and compares the selection after each key press with a prefix. In the advert
// case the first three keys come while the close button is not yet pressable, so they must select
// nothing; after a further 3 seconds the same Down key must land on it.
TEST_F(WindowE2eTest, ArrowKeysSelectOnlyWhatThePlayerCanSee) {
    // Each key answer's selection starts with the expected text; an empty one means nothing
    // is selected.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        // One entry per key line of the script, in the same order. The advert script has four key
        // lines and so four entries; the last script has five Down and four Up, hence nine copies
        // of the prefix.
        std::vector<std::string> selected;
    } cases[] = {
        {"an advert whose close button cannot be pressed yet holds the selection",
         {"wait 1", "tap Canvas/Screens/main/PlayButton", "wait 1", "key Down", "key Right", "key Up", "wait 3",
          "key Down", "quit"},
         {"", "", "", "SampleAd/Card/Close"}},
        {"a popup's shade keeps the selection in the popup",
         {"tap Canvas/Screens/main/PlayButton", "wait 0.5", "tap Canvas/Screens/game/HintButton", "wait 0.5",
          "tap Canvas/Screens/game/MultiHintButton", "wait 1.5", "key Down", "key Left", "key Up", "quit"},
         std::vector<std::string>(3, "Canvas/Popups/LevelCompletePopup/")},
        {"screens parked beside the canvas between slides are never reached",
         {"load WordGame", "step 30", "key Down", "key Down", "key Down", "key Down", "key Down", "key Up", "key Up",
          "key Up", "key Up", "quit"},
         std::vector<std::string>(9, "Canvas/Screens/main/")},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The running index gives the cases separate run names: keys0, keys1 and keys2.
        const Outcome outcome = PlayLines("keys" + std::to_string(index++), c.lines);
        ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
        const auto selections = Selections(outcome);
        // Stops here on a mismatch, since the loop below uses k to index both lists and would read
        // past the end of the shorter one.
        ASSERT_EQ(selections.size(), c.selected.size()) << outcome.raw;
        for (size_t k = 0; k < selections.size(); ++k) {
            // rfind with position 0 is a starts-with test. An empty prefix would match whatever
            // was selected, so the "nothing selected" case needs its own branch with an exact
            // comparison.
            if (c.selected[k].empty()) EXPECT_EQ(selections[k], "") << "key " << k;
            else EXPECT_EQ(selections[k].rfind(c.selected[k], 0), 0u) << "key " << k << ": " << selections[k];
        }
    }
}

// Loads both word games in one run per window size and checks the rectangle of each banner area
// against the bottom of the canvas.
TEST_F(WindowE2eTest, BannerAreaStaysAtTheBottomEdgeOfAnyWindow) {
    // The canvas keeps the reference width; a window taller than 9:16 makes it taller than 1920.
    const struct {
        const char* size;
        // Expected height in canvas units, with the width held at 1080 (1920 * 9 / 16). For
        // 360x990 that is 1080 * 990 / 360 = 2970; for 540x960 it is 1080 * 960 / 540 = 1920.
        float canvasHeight;
    } windows[] = {{"540x960", 1920}, {"360x990", 2970}};
    // The script loads WordSearch before WordGame and asks for these paths by index, so the order
    // here has to match the order of the loads.
    const std::vector<std::string> banners = {"Canvas/Screens/main/ad_placement",           // word search
                                              "Canvas/Screens/categories/ad_placement"};    // word building
    for (const auto& window : windows) {
        SCOPED_TRACE(window.size);
        const Outcome outcome = PlayLines(std::string("banner-") + window.size,
                                          {"load WordSearch", "step 5", "get " + banners[0], "load WordGame", "step 5",
                                           "get " + banners[1], "quit"},
                                          window.size);
        ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
        const auto gets = outcome.Gets();
        ASSERT_EQ(gets.size(), banners.size()) << outcome.raw;
        for (const auto& banner : gets) {
            const Json& rect = banner["rect"];
            EXPECT_FLOAT_EQ(rect["h"].get<float>(), 150) << banner["path"];
            // y grows downwards, so y + h is the lower edge. A banner 150 high must start at about
            // 1770 in the 1920 canvas and at about 2820 in the 2970 one.
            EXPECT_NEAR(rect["y"].get<float>() + rect["h"].get<float>(), window.canvasHeight, 0.5f) << banner["path"];
        }
    }
}

// Five popups are opened in different ways, then get the same ending: read the popup, press
// Submit, wait a second, read it again. The popup's "active" flag must go from true to false.
TEST_F(WindowE2eTest, EnterPressesAPopupsMainButtonAsSoonAsItOpens) {
    // No arrow key comes first: the popup's main button must already hold the selection. Its
    // press closes the popup (or, for the scrambled-word start menu, starts the level and so
    // hides the menu).
    const struct {
        const char* what;
        // Script lines that bring the popup up. They must contain no get line, because the test
        // counts on exactly two get answers, and no arrow key, because that could set the
        // selection by itself.
        std::vector<std::string> opening;
        std::string popup;
    } cases[] = {
        {"the scrambled-word start menu", {"load CS_LevelMenu", "step 2", "tap Canvas/Levels/Content/Button1", "wait 1"},
         "StartCanvas"},
        {"the hub's no-advert popup", {"tap Canvas/TopBar/StoreButton", "wait 0.5"}, "Canvas/Popups/NoAdPopup"},
        {"the hub's settings popup", {"tap Canvas/Screens/main/Buttons/SettingsButton", "wait 1"},
         "Canvas/Popups/SettingsPopup"},
        {"the hub's reward popup",
         {"wait 1.5", "tap Canvas/TopBar/StoreButton", "wait 5.5", "tap SampleAd/Card/Close", "wait 1"},
         "Canvas/Popups/RewardAdGrantedPopup"},
        {"the word-connect level-complete popup",
         {"tap Canvas/Screens/main/PlayButton", "wait 0.5", "tap Canvas/Screens/game/HintButton", "wait 0.5",
          "tap Canvas/Screens/game/MultiHintButton", "wait 1.5"},
         "Canvas/Popups/LevelCompletePopup"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = c.opening;
        // The same path is read on both sides of the key press, so gets[0] is the state before
        // Enter and gets[1] the state after it.
        lines.insert(lines.end(), {"get " + c.popup, "key Submit", "wait 1", "get " + c.popup, "quit"});
        const Outcome outcome = PlayLines("enter" + std::to_string(index++), lines);
        ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
        const auto gets = outcome.Gets();
        ASSERT_EQ(gets.size(), 2u) << outcome.raw;
        // Without this check a popup that failed to open would pass, since it would also be
        // inactive in the second reading.
        ASSERT_TRUE(gets[0]["active"].get<bool>()) << "the popup is open before Enter";
        EXPECT_FALSE(gets[1]["active"].get<bool>()) << "Enter pressed the main button";
    }
}

// Measures the same screen in a 9:16 window and in a much taller one, then compares gaps between
// neighbouring parts instead of absolute positions, which are expected to differ.
TEST_F(WindowE2eTest, WordBuildingColumnStaysTogetherInATallWindow) {
    // The word grid, the board and the buttons under it keep their spacing in any window; a
    // taller one adds the same room above the column as below it.
    struct Column {
        // Rectangles as reported by get, with x-independent checks on "y" and "h". The member
        // order must match the order of the get lines in columnIn, since Column is filled by
        // position; room is the rectangle of screen_content, which holds the other five.
        Json header, grid, board, hint, restart, room;
    };
    auto columnIn = [this](const std::string& size) {
        const std::string game = "Canvas/Screens/game/screen_content";
        const Outcome outcome = PlayLines("column-" + size,
                                          {"load WordGame", "step 2", "tap Canvas/Screens/main/ContinueButton", "wait 1",
                                           "get " + game + "/Header", "get " + game + "/WordGrid", "get " + game + "/Board",
                                           "get " + game + "/HintButton", "get " + game + "/RestartButton", "get " + game,
                                           "quit"},
                                          size);
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used
        // in a lambda that returns a Column.
        EXPECT_TRUE(outcome.AllOk()) << outcome.raw;
        auto gets = outcome.Gets();
        EXPECT_EQ(gets.size(), 6u) << outcome.raw;
        // Keeps the six index reads below within range when answers are missing; the line above
        // has then already recorded the failure.
        gets.resize(6);
        return Column{gets[0]["rect"], gets[1]["rect"], gets[2]["rect"], gets[3]["rect"], gets[4]["rect"], gets[5]["rect"]};
    };
    auto bottom = [](const Json& rect) { return rect["y"].get<float>() + rect["h"].get<float>(); };
    auto top = [](const Json& rect) { return rect["y"].get<float>(); };
    const Column reference = columnIn("540x960");
    const Column tall = columnIn("360x990");
    // Makes sure the window size really changed the layout. If both runs gave the same room, the
    // gap comparisons below would hold without proving anything.
    ASSERT_GT(tall.room["h"].get<float>(), reference.room["h"].get<float>() + 500);

    EXPECT_NEAR(top(tall.hint) - bottom(tall.board), top(reference.hint) - bottom(reference.board), 0.5f)
        << "the hint button stays under the board";
    EXPECT_NEAR(top(tall.board) - bottom(tall.grid), top(reference.board) - bottom(reference.grid), 0.5f);
    // The restart and hint buttons must share a vertical centre, so their heights may differ.
    EXPECT_NEAR(top(tall.restart) + tall.restart["h"].get<float>() / 2, top(tall.hint) + tall.hint["h"].get<float>() / 2,
                0.5f);
    // How much the gap between header and word grid grew from the reference window to the tall
    // one.
    const float extraAbove = (top(tall.grid) - bottom(tall.header)) - (top(reference.grid) - bottom(reference.header));
    // The same growth below the column, from the hint button down to the lower edge of the room.
    const float extraBelow = (bottom(tall.room) - bottom(tall.hint)) - (bottom(reference.room) - bottom(reference.hint));
    EXPECT_NEAR(extraAbove, extraBelow, 1.0f);
    // The two gaps together must take up the whole growth of the room. If the room grew by 1050,
    // each gap would have to grow by about 525; a column that stretched would leave less for them.
    EXPECT_NEAR(extraAbove + extraBelow, tall.room["h"].get<float>() - reference.room["h"].get<float>(), 1.0f);
}

}  // namespace
}  // namespace e2e
