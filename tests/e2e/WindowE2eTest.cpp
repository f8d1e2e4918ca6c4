// End-to-end: what a player at a desktop window meets beyond touches: the arrow keys' selection
// and windows of other shapes than the reference's.
#include <fstream>

#include "E2eSupport.h"

namespace e2e {
namespace {

class WindowE2eTest : public E2eFixture {
protected:
    Outcome PlayLines(const std::string& name, const std::vector<std::string>& lines, const std::string& size = "") const {
        const fs::path path = root / (name + ".txt");
        std::ofstream out(path);
        for (const auto& line : lines) out << line << '\n';
        out.close();
        return Play(path.string(), (root / (name + "-data")).string(), 5, size);
    }
    static std::vector<std::string> Selections(const Outcome& outcome) {
        std::vector<std::string> out;
        for (const auto& answer : outcome.answers)
            if (answer.contains("selected")) out.push_back(answer["selected"]);
        return out;
    }
};

TEST_F(WindowE2eTest, ArrowKeysSelectOnlyWhatThePlayerCanSee) {
    // Each key answer's selection starts with the expected text; an empty one means nothing
    // is selected.
    const struct {
        const char* what;
        std::vector<std::string> lines;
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
        const Outcome outcome = PlayLines("keys" + std::to_string(index++), c.lines);
        ASSERT_TRUE(outcome.AllOk()) << outcome.raw;
        const auto selections = Selections(outcome);
        ASSERT_EQ(selections.size(), c.selected.size()) << outcome.raw;
        for (size_t k = 0; k < selections.size(); ++k) {
            if (c.selected[k].empty()) EXPECT_EQ(selections[k], "") << "key " << k;
            else EXPECT_EQ(selections[k].rfind(c.selected[k], 0), 0u) << "key " << k << ": " << selections[k];
        }
    }
}

TEST_F(WindowE2eTest, BannerAreaStaysAtTheBottomEdgeOfAnyWindow) {
    // The canvas keeps the reference width; a window taller than 9:16 makes it taller than 1920.
    const struct {
        const char* size;
        float canvasHeight;
    } windows[] = {{"540x960", 1920}, {"360x990", 2970}};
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
            EXPECT_NEAR(rect["y"].get<float>() + rect["h"].get<float>(), window.canvasHeight, 0.5f) << banner["path"];
        }
    }
}

}  // namespace
}  // namespace e2e
