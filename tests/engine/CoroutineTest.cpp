/*
 * Checks when a suspended coroutine resumes: on a later frame, after scaled or real time, at the
 * end of a frame, on a fixed update or once a condition holds. The coroutines of one component
 * append to its log around their waits, so the order of the log is the order of execution. The
 * fixture makes a new component for each test; the tests start its coroutines, drive the engine
 * loop by hand and compare the log or the scheduler's count.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace Engine;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;
    Coroutine Child(int n) {
        log.push_back("child start " + std::to_string(n));
        co_await NextFrame{};
        log.push_back("child end " + std::to_string(n));
    }
    Coroutine Seconds(float s) {
        log.push_back("wait");
        co_await WaitForSeconds{s};
        log.push_back("done");
    }
    Coroutine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Coroutine Nested() {
        log.push_back("outer");
        co_await Child(1);
        co_await Child(2);
        log.push_back("outer end");
    }
    Coroutine Kinds() {
        co_await WaitForEndOfFrame{};
        log.push_back("end of frame " + std::to_string(Time::frameCount));
        co_await WaitForFixedUpdate{};
        log.push_back("fixed");
        int ticks = 0;
        // The counter lives in the suspended coroutine, so the captured reference stays valid
        // between checks; the third check ends the wait.
        co_await WaitUntil{[&ticks] { return ++ticks >= 3; }};
        log.push_back("until");
    }
};
}  // namespace

class CoroutineTest : public EngineTest {
protected:
    Runner* r = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Build([&] { r = GameObject::Create("R")->AddComponent<Runner>(); });
    }
};

TEST_F(CoroutineTest, RunsSynchronouslyToFirstWaitAndNestsInOrder) {
    r->StartCoroutine(r->Nested());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer", "child start 1"}));
    // The first frame ends child 1 and runs straight on to child 2's wait; the second ends child 2
    // and the outer sequence.
    EngineLoop::Frame();
    EngineLoop::Frame();
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer", "child start 1", "child end 1", "child start 2", "child end 2", "outer end"}));
    EXPECT_EQ(CoroutineScheduler::Count(), 0u);
}

TEST_F(CoroutineTest, TimedWaitsFollowTheGameClockAndHoldAtTimeScaleZero) {
    r->StartCoroutine(r->Seconds(0.5f));
    r->StartCoroutine(r->Realtime(0.5f));
    EngineLoop::Step(20);
    Time::timeScale = 0;
    EngineLoop::Step(120);
    EXPECT_EQ(r->log, (std::vector<std::string>{"wait", "real"})) << "only the real-time wait ends while time is stopped";
    Time::timeScale = 1;
    // Only steps at scale 1 count towards the half second: 20 + 9 = 29 leave it waiting, 31 end
    // it.
    EngineLoop::Step(9);
    EXPECT_EQ(r->log.back(), "real");
    EngineLoop::Step(2);
    EXPECT_EQ(r->log.back(), "done");
}

TEST_F(CoroutineTest, SuspendedWhileInactiveStoppedAndEndedWithOwner) {
    r->StartCoroutine(r->Nested());
    r->gameObject()->SetActive(false);
    // Two frames would finish this sequence, so five without a new entry show that it is held.
    EngineLoop::Step(5);
    EXPECT_EQ(r->log.size(), 2u) << "an inactive object's sequences wait";
    r->gameObject()->SetActive(true);
    EngineLoop::Step(2);
    EXPECT_EQ(r->log.back(), "outer end");

    auto id = r->StartCoroutine(r->Seconds(1));
    EXPECT_TRUE(CoroutineScheduler::IsRunning(id));
    r->StopCoroutine(id);
    EXPECT_FALSE(CoroutineScheduler::IsRunning(id));
    r->StartCoroutine(r->Seconds(1));
    World::Destroy(r->gameObject());
    EngineLoop::Step(80);
    EXPECT_EQ(CoroutineScheduler::Count(), 0u);
}

TEST_F(CoroutineTest, EndOfFrameFixedStepAndCondition) {
    long frame = Time::frameCount;
    r->StartCoroutine(r->Kinds());
    EXPECT_TRUE(r->log.empty());
    EngineLoop::Frame();
    ASSERT_GE(r->log.size(), 1u);
    EXPECT_EQ(r->log[0], "end of frame " + std::to_string(frame + 1));
    EngineLoop::Step(8);
    EXPECT_EQ(r->log, (std::vector<std::string>{r->log[0], "fixed", "until"}));
}
