/*
 * Checks the order in which components get their lifecycle calls, and how objects are found,
 * ordered, moved and destroyed. Recorder components append "name:Call" entries to one shared list,
 * which Take hands over and empties, so an expectation sees just the calls made since the list was
 * last emptied. Build assembles a scene whose active objects wake when it ends, and
 * EngineLoop::Frame then drives starts, updates and delayed destruction. Destroyer adds
 * destruction from inside a handler, which the parameterised test tries while a tree is being
 * shown and while it is being hidden.
 */
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"

using namespace Engine;

namespace {
// Shared by all recorders and kept from one test to the next, so a test that reads it clears it
// first.
std::vector<std::string> events;

class Recorder : public Component {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { events.push_back(name + ":Awake"); }
    void OnEnable() override { events.push_back(name + ":OnEnable"); }
    void Start() override { events.push_back(name + ":Start"); }
    void Update() override { events.push_back(name + ":Update"); }
    void OnDisable() override { events.push_back(name + ":OnDisable"); }
    void OnDestroy() override { events.push_back(name + ":OnDestroy"); }
    void OnApplicationPause(bool p) override { events.push_back(name + (p ? ":Pause" : ":Resume")); }
};

// Looks for an object built after it in the same scene.
class Finder : public Component {
public:
    bool found = false;
    // Asked once, on waking. If objects woke as they were created, Later/Child would not exist yet
    // and found would stay false.
    void Awake() override { found = World::FindByPath("Later/Child") != nullptr; }
};

// Destroys its target at once the first time it is shown or hidden.
class Destroyer : public Component {
public:
    GameObject* target = nullptr;
    void OnEnable() override { Fire(); }
    void OnDisable() override { Fire(); }

private:
    void Fire() {
        // The target is cleared before the call because destroying the root can disable this same
        // component and enter Fire again, which must then find nothing to do. The component itself
        // may be gone when the call returns, so no member is used after it.
        if (GameObject* doomed = std::exchange(target, nullptr)) World::DestroyImmediate(doomed);
    }
};

std::vector<std::string> Take() {
    auto out = events;
    events.clear();
    return out;
}
using V = std::vector<std::string>;
}  // namespace

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, OrderThroughActivationAndDestruction) {
    events.clear();
    GameObject *a = nullptr, *b = nullptr;
    Build([&] {
        a = GameObject::Create("A");
        a->AddComponent<Recorder>("a");
        b = GameObject::Create("B");
        // Switched off before the recorder is added, so B is inactive when the build ends and b
        // wakes at its first SetActive(true).
        b->SetActive(false);
        b->AddComponent<Recorder>("b");
        EXPECT_TRUE(events.empty()) << "nothing wakes while the scene is being built";
    });
    EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
    EngineLoop::Frame();
    EXPECT_EQ(Take(), (V{"a:Start", "a:Update"}));

    b->SetActive(true);
    EXPECT_EQ(Take(), (V{"b:Awake", "b:OnEnable"}));
    EngineLoop::Frame();
    // b's Start comes before a's Update: pending starts run ahead of the updates of that frame,
    // even those of older objects.
    EXPECT_EQ(Take(), (V{"b:Start", "a:Update", "b:Update"}));

    a->SetActive(false);
    EXPECT_EQ(Take(), (V{"a:OnDisable"}));
    EngineLoop::Frame();
    EXPECT_EQ(Take(), (V{"b:Update"}));

    EngineLoop::SetPaused(true);
    EngineLoop::SetPaused(true);  // a second pause is no change
    EngineLoop::SetPaused(false);
    // A is hidden at this point and still gets both calls, so pausing reaches components on
    // inactive objects too, provided they have woken.
    EXPECT_EQ(Take(), (V{"a:Pause", "b:Pause", "a:Resume", "b:Resume"}));

    Ref<GameObject> ra(a), rb(b);
    World::Destroy(a);
    World::Destroy(b);
    EXPECT_TRUE(ra && rb) << "destruction waits for the end of the frame";
    EngineLoop::Frame();
    // a was disabled when it was hidden, so it gets OnDestroy alone, while b is still enabled and
    // gets OnDisable first.
    EXPECT_EQ(Take(), (V{"a:OnDestroy", "b:OnDisable", "b:OnDestroy"})) << "an object waiting for destruction gets no more updates";
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

TEST_F(LifecycleTest, AwakeSeesTheWholeSceneAndInactiveObjectsNeverWake) {
    Finder* finder = nullptr;
    Build([&] {
        finder = GameObject::Create("Early")->AddComponent<Finder>();
        // The inner Create runs first, so the parent exists before the child, and both come after
        // Early.
        GameObject::Create("Child", GameObject::Create("Later"));
        GameObject* off = GameObject::Create("Off");
        off->SetActive(false);
        off->AddComponent<Recorder>("off");
    });
    events.clear();
    EXPECT_TRUE(finder->found);
    EngineLoop::Step(3);
    EXPECT_TRUE(events.empty());
    // FindByPath sees active objects only, so the inactive one has to be fetched with
    // FindAnyByPath.
    World::Destroy(World::FindAnyByPath("Off"));
    EngineLoop::Frame();
    EXPECT_TRUE(events.empty()) << "an object that never woke gets no destroy handler";
}

TEST_F(LifecycleTest, LookupsByPathTagAndType) {
    Build([&] {
        GameObject* root = GameObject::Create("Root");
        GameObject* mid = GameObject::Create("Mid", root);
        GameObject* leaf = GameObject::Create("Leaf", mid);
        leaf->tag = "music";
        GameObject* hidden = GameObject::Create("Hidden", root);
        // Shares its tag and its component type with active objects, so the tag and type searches
        // below must each leave it out. It is also created before Other, so a type search that
        // took the first recorder would return "h".
        hidden->tag = "music";
        hidden->SetActive(false);
        hidden->AddComponent<Recorder>("h");
        GameObject::Create("Other")->AddComponent<Recorder>("o");
    });
    EXPECT_EQ(World::FindByPath("Root/Mid/Leaf")->name, "Leaf");
    EXPECT_EQ(World::FindByPath("Root/Hidden"), nullptr) << "active objects only";
    EXPECT_NE(World::FindAnyByPath("Root/Hidden"), nullptr);
    EXPECT_EQ(World::FindByPath("Root/Nope"), nullptr);
    EXPECT_EQ(World::FindGameObjectsWithTag("music").size(), 1u);
    auto* rec = World::FindObjectOfType<Recorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->name, "o") << "the inactive one is skipped";
    EXPECT_EQ(World::FindByPath("Root/Mid/Leaf")->Path(), "Root/Mid/Leaf");
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
    GameObject* p = nullptr;
    Build([&] {
        p = GameObject::Create("P");
        for (const char* n : {"a", "b", "c"}) GameObject::Create(n, p);
    });
    auto names = [&] {
        std::string s;
        for (auto& c : p->children()) s += c->name;
        return s;
    };
    p->Find("c")->SetSiblingIndex(0);
    EXPECT_EQ(names(), "cab");
    p->Find("c")->SetAsLastSibling();
    EXPECT_EQ(names(), "abc");
    GameObject* q = GameObject::Create("Q");
    p->Find("b")->SetParent(q);
    EXPECT_EQ(names(), "ac");
    EXPECT_EQ(World::FindByPath("Q/b")->parent(), q);
    // Moving P under its own child would make a cycle cut off from the scene. The call is refused
    // and P stays a root object.
    p->SetParent(p->Find("a"));  // never into its own subtree
    EXPECT_EQ(p->parent(), nullptr);
}

// A handler that destroys objects in the middle of a show or hide pass: the pass goes on with
// what is left and touches nothing that has gone (the sanitizer build would see it).
struct DestroyingPassCase {
    const char* name;
    bool hiding;      // the pass hides the tree, else shows it
    bool destroyRoot;  // the handler destroys the object shown or hidden, else a later sibling
    V events;
};
class DestroyingPassTest : public LifecycleTest, public ::testing::WithParamInterface<DestroyingPassCase> {};

TEST_P(DestroyingPassTest, GoesOnWithWhatIsLeft) {
    const DestroyingPassCase& test = GetParam();
    events.clear();
    GameObject *root = nullptr, *second = nullptr;
    Destroyer* destroyer = nullptr;
    Build([&] {
        root = GameObject::Create("Root");
        // Starts the tree in the state opposite to the one the pass will set, so that the
        // SetActive below is a real change.
        root->SetActive(test.hiding);
        GameObject* first = GameObject::Create("First", root);
        // Added before recorder 1, so it fires first on this object and the destruction lands
        // before 1 has been told of the change.
        destroyer = first->AddComponent<Destroyer>();
        first->AddComponent<Recorder>("1");
        second = GameObject::Create("Second", root);
        second->AddComponent<Recorder>("2");
        GameObject::Create("Third", root)->AddComponent<Recorder>("3");
    });
    events.clear();
    // Set after the build because in the hiding cases the destroyer was already enabled during it
    // and would have fired then.
    destroyer->target = test.destroyRoot ? root : second;
    // The raw pointer may dangle after SetActive, so the check that follows asks the reference,
    // which turns false once the object is gone.
    Ref<GameObject> rootRef(root);
    root->SetActive(!test.hiding);
    EXPECT_EQ(Take(), test.events);
    EXPECT_EQ(static_cast<bool>(rootRef), !test.destroyRoot);
}

// When showing, a destroyed object that had not woken reports nothing, hence no entry for 2 in the
// first case and an empty list in the second. When hiding, the destroyed objects were awake, so
// each reports OnDisable and then OnDestroy, once. In the third case 2 comes before 1 because it
// is destroyed inside the handler that runs ahead of recorder 1.
INSTANTIATE_TEST_SUITE_P(
    Passes, DestroyingPassTest,
    ::testing::Values(DestroyingPassCase{"ShowDestroysASibling", false, false, {"1:Awake", "1:OnEnable", "3:Awake", "3:OnEnable"}},
                      DestroyingPassCase{"ShowDestroysTheObject", false, true, {}},
                      DestroyingPassCase{"HideDestroysASibling", true, false, {"2:OnDisable", "2:OnDestroy", "1:OnDisable", "3:OnDisable"}},
                      DestroyingPassCase{"HideDestroysTheObject", true, true, {"1:OnDisable", "1:OnDestroy", "2:OnDisable", "2:OnDestroy", "3:OnDisable", "3:OnDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });
