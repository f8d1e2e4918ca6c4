// Engine services the games share: the local clock, float texts, worker threads, single-pointer
// input, copies of live objects, durable preferences and numbered scene families.
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "EngineFixture.h"
#include "platform/Animation.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/Worker.h"
#include "shell/SingletonComponent.h"

using namespace Engine;
using namespace std::chrono;

// ---------------- local clock ----------------

TEST(LocalClock, ParsesAndFormatsDatesAndTimes) {
    auto at = LocalClock::ParseDateTime("2026-12-23T23:59:05");
    ASSERT_TRUE(at);
    EXPECT_EQ(LocalClock::FormatDateTime(*at), "2026-12-23T23:59:05");
    EXPECT_EQ(LocalClock::FormatDate(*at), "20261223");
    // The next midnight is the start of the following day, so 23:59:05 on the 23rd gives 00:00:00
    // on the 24th.
    EXPECT_EQ(LocalClock::FormatDateTime(LocalClock::NextMidnight(*at)), "2026-12-24T00:00:00");
    EXPECT_EQ(LocalClock::FormatDateTime(*LocalClock::ParseDate("20270101")), "2027-01-01T00:00:00");
    // Seconds may be left out and read as zero; 29 February is taken because 2028 is a leap year.
    EXPECT_EQ(LocalClock::FormatDateTime(*LocalClock::ParseDateTime("2028-02-29T07:05")), "2028-02-29T07:05:00");
    // Both the form and the calendar are checked: month 13, 30 February and hour 24 fail, and so
    // do a space in place of the T and a zone letter at the end.
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-12-23T24:00:00", "2026-12-23 10:00", "20261223x",
                            "2026122", "abcd-ef-gh", "2026-12-23T10:00:00Z"})
        EXPECT_FALSE(LocalClock::ParseDateTime(bad)) << bad;
    // The compact form is exactly eight digits that name a real day, so seven digits, nine digits
    // and a dash in the middle all fail.
    for (const char* bad : {"", "2026122", "202612231", "2026-1223", "20261301", "20260230"})
        EXPECT_FALSE(LocalClock::ParseDate(bad)) << bad;
}

// Hours are not wrapped into days: 25 * 3600 + 600 seconds give 25 hours, 10 minutes, 0 seconds. A
// negative span counts as zero, so a countdown that has run out shows no negative parts.
TEST(LocalClock, SplitsSpansIntoHoursMinutesSeconds) {
    struct Case {
        long long seconds;
        ClockSpan want;
    } cases[] = {{3 * 3600 + 5, {3, 0, 5}}, {25 * 3600 + 600, {25, 10, 0}}, {0, {0, 0, 0}}, {-5, {0, 0, 0}},
                 {7 * 3600 + 5 * 60 + 9, {7, 5, 9}}};
    for (auto& c : cases) {
        ClockSpan got = LocalClock::Split(seconds{c.seconds});
        EXPECT_EQ(got.hours, c.want.hours) << c.seconds;
        EXPECT_EQ(got.minutes, c.want.minutes) << c.seconds;
        EXPECT_EQ(got.seconds, c.want.seconds) << c.seconds;
    }
}

class LocalClockEngineTest : public EngineTest {};

TEST_F(LocalClockEngineTest, SetClockRunsOnWithFramesAcrossMidnight) {
    // The clock starts two seconds before midnight, so the steps below have to carry both the time
    // and the date over.
    LocalClock::Set(*LocalClock::ParseDateTime("2026-12-23T23:59:58"));
    EXPECT_EQ(LocalClock::FormatDateTime(LocalClock::Now()), "2026-12-23T23:59:58");
    Time::timeScale = 0;  // a paused game does not stop the calendar
    EngineLoop::Step(150);
    EXPECT_EQ(LocalClock::FormatDateTime(LocalClock::Now()), "2026-12-24T00:00:00");
    LocalClock::UseSystem();
    EXPECT_FALSE(LocalClock::IsSet());
}

TEST(ShortestDecimal, WritesTheShortestTextThatReadsBack) {
    // The text only has to read back as the same float. 0.1f is not exactly a tenth, yet "0.1" is
    // enough to find it again, while a third needs eight digits.
    struct Case {
        float value;
        const char* want;
    } cases[] = {{150.f, "150"}, {162.5f, "162.5"}, {0.f, "0"}, {0.1f, "0.1"}, {-2.25f, "-2.25"}, {100.f, "100"},
                 {1.f / 3.f, "0.33333334"}};
    for (auto& c : cases) EXPECT_EQ(ShortestDecimal(c.value), c.want) << c.value;
}

// ---------------- worker threads ----------------

// Frames until the condition holds; bounded by wall time, since the threads run at the machine's pace.
template <typename Condition>
void FramesUntil(Condition done) {
    // Running out of time ends the loop without a failure of its own, so the checks after a call
    // have to notice that the condition was not met.
    auto give_up = steady_clock::now() + seconds(20);
    while (!done() && steady_clock::now() < give_up) {
        EngineLoop::Frame();
        std::this_thread::yield();
    }
}

class WorkerTest : public EngineTest {};

TEST_F(WorkerTest, DeliversOnceOnTheMainThreadAndMayLogFromTheWorker) {
    auto mainThread = std::this_thread::get_id();
    GameObject* owner = GameObject::Create("Owner");
    int deliveries = 0, got = 0;
    // A default id stands for no thread, so the comparison below also fails if the result is not
    // delivered.
    std::thread::id deliveredOn;
    Workers::Run<int>(
        owner,
        [](WorkerContext&) {
            // These lines are written while the main thread logs in its own loop below; finding
            // all 200 afterwards shows that none was lost between the two.
            for (int i = 0; i < 200; ++i) Log::Info("[Probe] from the worker");
            return 7;
        },
        [&](int value) {
            ++deliveries;
            got = value;
            deliveredOn = std::this_thread::get_id();
        });
    FramesUntil([] {
        Log::Info("[Probe] from the main thread");
        return Workers::Count() == 0;
    });
    // A few more frames give a mistaken second delivery the chance to show up in the count.
    EngineLoop::Step(3);
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(deliveredOn, mainThread);
    size_t fromWorker = 0;
    for (auto& line : Log::All()) fromWorker += line.text == "[Probe] from the worker";
    EXPECT_EQ(fromWorker, 200u);
}

TEST_F(WorkerTest, ResultIsDroppedWhenTheOwnerIsGoneOrTheWorkIsCancelled) {
    // Both pieces of work wait on this gate, so neither can finish before its owner is destroyed
    // or its cancel is requested. Without it, a quick worker could deliver first and the test
    // would depend on timing.
    std::promise<void> release;
    auto gate = release.get_future().share();
    GameObject* owner = GameObject::Create("Owner");
    GameObject* other = GameObject::Create("Other");
    int ownerDeliveries = 0, cancelledDeliveries = 0;
    bool sawCancel = false;
    Workers::Run<int>(owner, [gate](WorkerContext&) { gate.wait(); return 1; }, [&](int) { ++ownerDeliveries; });
    WorkerId cancelled = Workers::Run<int>(
        other,
        [gate, &sawCancel](WorkerContext& context) {
            gate.wait();
            // Read only after the gate opens, by which time the cancel has been requested. The
            // work still returns 2, so it is the delivery that has to be held back.
            sawCancel = context.cancelled();
            return 2;
        },
        [&](int) { ++cancelledDeliveries; });
    World::Destroy(owner);
    Workers::Cancel(cancelled);
    // A frame passes with the owner destroyed and the cancel requested before the gate lets the
    // work go on.
    EngineLoop::Frame();
    release.set_value();
    FramesUntil([] { return Workers::Count() == 0; });
    EXPECT_EQ(Workers::Count(), 0u);
    EXPECT_EQ(ownerDeliveries, 0);
    EXPECT_EQ(cancelledDeliveries, 0);
    EXPECT_TRUE(sawCancel) << "the work can see it was cancelled";
}

TEST_F(WorkerTest, WorkerRandomSourceFollowsTheGameSeed) {
    auto draw = [](uint32_t seed) {
        // The seed is set before the work is started, since the worker's numbers have to follow
        // from the game's seed at that point.
        Random::InitState(seed);
        std::vector<unsigned> values;
        Workers::Run<std::vector<unsigned>>(
            nullptr,
            [](WorkerContext& context) {
                std::vector<unsigned> out;
                for (int i = 0; i < 5; ++i) out.push_back(context.random()());
                return out;
            },
            [&](std::vector<unsigned> v) { values = std::move(v); });
        // A filled vector is the sign of delivery. Both callbacks' results end up in this call's
        // locals, so it waits here before returning them.
        FramesUntil([&] { return !values.empty(); });
        return values;
    };
    auto first = draw(11);
    // Rules out an empty first draw, which would make the comparison of two equal seeds pass
    // without any numbers.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(draw(11), first);
    EXPECT_NE(draw(12), first);
}

TEST_F(WorkerTest, ThrowingWorkLogsAndDeliversNothing) {
    int deliveries = 0;
    // The return type is written out because a lambda that only throws would be deduced to return
    // void. No owner is given, and the last argument is the name that the failure line in the log
    // carries.
    Workers::Run<int>(nullptr, [](WorkerContext&) -> int { throw std::runtime_error("no board"); },
                      [&](int) { ++deliveries; }, "board generation");
    FramesUntil([] { return Workers::Count() == 0; });
    EXPECT_EQ(deliveries, 0);
    EXPECT_TRUE(Log::Contains("[Worker] board generation failed: no board"));
}

// ---------------- single-pointer input ----------------

class PressCounter : public Component, public IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
};

class MultiTouchTest : public EngineTest {
protected:
    // Each event gets a frame of its own, so a press or lift is handled before the next one is
    // injected.
    void Finger(InputEvent::Type type, int id, Vec2 pixel) {
        InputEvent e;
        e.type = type;
        e.pointerId = id;
        e.pixel = pixel;
        EngineLoop::Inject(e);
        EngineLoop::Frame();
    }
};

TEST_F(MultiTouchTest, OffFollowsOnlyTheFirstFingerUntilItLifts) {
    PressCounter* counter = nullptr;
    Build([&] {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // The pad is stretched over the canvas so that both touch points, (100, 100) and (200,
        // 200), land on the same counter.
        GameObject* pad = GameObject::CreateStretched("Pad", canvas);
        pad->AddComponent<Image>();
        counter = pad->AddComponent<PressCounter>();
    });
    EngineLoop::Frame();
    Input::SetMultiTouchEnabled(false);
    Finger(InputEvent::Type::PointerDown, 1, {100, 100});
    Finger(InputEvent::Type::PointerDown, 2, {200, 200});
    EXPECT_EQ(counter->presses, 1) << "a second finger is ignored";
    EXPECT_EQ(Input::touchCount(), 1);
    // Lifting the ignored finger first must not disturb the one being followed. Finger 2 counts
    // only when it presses again after finger 1 has lifted, which brings the presses to 2.
    Finger(InputEvent::Type::PointerUp, 2, {200, 200});
    Finger(InputEvent::Type::PointerUp, 1, {100, 100});
    Finger(InputEvent::Type::PointerDown, 2, {200, 200});
    EXPECT_EQ(counter->presses, 2) << "once the first lifted, the next finger is followed";
    Finger(InputEvent::Type::PointerUp, 2, {200, 200});

    Input::SetMultiTouchEnabled(true);
    Finger(InputEvent::Type::PointerDown, 1, {100, 100});
    Finger(InputEvent::Type::PointerDown, 2, {200, 200});
    // Two presses from the first part plus one from each finger now that both are followed.
    EXPECT_EQ(counter->presses, 4);
}

// ---------------- copies of live objects ----------------

class TileProbe : public Component {
public:
    int letterIndex = 0;
    // A plain member copy would leave this pointing at the original's text, which is why the remap
    // step below is needed.
    Ref<Text> label;  // points into the object's own tree
    // The copy constructor carries over every member, so for a moment the clone's label still
    // refers to the template's tree.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<TileProbe>(*this); }
    // Looks up the copy that was made of the old target and points the label at that one instead.
    void RemapAfterCopy(const CopyMap& map) override { label = map.CopyOf(label.get()); }
};
// Has no Clone of its own, so a copied object comes out without this component and a line in the
// log says so.
class NotCopyable : public Component {};

class ObjectCopyTest : public EngineTest {};

TEST_F(ObjectCopyTest, CopiesTheTreeWithItsComponentsAndRepointsInnerReferences) {
    GameObject *grid = nullptr, *letter = nullptr;
    Text* caption = nullptr;
    Button* button = nullptr;
    Build([&] {
        grid = GameObject::Create("LettersGrid");
        grid->AddComponent<Canvas>();
        letter = GameObject::CreateAt("Letter", grid, {0.5f, 0.5f}, {120, 130}, {10, 20});
        letter->tag = "tile";
        letter->AddComponent<Image>(Color::Hex(0xFF8800), 24);
        button = letter->AddComponent<Button>();
        // Differs from an untouched button, so the check on the copy shows that the setting was
        // carried over.
        button->interactable = false;
        GameObject* text = GameObject::CreateStretched("Text", letter);
        caption = text->AddComponent<Text>("A", 64);
        auto* probe = letter->AddComponent<TileProbe>();
        probe->letterIndex = 3;
        probe->label = caption;
        letter->AddComponent<NotCopyable>();
        auto* anim = letter->AddComponent<Animation>();
        // The clip acts on the object it is handed and captures nothing, so the same clip can move
        // the copy without touching the template.
        anim->AddClip("LetterSpawn", {0.3f, Ease::Linear, [](GameObject& go, float t) { go.rect.localScale = {t, t}; }});
        letter->SetActive(false);
    });
    int clicks = 0;
    // Added in code after the build; the copy must start with no listeners, or one press could run
    // the original's handler.
    button->onClick.AddListener([&] { ++clicks; });

    GameObject* copy = World::Instantiate(*letter, grid);
    EXPECT_EQ(copy->name, "Letter(Clone)");
    EXPECT_EQ(copy->parent(), grid);
    EXPECT_EQ(copy->tag, "tile");
    EXPECT_FALSE(copy->activeSelf()) << "a hidden template gives a hidden copy";
    EXPECT_EQ(copy->rect.sizeDelta, (Vec2{120, 130}));
    ASSERT_TRUE(copy->Find("Text"));
    EXPECT_EQ(copy->Find("Text")->GetComponent<Text>()->text, "A");
    EXPECT_EQ(copy->GetComponent<Image>()->color, Color::Hex(0xFF8800));
    ASSERT_TRUE(copy->GetComponent<Button>());
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable);
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.Count(), 0u) << "code-added listeners stay with the original";
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    EXPECT_TRUE(Log::Contains("NotCopyable on LettersGrid/Letter cannot be copied"));
    auto* probe = copy->GetComponent<TileProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->letterIndex, 3);
    // Comparing with the text found below the copy proves the remap; an unmapped label would still
    // equal the template's caption.
    EXPECT_EQ(probe->label.get(), copy->Find("Text")->GetComponent<Text>());

    // The copy lives on its own: changing it leaves the template alone, and its clip moves it.
    copy->SetActive(true);
    copy->Find("Text")->GetComponent<Text>()->text = "B";
    EXPECT_EQ(caption->text, "A");
    ASSERT_TRUE(copy->GetComponent<Animation>()->Play("LetterSpawn"));
    // Thirty steps outlast the 0.3-second clip, so the scale has arrived at its end value of 1.
    EngineLoop::Step(30);
    EXPECT_FLOAT_EQ(copy->rect.localScale.x, 1);
    EXPECT_FLOAT_EQ(letter->rect.localScale.x, 1);
    // The copy has to survive its template, so nothing in it may depend on the original being
    // alive.
    World::Destroy(letter);
    EngineLoop::Frame();
    EXPECT_TRUE(copy->IsAlive());
    EXPECT_EQ(clicks, 0);
}

// ---------------- preferences written through ----------------

class DurablePrefsTest : public EngineTest {};

TEST_F(DurablePrefsTest, WrittenThroughValueIsOnDiskAtOnce) {
    // Set without saving, so it can reach the disk only as part of the write that the next call
    // makes.
    PlayerPrefs::SetFloat("Later", 1);
    ASSERT_TRUE(PlayerPrefs::SetFloatAndSave("CS_Game7HighScore", 150));
    // What a fresh process would read after a kill: the file alone.
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CS_Game7HighScore"), 150);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Later"), 1) << "pending values go with it";
}

TEST_F(DurablePrefsTest, FailedWriteIsReportedAndTheValueKept) {
    std::string notAFolder = dataDir + "/plain-file";
    std::ofstream(notAFolder) << "x";
    Application::SetPersistentDataPath(notAFolder);  // nothing can be written below a file
    EXPECT_FALSE(PlayerPrefs::SetFloatAndSave("SoundVolume", 0));
    EXPECT_TRUE(Log::Contains("[PlayerPrefs] Save failed"));
    // The fallback of 1 tells the two cases apart: a lost value would read as 1, while the kept
    // one reads as 0 although the save failed.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume", 1), 0);
}

// ---------------- numbered scene families ----------------

class SceneFamilyTest : public EngineTest {};

TEST_F(SceneFamilyTest, EveryNumberOfTheFamilyLoadsWithItsNumber) {
    int built = 0;
    // Both bounds belong to the family, so 1 and 50 are registered while 0 and 51 are not. One
    // callback serves every name and receives the number taken from it, 12 for CS_Game12.
    SceneManager::RegisterFamily("CS_Game", 1, 50, [&](int number) {
        built = number;
        GameObject::Create("Level" + std::to_string(number));
    });
    EXPECT_TRUE(SceneManager::IsRegistered("CS_Game1"));
    EXPECT_TRUE(SceneManager::IsRegistered("CS_Game50"));
    EXPECT_FALSE(SceneManager::IsRegistered("CS_Game0"));
    EXPECT_FALSE(SceneManager::IsRegistered("CS_Game51"));
    ASSERT_TRUE(SceneManager::LoadScene("CS_Game12"));
    // The scene is checked after a frame has run, not straight after the load request.
    EngineLoop::Frame();
    EXPECT_EQ(built, 12);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "CS_Game12");
    EXPECT_TRUE(World::FindByPath("Level12"));
    EXPECT_FALSE(SceneManager::LoadScene("CS_Game51"));
}

// ---------------- single instance without search ----------------

namespace Probe {
class Manager : public Corvane::RegisteredSingletonComponent<Manager> {};
}  // namespace Probe

class RegisteredSingletonTest : public EngineTest {};

TEST_F(RegisteredSingletonTest, NeverSearchesAndWarnsWhileNoneIsRegistered) {
    // Has to come before the first Instance call, because that call writes a warning and the log
    // is expected to be empty here.
    EXPECT_FALSE(Probe::Manager::Exists());
    EXPECT_TRUE(Log::All().empty()) << "Exists is a quiet test";
    EXPECT_EQ(Probe::Manager::Instance(), nullptr);
    EXPECT_TRUE(Log::Contains("[SingletonComponent] Returning null instance for component of type Manager."));

    Probe::Manager *first = nullptr, *second = nullptr;
    // Both wake when the build ends. The first keeps the registration; the second gets a warning
    // but is not destroyed.
    Build([&] {
        first = GameObject::Create("First")->AddComponent<Probe::Manager>();
        second = GameObject::Create("Second")->AddComponent<Probe::Manager>();
    });
    EXPECT_EQ(Probe::Manager::Instance(), first);
    EXPECT_TRUE(Log::Contains("Instance already set for type Probe.Manager"));
    EXPECT_TRUE(second->IsAlive());

    World::Destroy(first->gameObject());
    World::Destroy(second->gameObject());
    // The frame lets both destructions finish before the log is cleared, so that the last check
    // sees only what the third manager causes.
    EngineLoop::Frame();
    Log::Clear();
    // An unregistered live one is not found by search.
    Probe::Manager* inactive = nullptr;
    Build([&] {
        GameObject* go = GameObject::Create("Later");
        // Deactivated before the component is added, so the manager does not wake and register.
        // Instance gives null until the object is activated.
        go->SetActive(false);
        inactive = go->AddComponent<Probe::Manager>();
    });
    EXPECT_EQ(Probe::Manager::Instance(), nullptr);
    inactive->gameObject()->SetActive(true);
    EXPECT_EQ(Probe::Manager::Instance(), inactive);
    EXPECT_FALSE(Log::Contains("Instance already set"));
}
