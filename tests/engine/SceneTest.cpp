/*
 * Checks how scene loads replace, keep and refuse objects, and how a panel's offsets follow the
 * screen's safe area. The scene tests set up with LoadSceneNow and compare it with LoadScene,
 * which waits for the end of a frame. Survivors are looked up through World by path or tag, and
 * losses show in a destroy count. The safe area tests build a panel, call AdjustScreen by hand and
 * read the offsets back.
 */
#include "EngineFixture.h"
#include "shell/SafeArea.h"

using namespace Engine;

namespace {
int destroyed = 0;
// Sits on the marker objects and not on Music, so a Music copy that goes away doesn't raise the
// count.
class Counter : public Component {
public:
    void OnDestroy() override { ++destroyed; }
};

// Both scenes bring their own Music object, so loading one after the other puts a second copy next
// to the survivor.
void MusicScene(const std::string& marker) {
    GameObject* m = GameObject::Create("Music");
    m->tag = "music";
    m->AddComponent<Corvane::DontDestroy>();
    GameObject::Create(marker)->AddComponent<Counter>();
}
}  // namespace

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The count is shared by the tests of this process, so it has to start again from zero for
        // each one.
        destroyed = 0;
        SceneManager::Register("One", [] { MusicScene("OneMarker"); });
        SceneManager::Register("Two", [] { MusicScene("TwoMarker"); });
    }
};

TEST_F(SceneTest, LoadReplacesTheSceneAndKeepsOneMusicObject) {
    SceneManager::LoadSceneNow("One");
    EngineLoop::Frame();
    GameObject* first = World::FindByPath("Music");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("Two"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One") << "a load lands at the end of the frame";
    // The first frame ends with the load; the second runs with the new scene in place before the
    // copies are counted.
    EngineLoop::Frame();
    EngineLoop::Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(World::FindByPath("OneMarker"), nullptr);
    EXPECT_NE(World::FindByPath("TwoMarker"), nullptr);
    auto music = World::FindGameObjectsWithTag("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0], first) << "the first music object survives; the copy removed itself";
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndTheCurrentStays) {
    SceneManager::LoadSceneNow("One");
    EngineLoop::Frame();
    EXPECT_FALSE(SceneManager::LoadScene("WordSearch"));
    EngineLoop::Step(2);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    EXPECT_NE(World::FindByPath("OneMarker"), nullptr);
    EXPECT_TRUE(Log::Contains("Scene 'WordSearch' couldn't be loaded"));
}

// Keeper carries no tag, and two immediate loads follow with no frame between them.
TEST_F(SceneTest, UntaggedSurvivorOutlivesLoads) {
    SceneManager::Register("Plain", [] {
        GameObject::Create("Keeper")->AddComponent<Corvane::DontDestroy>();
    });
    SceneManager::LoadSceneNow("Plain");
    SceneManager::LoadSceneNow("One");
    SceneManager::LoadSceneNow("Two");
    EngineLoop::Frame();
    EXPECT_NE(World::FindByPath("Keeper"), nullptr);
}

class SafeAreaTest : public EngineTest {};

TEST_F(SafeAreaTest, WholeScreenSafeAreaZeroesVerticalOffsetsOnly) {
    Corvane::SafeAreaScript* s = nullptr;
    Build([&] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("Panel", canvas);
        panel->rect.Stretch(7, 30, 9, 40);
        s = panel->AddComponent<Corvane::SafeAreaScript>();
    });
    s->AdjustScreen();
    const auto& r = *s->RectSafe();
    // Nothing is cut off at the top or bottom, so the vertical insets 30 and 40 both become 0.
    EXPECT_FLOAT_EQ(r.offsetMax().y, 0);
    EXPECT_FLOAT_EQ(r.offsetMin().y, 0);
    EXPECT_FLOAT_EQ(r.offsetMin().x, 7) << "horizontal offsets keep their values";
    EXPECT_FLOAT_EQ(r.offsetMax().x, -9);
}

TEST_F(SafeAreaTest, NoCanvasLeavesTheRectangleAlone) {
    Corvane::SafeAreaScript* s = nullptr;
    Build([&] { s = GameObject::Create("Loose")->AddComponent<Corvane::SafeAreaScript>(); });
    Vec2 before = s->RectSafe()->offsetMax();
    s->AdjustScreen();
    EXPECT_EQ(s->RectSafe()->offsetMax(), before);
    EXPECT_TRUE(Log::Contains("has no canvas above it"));
}

TEST_F(SafeAreaTest, LowerMarginGoesToTheUpperEdge) {
    Screen::width = 1000;
    Screen::height = 2000;
    Screen::referenceResolution = {500, 1000};  // scale factor exactly 2
    // The area starts at y 100 and is 1850 high, which leaves 2000 - 100 - 1850 = 50 at the far
    // end. Divided by the scale factor 2, the 100 becomes -50 on offsetMax and the 50 becomes 25
    // on offsetMin.
    Screen::safeAreaOverride = {0, 100, 1000, 1850};
    Corvane::SafeAreaScript* s = nullptr;
    Build([&] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        s = GameObject::Create("Panel", canvas)->AddComponent<Corvane::SafeAreaScript>();
    });
    s->AdjustScreen();
    s->AdjustScreen();  // repeated calls give the same result
    EXPECT_FLOAT_EQ(s->RectSafe()->offsetMax().y, -50);
    EXPECT_FLOAT_EQ(s->RectSafe()->offsetMin().y, 25);
    Screen::referenceResolution = {1080, 1920};
    Screen::safeAreaOverride = {};
}
