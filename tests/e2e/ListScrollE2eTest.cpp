// End-to-end: the pack list scrolled by finger to its far end and back. Rows that were out of
// sight when the list opened are laid out and take taps once they scroll in, and the rows at
// the top still do after scrolling back.
#include "E2eSupport.h"

namespace {

using namespace e2e;

const std::string kAssets = std::string(WG_E2E_SCRIPTS) + "/../../../assets/wordconnect";
const std::string kContent = "Canvas/Screens/pack/Scroll/Content";

// A save with every shipped level completed, so that every category opens.
std::string EverythingCompleted() {
    Json catalogue = Json::parse(ReadAll(kAssets + "/catalogue.json"), nullptr, false);
    Json levels = Json::array();
    if (catalogue.is_object())
        for (auto& pack : catalogue["packs"])
            for (auto& category : pack["categories"])
                for (auto& file : category["levelFiles"]) {
                    Json level = Json::parse(ReadAll(kAssets + "/" + file.get<std::string>()), nullptr, false);
                    if (level.is_object()) levels.push_back({{"id", level["id"]}, {"data", {{"completed", true}}}});
                }
    return Json{{"save", {{"levels", levels}, {"coins", 500}}}}.dump();
}

// Two long finger strokes from `fromY` to `toY` with the list left to settle.
std::string Strokes(int fromY, int toY) {
    std::string s;
    for (int stroke = 0; stroke < 2; ++stroke) {
        s += "press 540 " + std::to_string(fromY) + "\n";
        for (int i = 1; i <= 6; ++i) s += "move 540 " + std::to_string(fromY + (toY - fromY) * i / 6) + "\n";
        s += "release 540 " + std::to_string(toY) + "\nwait 1\n";
    }
    return s + "wait 1\n";
}

class ListScrollE2eTest : public E2eFixture {};

TEST_F(ListScrollE2eTest, RowsScrolledIntoViewAreWhereTheyTakeTapsBothWays) {
    std::ofstream(dataDir + "/save.json") << EverythingCompleted();
    // The last category's centre with the list at its end: content padding 80, pack padding 30,
    // half a 132-unit row above the bottom of the 1920-unit screen. The first one's with the list
    // at its top: 320 + padding 20 + a 130-unit pack header + 18 spacing + half a row.
    const std::string script = "tap Canvas/Screens/main/PacksButton\nwait 1\n"
                               "get " + kContent + "\n" +
                               Strokes(1750, 150) +
                               "get " + kContent + "\n"
                               "press 540 1744\nrelease 540 1744\nwait 1\n"
                               "get Canvas/TopBar/CategoryName\nget Canvas/TopBar/PackName\n"
                               "tap Canvas/TopBar/BackButton\nwait 1\n" +
                               Strokes(400, 1800) +
                               "get " + kContent + "\n"
                               "press 540 554\nrelease 540 554\nwait 1\n"
                               "get Canvas/TopBar/CategoryName\nget Canvas/TopBar/PackName\nstate\nquit\n";
    const std::string path = (root / "scroll.txt").string();
    std::ofstream(path) << script;
    Outcome r = Play(path, dataDir);
    ASSERT_EQ(r.status, 0) << r.raw;
    ASSERT_TRUE(r.AllOk()) << r.raw;
    auto gets = r.Gets();
    ASSERT_EQ(gets.size(), 7u) << r.raw;

    const Json& opened = gets[0]["rect"];
    const float height = opened["h"].get<float>();
    ASSERT_GT(height, 2.5f * 1600) << "rows at the far end start out of sight";
    EXPECT_FLOAT_EQ(opened["y"].get<float>(), 320);
    EXPECT_FLOAT_EQ(gets[1]["rect"]["y"].get<float>(), 1920 - height) << "scrolled to the end";
    EXPECT_EQ(gets[2]["text"], "Perasaan");
    EXPECT_EQ(gets[3]["text"], "Sekolahku");

    EXPECT_FLOAT_EQ(gets[4]["rect"]["y"].get<float>(), 320) << "scrolled back to the top";
    EXPECT_EQ(gets[5]["text"], "Rumah");
    EXPECT_EQ(gets[6]["text"], "Rumahku");
    EXPECT_EQ(r.States().back()["screen"], "level");
}

}  // namespace
