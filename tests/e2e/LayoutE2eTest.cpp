// End-to-end layout checks on the real program's screens: a button's label keeps room inside the
// button's rounded ends, and a text set beside an icon keeps clear of it. The script's `get`
// reports where a text is actually drawn (`textRect`), after any shrinking to fit.
#include "E2eSupport.h"

namespace e2e {
namespace {

class LayoutE2eTest : public E2eFixture {
protected:
    // The `get` answers of the paths, asked after the opening lines have run.
    std::vector<Json> GetAfter(const std::string& name, std::vector<std::string> lines,
                               const std::vector<std::string>& paths) const {
        for (const auto& path : paths) lines.push_back("get " + path);
        lines.push_back("quit");
        const Outcome outcome = PlayLines(name, lines);
        EXPECT_TRUE(outcome.AllOk()) << outcome.raw;
        auto gets = outcome.Gets();
        EXPECT_EQ(gets.size(), paths.size()) << outcome.raw;
        gets.resize(paths.size());
        return gets;
    }
    static float Left(const Json& rect) { return rect["x"].get<float>(); }
    static float Right(const Json& rect) { return rect["x"].get<float>() + rect["w"].get<float>(); }
};

const std::vector<std::string> kRewardPopup = {"wait 1.5", "tap Canvas/TopBar/StoreButton", "wait 5.5",
                                               "tap SampleAd/Card/Close", "wait 1"};

TEST_F(LayoutE2eTest, ButtonLabelsKeepRoomInsideTheirButtons) {
    // Each label's drawn text stays at least a quarter of the button's height from either side,
    // however long it is (the word-search options hold the longest labels).
    const std::string search = "Canvas/Screens/main/screen_content";
    const struct {
        const char* what;
        std::vector<std::string> opening;
        std::vector<std::string> buttons;
    } screens[] = {
        {"word-search options",
         {"load WordSearch", "step 3"},
         {search + "/modes/mode_0", search + "/modes/mode_1", search + "/modes/mode_2", search + "/difficulties/difficulty_0",
          search + "/difficulties/difficulty_1", search + "/difficulties/difficulty_2"}},
        {"hub main screen",
         {"wait 1"},
         {"Canvas/Screens/main/PlayButton", "Canvas/Screens/main/PacksButton", "Canvas/Screens/main/FreeCoinsButton"}},
        {"hub reward popup", kRewardPopup, {"Canvas/Popups/RewardAdGrantedPopup/Card/ClaimButton"}},
        {"word-building main screen", {"load WordGame", "step 2"}, {"Canvas/Screens/main/CategoryButton"}},
        {"scrambled-word start menu",
         {"load CS_LevelMenu", "step 2", "tap Canvas/Levels/Content/Button1", "wait 1"},
         {"StartCanvas/Card/StartButton"}},
    };
    int index = 0;
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.what);
        std::vector<std::string> paths;
        for (const auto& button : screen.buttons) paths.insert(paths.end(), {button, button + "/Text"});
        const auto gets = GetAfter("labels" + std::to_string(index++), screen.opening, paths);
        for (size_t k = 0; k + 1 < gets.size(); k += 2) {
            const Json& button = gets[k]["rect"];
            SCOPED_TRACE(gets[k + 1].value("text", ""));
            ASSERT_TRUE(gets[k + 1].contains("textRect")) << gets[k + 1].dump();
            const Json& text = gets[k + 1]["textRect"];
            const float room = button["h"].get<float>() / 4;
            EXPECT_GE(Left(text), Left(button) + room) << gets[k]["path"];
            EXPECT_LE(Right(text), Right(button) - room) << gets[k]["path"];
        }
    }
}

TEST_F(LayoutE2eTest, TextsBesideAnIconKeepClearOfIt) {
    const std::string row = "Canvas/Screens/categories/screen_content/List/Content/Category0";
    const std::vector<std::string> categories = {"load WordGame", "step 2", "tap Canvas/Screens/main/CategoryButton",
                                                 "wait 1"};
    const struct {
        const char* what;
        std::vector<std::string> opening;
        std::string icon, text;
    } cases[] = {
        {"the reward popup's coin and its amount", kRewardPopup, "Canvas/Popups/RewardAdGrantedPopup/Card/CoinMarker",
         "Canvas/Popups/RewardAdGrantedPopup/Card/CoinsText"},
        {"a word-building category's badge and name", categories, row + "/Badge", row + "/Name"},
        {"a word-building category's badge and progress", categories, row + "/Badge", row + "/Info"},
    };
    const float gap = 20;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto gets = GetAfter("beside" + std::to_string(index++), c.opening, {c.icon, c.text});
        ASSERT_TRUE(gets[1].contains("textRect")) << gets[1].dump();
        EXPECT_GE(Left(gets[1]["textRect"]), Right(gets[0]["rect"]) + gap) << gets[1]["text"];
    }
}

}  // namespace
}  // namespace e2e
