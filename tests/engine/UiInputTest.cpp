/*
 * Drives the engine's UI the way a player would and checks what the scene does in return. Pointer
 * and key helpers inject one event and run one frame, so a press and its release are handled in
 * separate frames. Input tests build their objects under a canvas that the fixture makes afresh,
 * and read results from counters, the current selection or world bounds. The later tests leave
 * input aside: text layout, world matrices and redrawn text are compared with values worked out
 * another way. Layout groups and scroll content need a layout rebuild before their bounds are
 * read.
 */
#include "EngineFixture.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace Engine;

namespace {
// Keeps a record of the drag callbacks and takes no other action, so a test can tell how many of
// each kind reached the object it sits on.
class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    int begins = 0, drags = 0, ends = 0;
    // Sum of the deltas passed to OnDrag. Movement that comes without an OnDrag call, such as a
    // small move below the drag threshold, is not in it.
    Vec2 travelled;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        travelled = travelled + e.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

// Canvas point (y up) to the pixel the back end would report.
void Pointer(InputEvent::Type t, Vec2 canvas) {
    InputEvent e;
    e.type = t;
    // Tests think in canvas units, while the event carries pixels; converting here keeps them
    // independent of the window size.
    e.pixel = Input::CanvasToPixel(canvas);
    // Injecting just queues the work for the frame that follows. Two events are never put into the
    // same frame by this helper.
    EngineLoop::Inject(e);
    EngineLoop::Frame();
}
void Tap(Vec2 c) {
    Pointer(InputEvent::Type::PointerDown, c);
    Pointer(InputEvent::Type::PointerUp, c);
}
// Runs two frames, the second for the release. On return the engine is therefore still in the
// frame that saw the key go up, which a check such as GetButtonUp relies on.
void PressKey(Engine::Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    EngineLoop::Inject(e);
    EngineLoop::Frame();
    // The event is reused, so the release carries the same key as the press.
    e.type = InputEvent::Type::KeyUp;
    EngineLoop::Inject(e);
    EngineLoop::Frame();
}

// The Image gives the object a surface that pointer rays can hit, even with no Button on it; the
// covers and shades below depend on that. With the default anchors, a position of {0, 0} is the
// middle of the parent.
GameObject* Box(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    go->rect.anchoredPosition = pos;
    go->rect.sizeDelta = size;
    go->AddComponent<Image>();
    return go;
}
}  // namespace

class UiInputTest : public EngineTest {
protected:
    GameObject* canvas = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Build([&] {
            canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
        });
    }
    // The listener keeps the raw pointer, so the counter must outlive the button's last press. In
    // these tests it is a local of the test body.
    Button* MakeButton(const std::string& name, Vec2 pos, int* counter) {
        GameObject* go = Box(canvas, name, pos, {300, 120});
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([counter] { ++*counter; });
        return b;
    }
};

// The cases run in order on one scene and build on each other: what one arranges is still there
// for the next.
TEST_F(UiInputTest, HitTestingRoutesTapsToTheTopmostTarget) {
    int a = 0, b = 0;
    Button* ba = MakeButton("A", {0, 0}, &a);
    MakeButton("B", {0, -400}, &b);
    // A button at {0, 0} lands on (540, 960), the middle of a 1080 by 1920 canvas.
    Vec2 centreA = ba->gameObject()->WorldCenter();
    EXPECT_EQ(centreA, (Vec2{540, 960}));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int expectA;
    };
    // Set by the third case and used by the fourth. The lambdas capture it by reference, so the
    // later one sees the object the earlier one made.
    GameObject* cover = nullptr;
    // Cases that expect 0 follow a state in which the tap would count, or restore it first: the
    // third makes the button pressable again so that the cover alone explains the 0.
    const Case cases[] = {
        {"plain tap", [] {}, 1},
        {"not pressable", [&] { ba->interactable = false; }, 0},
        {"covered by a later sibling", [&] { ba->interactable = true; cover = Box(canvas, "Cover", {0, 0}, {600, 600}); }, 0},
        {"cover lets rays through", [&] { cover->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1},
        {"a higher canvas on top", [&] {
             // A separate root canvas, not a child of the first. The case before it lets the tap
             // through again, so the 0 here comes from Shade, which has an Image and no Button.
             GameObject* top = GameObject::Create("Top");
             top->AddComponent<Canvas>(5);
             Box(top, "Shade", {0, 0}, {2000, 4000});
         }, 0},
    };
    for (const auto& c : cases) {
        // Reset per case, so expectA is the count for one tap and not a running total.
        a = 0;
        c.arrange();
        Tap(centreA);
        EXPECT_EQ(a, c.expectA) << c.what;
    }
    // B spans 500 to 620 in height and the taps land at 960, so no case may reach it, even when A
    // refuses the press.
    EXPECT_EQ(b, 0);
}

// The button has no drag handler of its own, so a drag that starts on it has to travel up to the
// panel that has one.
TEST_F(UiInputTest, DragGoesToTheDragHandlerAndCancelsTheClick) {
    int clicks = 0;
    GameObject* panel = Box(canvas, "Panel", {0, 0}, {800, 800});
    auto* probe = panel->AddComponent<DragProbe>();
    Button* inner = MakeButton("Inner", {0, 0}, &clicks);
    // MakeButton parents to the canvas. Moving the button under the panel is what makes the panel
    // its ancestor; both are centred, so it stays in the middle.
    inner->gameObject()->SetParent(panel);
    Vec2 c = inner->gameObject()->WorldCenter();
    Pointer(InputEvent::Type::PointerDown, c);
    Pointer(InputEvent::Type::PointerMove, c + Vec2{4, 0});
    EXPECT_EQ(probe->begins, 0) << "below the drag threshold";
    // Now 60 from the press, past the threshold: this one move gives both the begin and the first
    // drag.
    Pointer(InputEvent::Type::PointerMove, c + Vec2{0, 60});
    Pointer(InputEvent::Type::PointerMove, c + Vec2{0, 100});
    // Released on the button where the press began, so nothing but the drag can explain a missing
    // click. The jump back from 100 adds no drag event: drags stays 2.
    Pointer(InputEvent::Type::PointerUp, c);
    EXPECT_EQ(probe->begins, 1);
    EXPECT_EQ(probe->drags, 2);
    EXPECT_EQ(probe->ends, 1);
    // The two drags bring 60 and then 40. The sideways 4 of the first move does not touch y.
    EXPECT_NEAR(probe->travelled.y, 100, 0.01);
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
}

TEST_F(UiInputTest, KeyboardNavigationAndSubmit) {
    int top = 0, mid = 0, low = 0;
    MakeButton("Top", {0, 300}, &top);
    MakeButton("Mid", {0, 0}, &mid);
    // Placed where the third Down would land if it were pressable.
    MakeButton("Low", {0, -300}, &low)->interactable = false;
    PressKey(Engine::Key::Down);
    ASSERT_NE(EventSystem::currentSelected(), nullptr);
    EXPECT_EQ(EventSystem::currentSelected()->name, "Top") << "the first arrow selects the topmost control";
    PressKey(Engine::Key::Down);
    EXPECT_EQ(EventSystem::currentSelected()->name, "Mid");
    PressKey(Engine::Key::Down);
    EXPECT_EQ(EventSystem::currentSelected()->name, "Mid") << "an unpressable control is skipped";
    PressKey(Engine::Key::Return);
    EXPECT_EQ(mid, 1);
    // Holds because PressKey ends on the release frame; another frame run before this line would
    // break it.
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
}

TEST_F(UiInputTest, KeyboardTakesOnlyControlsOnTheCanvas) {
    int here = 0, parked = 0;
    Button* near = MakeButton("Here", {0, 300}, &here);
    // Its centre is at x = 540 + 1080 = 1620 and its left edge at 1470, well past the canvas edge
    // at 1080. It shares Here's height, so it is the obvious target for Right.
    Button* away = MakeButton("Parked", {1080, 300}, &parked);  // a screen waiting beside the canvas
    // A list whose lower row lies below its viewport and below the canvas's bottom edge.
    GameObject* view = Box(canvas, "List", {0, -300}, {400, 300});
    ScrollRect* scroll = ScrollRect::MakeScrollView(view);
    // The content is 2400 high in a viewport of 300. The two rows lie 1350 apart, so they can't
    // both be in view and reaching LowRow must scroll.
    scroll->content->rect.sizeDelta = {0, 2400};
    Box(scroll->content, "TopRow", {0, 1050}, {300, 120})->AddComponent<Button>();
    GameObject* lowRow = Box(scroll->content, "LowRow", {0, -300}, {300, 120});
    lowRow->AddComponent<Button>();
    UILayout::Rebuild();
    ASSERT_LT(lowRow->WorldCenter().y, 0) << "the fixture puts the row off the canvas";

    // Order matters: each arrow starts from the selection the step before left behind.
    const struct {
        Engine::Key key;
        const char* selected;
        const char* why;
    } steps[] = {
        {Engine::Key::Down, "Here", "the first arrow starts from the topmost control on the canvas"},
        {Engine::Key::Right, "Here", "the parked screen's control is not on the canvas"},
        {Engine::Key::Down, "TopRow", "into the list"},
        {Engine::Key::Down, "LowRow", "a row out of sight is reached through its list"},
    };
    for (const auto& step : steps) {
        PressKey(step.key);
        // An assertion that stops the test, since the next line reads the selected object's name.
        ASSERT_NE(EventSystem::currentSelected(), nullptr) << step.why;
        EXPECT_EQ(EventSystem::currentSelected()->name, step.selected) << step.why;
    }
    // Read after the key presses, so the row's bounds include the scrolling. The row is 120 high
    // and the viewport 300, so both edges can fit at once; 0.5 allows for rounding.
    Rect viewport = view->WorldBounds(), row = lowRow->WorldBounds();
    EXPECT_GE(row.y, viewport.y - 0.5f) << "the list scrolled the selected row into view";
    EXPECT_LE(row.yMax(), viewport.yMax() + 0.5f);

    // Selecting by code gets round the navigation, which would not have chosen this control.
    EventSystem::SetSelected(away->gameObject());
    PressKey(Engine::Key::Return);
    EXPECT_EQ(parked, 0) << "a control left selected on a screen that slid away is not pressed";
    PressKey(Engine::Key::Down);
    ASSERT_NE(EventSystem::currentSelected(), nullptr);
    EXPECT_NE(EventSystem::currentSelected(), away->gameObject()) << "the next arrow comes back to the canvas";

    // A popup on the same canvas: its shade covers everything drawn before it.
    GameObject* shade = Box(canvas, "Shade", {0, 0}, {2000, 4000});
    int ok = 0;
    // As a child of the shade, Ok is drawn after it and stays reachable, while the controls made
    // earlier are covered.
    MakeButton("Ok", {0, -600}, &ok)->gameObject()->SetParent(shade);
    UILayout::Rebuild();
    EventSystem::SetSelected(near->gameObject());
    PressKey(Engine::Key::Return);
    EXPECT_EQ(here, 0) << "a control under the shade is not pressed";
    // The selection starts on the covered Here, so Up has to bring it into the popup; Down and
    // Left then find nowhere else to go.
    for (Engine::Key key : {Engine::Key::Up, Engine::Key::Down, Engine::Key::Left}) {
        PressKey(key);
        ASSERT_NE(EventSystem::currentSelected(), nullptr);
        EXPECT_EQ(EventSystem::currentSelected()->name, "Ok") << "the selection stays in the popup";
    }
    PressKey(Engine::Key::Return);
    EXPECT_EQ(ok, 1);
}

TEST_F(UiInputTest, VerticalLayoutWithFitterAndGrid) {
    GameObject* list = GameObject::Create("List", canvas);
    // The height of 10 does not last: the fitter replaces it with the height its rows need.
    list->rect.sizeDelta = {500, 10};
    auto* vl = list->AddComponent<VerticalLayoutGroup>();
    vl->padding = {10, 10, 20, 20};
    vl->spacing = 5;
    list->AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 3; ++i) GameObject::Create("Row", list)->rect.sizeDelta = {100, 50};
    GameObject* skipped = GameObject::Create("Off", list);
    skipped->SetActive(false);
    UILayout::Rebuild();
    // 20 + 150 + 10 + 20 = 200. The inactive child adds neither a row nor a third gap.
    EXPECT_FLOAT_EQ(list->Size().y, 20 + 3 * 50 + 2 * 5 + 20);
    Rect first = list->GetChild(0)->WorldBounds(), second = list->GetChild(1)->WorldBounds();
    Rect box = list->WorldBounds();
    EXPECT_FLOAT_EQ(box.yMax() - first.yMax(), 20);
    // With y up, first.y is the first row's bottom edge and second.yMax() the second row's top
    // edge, so the difference is the gap.
    EXPECT_FLOAT_EQ(first.y - second.yMax(), 5);
    EXPECT_FLOAT_EQ(first.x - box.x, 10);

    GameObject* grid = GameObject::Create("Grid", canvas);
    grid->rect.sizeDelta = {400, 400};
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Index 4 falls in row 4 / 3 = 1 and column 4 % 3 = 1. The width of 400 would hold four cells
    // of 100, which would put it in column 0, so the check at the end proves the constraint is
    // used.
    g->constraintCount = 3;
    for (int i = 0; i < 5; ++i) GameObject::Create("Cell", grid);
    UILayout::Rebuild();
    Rect c0 = grid->GetChild(0)->WorldBounds(), c4 = grid->GetChild(4)->WorldBounds();
    EXPECT_FLOAT_EQ(c4.x - c0.x, 100) << "the fifth cell is second in the second row";
    EXPECT_FLOAT_EQ(c0.y - c4.y, 100);
}

TEST(TextLayout, WrapsAndShrinksToFit) {
    Text t("satu dua tiga empat lima", 50);
    // Layout writes the font size it settled on here, and the widths below must be measured at
    // that size, not at t.fontSize.
    float used = 0;
    auto lines = t.Layout(10000, 1000, used);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(used, 50);
    lines = t.Layout(300, 1000, used);
    EXPECT_GT(lines.size(), 1u);
    for (auto& l : lines) EXPECT_LE(FontMetrics::Get().Width(t.font, used, l), 300.5f);
    // Without wrapping, a smaller font is the remaining way to fit the width.
    t.wrap = false;
    lines = t.Layout(300, 80, used);
    EXPECT_LT(used, 50) << "an unwrapped line too wide for its box shrinks";
    EXPECT_LE(FontMetrics::Get().Width(t.font, used, lines[0]), 300.5f);
}

TEST_F(UiInputTest, ScrollRectDragsContentWithinLimits) {
    GameObject* view = Box(canvas, "View", {0, 0}, {400, 400});
    view->AddComponent<RectMask>();
    auto* sr = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view);
    // Anchored along the view's top edge with the pivot on top: anchoredPosition.y is 0 at the
    // start of the list and grows as the content is pulled up.
    content->rect.anchorMin = {0, 1};
    content->rect.anchorMax = {1, 1};
    content->rect.pivot = {0.5f, 1};
    // The content is as wide as the view and 1000 high; less the view's 400, that leaves 600 to
    // scroll.
    content->rect.sizeDelta = {0, 1000};
    sr->content = content;
    Vec2 c = view->WorldCenter();
    Pointer(InputEvent::Type::PointerDown, c);
    for (int i = 1; i <= 10; ++i) Pointer(InputEvent::Type::PointerMove, c + Vec2{0, 30.f * static_cast<float>(i)});
    Pointer(InputEvent::Type::PointerUp, c + Vec2{0, 300});
    EXPECT_GT(content->rect.anchoredPosition.y, 200);
    // Lets motion left over from the drag die down before the limits are checked.
    EngineLoop::Step(240);
    EXPECT_GE(content->rect.anchoredPosition.y, 0);
    EXPECT_LE(content->rect.anchoredPosition.y, 600) << "settles within the scroll range";
    // Something outside the mask can't be hit through it.
    GameObject* far = Box(content, "Far", {0, -900}, {300, 80});
    far->AddComponent<Button>();
    UILayout::Rebuild();
    Vec2 farCentre = far->WorldCenter();
    // Far's centre is 1400 below the content's top, and scrolling by at most 600 shows no more
    // than the first 1000.
    if (!view->WorldBounds().Contains(farCentre)) {
        EXPECT_NE(UIRenderer::Raycast(farCentre), far);
    }
}

// The world matrix is found in one walk up the tree; it must equal the composition of every
// level's own matrix, whatever the anchors, pivots, rotations and scales, for shallow trees and
// for trees deeper than the walk's inline storage.
class WorldMatrixDepthTest : public EngineTest, public ::testing::WithParamInterface<int> {};

// The depth must be at least 1: with 0 the leaf would be the root, and its parent is used below.
TEST_P(WorldMatrixDepthTest, EqualsTheCompositionOfLocalMatrices) {
    GameObject* root = GameObject::Create("Root");
    root->rect.Stretch(10, 20, 30, 40);
    GameObject* leaf = root;
    for (int level = 0; level < GetParam(); ++level) {
        GameObject* child = GameObject::Create("Level" + std::to_string(level), leaf);
        // Anchors, rotation and scale change at steps of 3, 4 and 5 levels, so neighbouring levels
        // mix them differently. A depth of 6 already has all three: anchors at 0 and 3, rotation
        // at 1 and 5, scale at 2.
        if (level % 3 == 0) child->rect.SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
        child->rect.pivot = {0.3f, 0.8f};
        child->rect.sizeDelta = {-4.f - static_cast<float>(level), 3};
        child->rect.anchoredPosition = {1.5f * static_cast<float>(level), -2};
        if (level % 4 == 1) child->rect.localRotation = 7;
        if (level % 5 == 2) child->rect.localScale = {1.1f, 0.9f};
        leaf = child;
    }
    Affine expected = leaf->LocalMatrix();
    // Climbs from the leaf and multiplies each ancestor on the left, so the leaf's own matrix
    // applies first.
    for (const GameObject* g = leaf->parent(); g; g = g->parent()) expected = g->LocalMatrix() * expected;
    Affine got = leaf->WorldMatrix();
    // Exact comparison on purpose of the rule: float products depend on their grouping, so a walk
    // that multiplies in another order can fail here by the last bit.
    EXPECT_EQ(got.a, expected.a);
    EXPECT_EQ(got.b, expected.b);
    EXPECT_EQ(got.c, expected.c);
    EXPECT_EQ(got.d, expected.d);
    EXPECT_EQ(got.tx, expected.tx);
    EXPECT_EQ(got.ty, expected.ty);

    Affine parent;
    Vec2 size;
    leaf->WorldMatrices(&parent, &size);
    Affine parentExpected = leaf->parent()->WorldMatrix();
    EXPECT_EQ(parent.tx, parentExpected.tx);
    EXPECT_EQ(parent.ty, parentExpected.ty);
    EXPECT_EQ(size, leaf->Size());
    EXPECT_EQ(leaf->WorldCenter(), expected.Apply(leaf->LocalRect().Center()));

    Vec2 target{321, 654};
    // Setting a world position has to work back through all the parents' rotations and scales, so
    // this check has a tolerance where the ones above have none.
    leaf->SetWorldPosition(target);
    EXPECT_NEAR(leaf->WorldPosition().x, target.x, 0.01f);
    EXPECT_NEAR(leaf->WorldPosition().y, target.y, 0.01f);
}
// If the walk's inline storage grows, the largest depth must stay above it.
INSTANTIATE_TEST_SUITE_P(Depths, WorldMatrixDepthTest, ::testing::Values(1, 6, 40));

// Texts keep their worked-out lines between frames; any change they depend on must show.
struct TextChange {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    // Runs on two separate texts, so it should set fixed values and not build on what was there.
    std::function<void(Text&, GameObject&)> apply;
};
class TextRedrawTest : public EngineTest, public ::testing::WithParamInterface<TextChange> {};

std::vector<DrawCommand> DrawnText(Text& text) {
    DrawList out;
    text.Draw(out, Affine{}, 1);
    return out.commands;
}

// Kept is drawn before the change and Fresh is first drawn after it. Lines wrongly carried over
// from the first draw would make the two differ.
TEST_P(TextRedrawTest, DrawsWhatAFreshTextWithTheSameSettingsDraws) {
    auto make = [](const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->rect.sizeDelta = {400, 200};
        auto* t = go->AddComponent<Text>("DUA KATA LAGI", 60);
        return t;
    };
    Text* kept = make("Kept");
    DrawnText(*kept);  // worked out once, as on an earlier frame
    GetParam().apply(*kept, *kept->gameObject());
    Text* fresh = make("Fresh");
    GetParam().apply(*fresh, *fresh->gameObject());
    auto a = DrawnText(*kept), b = DrawnText(*fresh);
    // Must stop the test on a mismatch, as the loop indexes both lists by the first one's size.
    ASSERT_EQ(a.size(), b.size()) << GetParam().name;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text) << GetParam().name;
        EXPECT_EQ(a[i].fontSize, b[i].fontSize) << GetParam().name;
        EXPECT_EQ(a[i].rect.x, b[i].rect.x) << GetParam().name;
        EXPECT_EQ(a[i].rect.y, b[i].rect.y) << GetParam().name;
        EXPECT_EQ(a[i].rect.w, b[i].rect.w) << GetParam().name;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Changes, TextRedrawTest,
    ::testing::Values(TextChange{"text", [](Text& t, GameObject&) { t.text = "TIGA"; }},
                      TextChange{"font_size", [](Text& t, GameObject&) { t.fontSize = 30; }},
                      TextChange{"narrower", [](Text&, GameObject& go) { go.rect.sizeDelta.x = 150; }},
                      TextChange{"no_wrap", [](Text& t, GameObject& go) {
                                     go.rect.sizeDelta.x = 150;
                                     t.wrap = false;
                                     t.shrinkToFit = false;
                                 }},
                      TextChange{"min_size", [](Text& t, GameObject& go) {
                                     // A box this small forces the text down from 60, which is
                                     // when a minimum of 40 has a say.
                                     go.rect.sizeDelta = {90, 40};
                                     t.minFontSize = 40;
                                 }},
                      TextChange{"line_spacing", [](Text& t, GameObject& go) {
                                     // Narrowed as well because spacing shows between lines, and
                                     // in the wide box the text may take just one.
                                     go.rect.sizeDelta.x = 150;
                                     t.lineSpacing = 1.5f;
                                 }},
                      TextChange{"glyph_positions", [](Text& t, GameObject&) {
                                     t.glyphPositions = {{0, 0}, {10, 0}, {20, 0}};
                                 }}),
    [](const ::testing::TestParamInfo<TextChange>& info) { return std::string(info.param.name); });
