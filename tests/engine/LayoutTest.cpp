// Layout passes that skip unchanged groups and subtrees must place everything exactly where a
// pass that arranges every group would, for every kind of change, and do no arranging at all on
// a tree nobody touches.
#include <functional>
#include <sstream>

#include "EngineFixture.h"
#include "platform/UI.h"

using namespace Engine;

namespace {

// Handles that BuildTree fills in so that a change can reach the node it alters. They are raw
// pointers: once a change destroys row0 that handle is dead, which does no harm because Run uses
// nothing but canvas after applying the change.
struct Tree {
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* list = nullptr;
    VerticalLayoutGroup* listLayout = nullptr;
    GameObject* row0 = nullptr;
    GameObject* row1 = nullptr;
    LayoutElement* row1Element = nullptr;
    Text* label = nullptr;
    GameObject* bar = nullptr;
    Text* chip = nullptr;
    GameObject* hidden = nullptr;
    GameObject* grid = nullptr;
    GridLayoutGroup* gridLayout = nullptr;
    GameObject* deeper = nullptr;  // inside a subtree without any layout
};

// Sets the size alone and leaves anchors and pivot as Create made them, so a case that alters
// those starts from the defaults.
GameObject* Plain(const std::string& name, GameObject* parent, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->rect.sizeDelta = size;
    return go;
}

// Sized to its text on the axes asked for.
Text* FittedText(const std::string& name, GameObject* parent, const std::string& text, bool vertical = true) {
    GameObject* go = Plain(name, parent, {10, 10});
    auto* fitter = go->AddComponent<ContentSizeFitter>();
    fitter->horizontal = true;
    fitter->vertical = vertical;
    return go->AddComponent<Text>(text, 40);
}

// A vertical list with plain rows, a preferred-size row, a fitted text and a nested
// horizontal bar; a grid whose column count follows the canvas width; a plain subtree.
Tree BuildTree() {
    Tree t;
    World::BeginBuild();
    t.canvas = GameObject::Create("Canvas");
    t.canvas->AddComponent<Canvas>();
    t.panel = GameObject::CreateStretched("Panel", t.canvas, 40, 40, 40, 40);

    t.list = GameObject::Create("List", t.panel);
    // Pivot and anchor sit at the same point of the upper edge, so when the content changes the
    // list's height, that edge stays put and the opposite one moves.
    t.list->rect.SetAnchor({0.5f, 1});
    t.list->rect.pivot = {0.5f, 1};
    t.list->rect.sizeDelta = {600, 0};
    t.listLayout = t.list->AddComponent<VerticalLayoutGroup>();
    t.listLayout->padding = {10, 20, 30, 40};
    t.listLayout->spacing = 8;
    t.listLayout->childAlignment = TextAnchor::UpperCenter;
    // The list's height comes from its rows through this fitter, which is why sizeDelta starts
    // with a height of 0.
    t.list->AddComponent<ContentSizeFitter>();
    t.row0 = Plain("Row0", t.list, {200, 50});
    t.row1 = Plain("Row1", t.list, {300, 60});
    t.row1Element = t.row1->AddComponent<LayoutElement>();
    t.row1Element->preferredHeight = 70;
    t.label = FittedText("Label", t.list, "satu dua");
    t.bar = Plain("Bar", t.list, {0, 80});
    auto* barLayout = t.bar->AddComponent<HorizontalLayoutGroup>();
    barLayout->spacing = 6;
    barLayout->controlChildHeight = barLayout->forceExpandHeight = true;
    // Makes the bar's width depend on its children. A longer chip text widens the chip, then the
    // bar, and the list has to place the wider bar again, so one change must travel up through two
    // groups.
    t.bar->AddComponent<ContentSizeFitter>()->horizontal = true;
    t.chip = FittedText("Chip", t.bar, "tiga", false);  // the bar sets its height
    Plain("Square", t.bar, {50, 40});
    t.hidden = Plain("Hidden", t.list, {100, 30});
    t.hidden->SetActive(false);

    t.grid = GameObject::Create("Grid", t.panel);
    // Anchors from 0 to 1 across with a zero sizeDelta make the grid exactly as wide as the panel,
    // so canvas size and panel insets both reach it.
    t.grid->rect.SetAnchors({0, 0}, {1, 0.5f});
    t.grid->rect.sizeDelta = {0, 0};
    t.gridLayout = t.grid->AddComponent<GridLayoutGroup>();
    t.gridLayout->cellSize = {120, 100};
    // Each column takes 120 plus a gap of 10, so n columns need 130n - 10 units: 510 for four, 640
    // for five. A change of width matters to the grid when it crosses such a step.
    t.gridLayout->cellSpacing = {10, 10};
    // Seven is prime, so two to six columns leave the last row partly filled. With the two fixed
    // columns of a later case the rows hold 2, 2, 2 and 1. The 1 by 1 size is a placeholder for
    // cellSize.
    for (int i = 0; i < 7; ++i) Plain("Cell" + std::to_string(i), t.grid, {1, 1});

    // Three plain levels with no group on them, the kind of subtree a skipping pass can pass over.
    // The cases that add a group under Deeper check that it is looked at again.
    GameObject* deco = Plain("Deco", t.panel, {300, 300});
    GameObject* deep = Plain("Deep", deco, {200, 200});
    t.deeper = Plain("Deeper", deep, {150, 150});
    Plain("Leaf", t.deeper, {10, 10});
    Plain("Leaf2", t.deeper, {20, 10});
    World::EndBuild();
    return t;
}

// Every rectangle of the tree, inactive objects included, in tree order, with its path.
struct Snapshot {
    std::vector<std::string> paths;
    // Copies, not pointers: Run destroys the canvas before its snapshots are compared, and later
    // frames must not alter earlier ones. Entry i belongs to paths[i].
    std::vector<RectTransform> rects;
};

void Collect(const GameObject* go, Snapshot& out) {
    // The suffix makes the active state part of the path, so an object hidden in one run and shown
    // in the other counts as a difference between the trees.
    out.paths.push_back(go->Path() + (go->activeSelf() ? "" : " (inactive)"));
    out.rects.push_back(go->rect);
    for (auto& child : go->children()) Collect(child.get(), out);
}

Snapshot Take(const GameObject* root) {
    Snapshot s;
    Collect(root, s);
    return s;
}

// Anchors and pivot are compared along with position and size, because the same sizeDelta
// describes another rectangle under other anchors.
bool SameRect(const RectTransform& a, const RectTransform& b) {
    return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax && a.pivot == b.pivot &&
           a.anchoredPosition == b.anchoredPosition && a.sizeDelta == b.sizeDelta;
}

// Empty when both hold the same objects with the same rectangles; else the first difference.
std::string Difference(const Snapshot& a, const Snapshot& b) {
    // Must come before the loop. Collect adds one path and one rectangle per object, so equal
    // paths also prove that b.rects is long enough for every index used below.
    if (a.paths != b.paths) return "the trees differ";
    for (size_t i = 0; i < a.rects.size(); ++i)
        if (!SameRect(a.rects[i], b.rects[i])) {
            std::ostringstream out;
            out << a.paths[i] << ": position (" << a.rects[i].anchoredPosition.x << ", " << a.rects[i].anchoredPosition.y
                << ") size (" << a.rects[i].sizeDelta.x << ", " << a.rects[i].sizeDelta.y << ") against (" << b.rects[i].anchoredPosition.x
                << ", " << b.rects[i].anchoredPosition.y << ") size (" << b.rects[i].sizeDelta.x << ", " << b.rects[i].sizeDelta.y << ")";
            return out.str();
        }
    return "";
}

// One edit made to a settled tree. It may run frames of its own, and its name, stripped to letters
// and digits, becomes the test's name, so two names must differ in more than spaces and
// punctuation.
struct Change {
    const char* name;
    std::function<void(Tree&)> apply;
};

const Change kChanges[] = {
    {"row added", [](Tree& t) { Plain("NewRow", t.list, {250, 45}); }},
    {"row added at the front", [](Tree& t) { Plain("NewRow", t.list, {250, 45})->SetAsFirstSibling(); }},
    {"row destroyed at the end of the frame", [](Tree& t) { World::Destroy(t.row0); }},
    {"row destroyed at once", [](Tree& t) { World::DestroyImmediate(t.row0); }},
    {"row hidden", [](Tree& t) { t.row0->SetActive(false); }},
    {"hidden row shown", [](Tree& t) { t.hidden->SetActive(true); }},
    {"rows reordered", [](Tree& t) { t.row1->SetAsFirstSibling(); }},
    {"row moved to the grid", [](Tree& t) { t.row0->SetParent(t.grid); }},
    {"row size", [](Tree& t) { t.row0->rect.sizeDelta = {220, 90}; }},
    {"row anchors", [](Tree& t) { t.row0->rect.SetAnchors({0, 0}, {1, 0}); }},
    {"row pivot", [](Tree& t) { t.row0->rect.pivot = {0, 0}; }},
    {"row moved by hand", [](Tree& t) { t.row0->rect.anchoredPosition = {33, -44}; }},
    {"cell moved by hand", [](Tree& t) { t.grid->GetChild(2)->rect.anchoredPosition = {1, 2}; }},
    {"preferred height", [](Tree& t) { t.row1Element->preferredHeight = 120; }},
    {"preferred width", [](Tree& t) { t.row1Element->preferredWidth = 420; }},
    {"row ignores layout", [](Tree& t) { t.row1Element->ignoreLayout = true; }},
    {"layout element added", [](Tree& t) { t.row0->AddComponent<LayoutElement>()->preferredHeight = 15; }},
    {"flexible height with room", [](Tree& t) {
         // With the fitter on, the height would follow the content and the 900 would not last.
         // Turning it off leaves spare height, which the flexible row can then take up.
         t.list->GetComponent<ContentSizeFitter>()->vertical = false;
         t.list->rect.sizeDelta.y = 900;
         t.row1Element->flexibleHeight = 1;
     }},
    {"text longer", [](Tree& t) { t.label->text = "satu dua tiga empat lima"; }},
    {"text on two lines", [](Tree& t) { t.label->text = "satu\ndua"; }},
    {"font size", [](Tree& t) { t.label->fontSize = 64; }},
    {"text in the nested bar", [](Tree& t) { t.chip->text = "tiga puluh"; }},
    {"padding", [](Tree& t) { t.listLayout->padding.top = 70; }},
    {"spacing", [](Tree& t) { t.listLayout->spacing = 30; }},
    {"child alignment", [](Tree& t) { t.listLayout->childAlignment = TextAnchor::UpperRight; }},
    {"list width", [](Tree& t) { t.list->rect.sizeDelta.x = 500; }},
    {"panel insets", [](Tree& t) { t.panel->rect.Stretch(10, 200, 300, 10); }},
    {"list group disabled then enabled", [](Tree& t) {
         t.listLayout->SetEnabled(false);
         t.row0->rect.sizeDelta.y = 80;
         // This frame has to run while the group is off, so the row's new height goes by without
         // being arranged. Enabling the group must then place the rows again although its own
         // settings are the same as before.
         EngineLoop::Frame();
         t.listLayout->SetEnabled(true);
     }},
    {"grid cell size", [](Tree& t) { t.gridLayout->cellSize = {200, 80}; }},
    {"grid fixed columns", [](Tree& t) {
         t.gridLayout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         t.gridLayout->constraintCount = 2;
     }},
    {"canvas size", [](Tree&) { Screen::width = 720; }},
    {"group added deep in a plain subtree", [](Tree& t) { t.deeper->AddComponent<HorizontalLayoutGroup>()->spacing = 5; }},
    {"grouped object made deep in a plain subtree", [](Tree& t) {
         // Here the group arrives together with its object and children, unlike the case above,
         // which adds one to an object the passes have already seen.
         GameObject* box = Plain("Box", t.deeper, {100, 100});
         box->AddComponent<VerticalLayoutGroup>();
         Plain("A", box, {40, 20});
         Plain("B", box, {30, 20});
     }},
    {"grouped subtree changed while hidden, then shown", [](Tree& t) {
         t.hidden->SetActive(false);
         t.hidden->AddComponent<VerticalLayoutGroup>();
         t.hidden->AddComponent<ContentSizeFitter>();
         // Both frames run while the object is hidden, one before and one after the child is
         // added. A pass that took the hidden subtree as up to date would place the child wrongly
         // once it is shown.
         EngineLoop::Frame();
         Plain("A", t.hidden, {40, 25});
         EngineLoop::Frame();
         t.hidden->SetActive(true);
     }},
};

class LayoutChangeTest : public EngineTest, public ::testing::WithParamInterface<Change> {
protected:
    void TearDown() override {
        // The mode is shared by the whole process and the last Run leaves it off, so without this
        // later tests, such as those that count arrangements, would run with full passes.
        UILayout::SetIncremental(true);
        EngineTest::TearDown();
    }
    // The tree settled, then after the change, frame by frame.
    std::vector<Snapshot> Run(bool incremental, const Change& change) {
        // Set before the tree is built, so that the settling frames as well as the change run in
        // one mode.
        UILayout::SetIncremental(incremental);
        const int width = Screen::width, height = Screen::height;
        Tree tree = BuildTree();
        EngineLoop::Step(3);
        std::vector<Snapshot> frames{Take(tree.canvas)};
        change.apply(tree);
        // Each frame is kept, not just the last, so a layout that ends up right but one frame late
        // still fails. With the settled state that makes four snapshots.
        for (int i = 0; i < 3; ++i) {
            EngineLoop::Frame();
            frames.push_back(Take(tree.canvas));
        }
        World::DestroyImmediate(tree.canvas);
        // The canvas size case changes the global width to 720. Left so, the second run would
        // settle on another screen than the first and fail before its change was applied.
        Screen::width = width;
        Screen::height = height;
        return frames;
    }
};

TEST_P(LayoutChangeTest, PlacesAsAPassThatArrangesEverything) {
    const Change& change = GetParam();
    std::vector<Snapshot> skipping = Run(true, change);
    std::vector<Snapshot> full = Run(false, change);
    ASSERT_EQ(skipping.size(), full.size());
    // Stops here if the settled trees already differ, since the later frames would then say
    // nothing about the change.
    ASSERT_EQ(Difference(skipping[0], full[0]), "") << "before the change";
    for (size_t frame = 1; frame < skipping.size(); ++frame)
        EXPECT_EQ(Difference(skipping[frame], full[frame]), "") << change.name << ", frame " << frame << " after the change";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfChange, LayoutChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             std::string name;
                             // Test names may not contain spaces or punctuation, so "row added"
                             // becomes "rowadded". The cast is needed because isalnum is undefined
                             // for negative char values.
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

class LayoutWorkTest : public EngineTest {};

TEST_F(LayoutWorkTest, AStillTreeArrangesNothingAndAChangeOnlyUntilItSettles) {
    Tree tree = BuildTree();
    EngineLoop::Step(3);
    // The count is a running total, so the checks compare readings taken before and after some
    // frames instead of expecting fixed numbers.
    uint64_t settled = LayoutGroup::ArrangementCount();
    EngineLoop::Step(10);
    EXPECT_EQ(LayoutGroup::ArrangementCount(), settled) << "nothing changed";

    tree.chip->text = "tiga puluh";  // the bar widens, then the list around it
    EngineLoop::Step(3);
    uint64_t afterChange = LayoutGroup::ArrangementCount();
    EXPECT_GT(afterChange, settled);
    // Two groups over three frames give at most 2 * 3 = 6. If the grid were arranged in each of
    // those frames as well, the count would be 9.
    EXPECT_LE(afterChange - settled, 6u) << "only the bar and the list re-arrange";
    EngineLoop::Step(10);
    EXPECT_EQ(LayoutGroup::ArrangementCount(), afterChange) << "settled again";
}

TEST_F(LayoutWorkTest, ASettledGroupStillRestoresARowMovedByHand) {
    Tree tree = BuildTree();
    EngineLoop::Step(3);
    const Vec2 placed = tree.row0->rect.anchoredPosition;
    // No setting of the group changes here, only the result of its last arrangement, so a skip
    // that looked at the group's inputs alone would leave the row displaced.
    tree.row0->rect.anchoredPosition = placed + Vec2{25, 25};
    EngineLoop::Frame();
    EXPECT_EQ(tree.row0->rect.anchoredPosition, placed);
}

// A group type that does not list what it reads is arranged on every pass.
class CountingGroup : public LayoutGroup {
public:
    int arranged = 0;
    void Arrange() override { ++arranged; }
};

TEST_F(LayoutWorkTest, AGroupThatDoesNotListItsSettingsArrangesEveryPass) {
    Tree tree = BuildTree();
    auto* group = tree.deeper->AddComponent<CountingGroup>();
    // Four frames must give exactly four calls, which rules out a second arrangement within a
    // frame as well as a skipped one.
    EngineLoop::Step(4);
    EXPECT_EQ(group->arranged, 4);
}

}  // namespace
