/*
 * Checks tweens, easing, the object pool, animation clips and the worker task. Most tests start
 * something, step a fixed number of frames of 1/60 s and compare the state with the value worked
 * out for that time. Tweens are followed through their whole life: start value, delay, progress,
 * completion, and reuse of the finished ones. The running count must come back to zero, since a
 * tween left over would go on writing to its object.
 */
#include "EngineFixture.h"
#include "platform/Pool.h"
#include "platform/UI.h"

using namespace Engine;

class TweenPoolTest : public EngineTest {};

TEST_F(TweenPoolTest, StartValueAtOnceDelayEaseAndCompletion) {
    GameObject* go = GameObject::Create("T");
    // A position different from the tween's start value, so the jump to {0, 0} can be seen.
    go->rect.anchoredPosition = {5, 5};
    int done = 0;
    Tween::Move(go, {0, 0}, {100, 0}, 0.5f).SetDelay(0.25f).OnComplete([&] { ++done; });
    EXPECT_EQ(go->rect.anchoredPosition, (Vec2{0, 0})) << "the start value applies at once";
    EngineLoop::Step(15);
    EXPECT_NEAR(go->rect.anchoredPosition.x, 0, 0.01f) << "still in its delay";
    EngineLoop::Step(15);
    // After 30 frames 0.5 s have passed, 0.25 s of them delay. That is half of the 0.5 s move, so
    // x is about 50.
    EXPECT_NEAR(go->rect.anchoredPosition.x, 50, 1.0f);
    EngineLoop::Step(20);
    EXPECT_EQ(go->rect.anchoredPosition.x, 100);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenPoolTest, CancelPerObjectSkipsCallbacksAndTimeScaleZeroHolds) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* img = b->AddComponent<Image>();
    int done = 0;
    Tween::Scale(a, {1, 1}, {2, 2}, 0.2f).OnComplete([&] { ++done; });
    Tween::AlphaOf(img, 1, 0, 0.2f).OnComplete([&] { ++done; });
    // Adds 10 instead of 1, so the sum tells which tweens completed: 10 for this one alone, 11
    // with the fade, and 12 if the cancelled one ran its callback too.
    Tween::Value(b, 0.2f, [](float) {}).SetUnscaled().OnComplete([&] { done += 10; });
    EngineLoop::Step(3);
    Tween::Cancel(a);
    Time::timeScale = 0;
    EngineLoop::Step(30);
    EXPECT_EQ(done, 10) << "only the unscaled tween ran while time stood still";
    // The fade ran for 3 frames, 0.05 of its 0.2 s, and stopped near 0.75.
    EXPECT_GT(img->color.a, 0.5f);
    Time::timeScale = 1;
    EngineLoop::Step(30);
    EXPECT_EQ(done, 11);
    EXPECT_LT(a->rect.localScale.x, 2) << "a cancelled tween stays where it was";
    EXPECT_FLOAT_EQ(img->color.a, 0);
}

TEST(Easing, EndpointsAndOvershoot) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InBack, Ease::OutBack,
                   Ease::InOutSine, Ease::OutElastic, Ease::OutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-4) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-4) << static_cast<int>(e);
    }
    // Between its ends an ease may leave the range 0 to 1, so code using the value must cope with
    // more than 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
    // A curve sets its own end value: this one comes back to 0, so the rule of ending at 1 doesn't
    // hold for it.
    AnimationCurve c{{{0, 0}, {0.5f, 1}, {1, 0}}};
    EXPECT_NEAR(Evaluate(Ease::Curve, 0.5f, &c), 1, 1e-4);
    EXPECT_NEAR(Evaluate(Ease::Curve, 1, &c), 0, 1e-4);
}

TEST_F(TweenPoolTest, PoolTakesReturnsAndReuses) {
    GameObject* parent = GameObject::Create("Parent");
    int built = 0;
    Prefab letter{"Letter", [&](GameObject& go) {
                      ++built;
                      GameObject::Create("Label", &go)->AddComponent<Text>("A", 40);
                  }};
    ObjectPool pool(letter, 2, nullptr);
    // Both copies are built up front, before the first Take.
    EXPECT_EQ(built, 2);
    GameObject* a = pool.Take(parent);
    GameObject* b = pool.Take(parent);
    GameObject* c = pool.Take(parent);
    EXPECT_EQ(built, 3) << "the third take grows the pool";
    EXPECT_EQ(a->name, "Letter(Clone)");
    EXPECT_NE(a->Find("Label"), nullptr);
    EXPECT_EQ(parent->childCount(), 3u);
    pool.Return(b);
    EXPECT_FALSE(b->activeSelf());
    // Returning a copy also takes it out of its parent, so the parent's child count doesn't
    // include idle copies.
    EXPECT_EQ(parent->childCount(), 2u);
    // The other two copies are still taken, so b is the one free copy and nothing new is built.
    EXPECT_EQ(pool.Take(parent), b) << "a returned copy is reused";
    pool.ReturnAll();
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(pool.Taken().size(), 0u);
}

#include "platform/Animation.h"
#include "platform/Worker.h"

TEST_F(TweenPoolTest, AnimationClipsPlayByNameAndReportLength) {
    GameObject* go = GameObject::Create("Anim");
    auto* anim = go->AddComponent<Animation>();
    anim->AddClip("pop", {0.25f, Ease::Linear, [go](float t) { go->rect.localScale = {1 + t, 1 + t}; }});
    EXPECT_FLOAT_EQ(anim->ClipLength("pop"), 0.25f);
    // A missing clip has length 0, so code that waits for the length goes on at once.
    EXPECT_FLOAT_EQ(anim->ClipLength("none"), 0);
    EXPECT_FALSE(anim->Play("none"));
    EXPECT_TRUE(Log::Contains("No clip named none"));
    ASSERT_TRUE(anim->Play("pop"));
    // 20 frames are 0.33 s, past the clip's 0.25 s. The last call must get exactly t = 1 for the
    // scale to end at 2.
    EngineLoop::Step(20);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(go->rect.localScale.x, 2);
}

TEST(WorkerTask, ResultArrivesThroughThePoll) {
    WorkerTask<int> task;
    EXPECT_FALSE(task.Poll());
    std::promise<void> release;
    // The shared future can be copied into the job. It holds the job back until the test releases
    // it, so the "still working" check doesn't depend on thread timing.
    auto gate = release.get_future().share();
    task.Start([gate] {
        gate.wait();
        return 42;
    });
    EXPECT_FALSE(task.Poll()) << "still working";
    release.set_value();
    // Poll stays empty until the job is done and then hands over the result, which ends the task.
    std::optional<int> got;
    while (!(got = task.Poll())) std::this_thread::yield();
    EXPECT_EQ(*got, 42);
    EXPECT_FALSE(task.Running());
}

TEST_F(TweenPoolTest, OneTweenDrivesSeveralPartsWithOneTimingAndCompletion) {
    GameObject* owner = GameObject::Create("Cell");
    GameObject* part = GameObject::Create("Letter", owner);
    auto* text = part->AddComponent<Text>("A", 40, Color(1, 0, 0, 1));
    auto* group = owner->AddComponent<CanvasGroup>();
    int done = 0;
    // The parts sit on two objects, but the tween belongs to the owner and has one delay and one
    // completion.
    Tween::Group(owner, 0.5f)
        .AndMove(owner, {0, 0}, {100, 0})
        .AndScale(part, {0, 0}, {1, 1})
        .AndSize(owner, {10, 10}, {30, 30})
        .AndColorOf(text, Color(1, 0, 0, 0), Color(0, 0, 1, 1))
        .AndAlphaOf(group, 0, 1)
        .SetDelay(0.25f)
        .OnComplete([&] { ++done; });
    EXPECT_EQ(owner->rect.anchoredPosition, (Vec2{0, 0})) << "every start value applies at once";
    EXPECT_EQ(part->rect.localScale, (Vec2{0, 0}));
    EXPECT_EQ(owner->rect.sizeDelta, (Vec2{10, 10}));
    EXPECT_EQ(text->color, Color(1, 0, 0, 0));
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(Tween::Count(), 1u) << "one tween, not one per part";
    EngineLoop::Step(30);
    EXPECT_NEAR(owner->rect.anchoredPosition.x, 50, 1.0f) << "halfway after the delay";
    EXPECT_NEAR(part->rect.localScale.x, 0.5f, 0.02f);
    // Blue goes from 0 to 1, so it shows the progress directly: (0.5 - 0.25) / 0.5 = 0.5.
    EXPECT_NEAR(text->color.b, 0.5f, 0.02f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EngineLoop::Step(20);
    EXPECT_EQ(owner->rect.anchoredPosition.x, 100);
    EXPECT_EQ(part->rect.localScale, (Vec2{1, 1}));
    EXPECT_EQ(owner->rect.sizeDelta, (Vec2{30, 30}));
    EXPECT_EQ(text->color, Color(0, 0, 1, 1));
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenPoolTest, PartDestroyedOnItsOwnIsLeftAloneWhileTheRestMoves) {
    GameObject* owner = GameObject::Create("Cell");
    GameObject* background = GameObject::Create("Background", owner);
    auto* image = background->AddComponent<Image>();
    int done = 0;
    Tween::Move(owner, {0, 0}, {10, 0}, 0.2f).AndAlphaOf(image, 0, 1).OnComplete([&] { ++done; });
    EngineLoop::Step(2);
    // The tween belongs to the owner, so losing the child drops its part and neither stops the
    // move nor skips the completion.
    World::Destroy(background);
    EngineLoop::Step(30);  // a stale part would be written through a dangling pointer here
    EXPECT_EQ(owner->rect.anchoredPosition.x, 10);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenPoolTest, FinishedTweensAreReusedWithoutTheirOldSettings) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    int firstDone = 0;
    Tween::Move(a, {0, 0}, {10, 0}, 0.1f).SetEase(Ease::OutBack).SetDelay(0.1f).SetUnscaled().OnComplete([&] { ++firstDone; });
    // A flat curve: if it stuck to a reused tween, the value would stay at 0 and the check on b's
    // y would fail.
    Tween::Value(a, 0.1f, [](float) {}).SetCurve(AnimationCurve{{{0, 0}, {1, 0}}});
    // The longer tween needs 0.1 s of delay and 0.1 s of movement, 12 frames, so both are
    // finished.
    EngineLoop::Step(20);
    ASSERT_EQ(firstDone, 1);
    ASSERT_EQ(Tween::Count(), 0u);
    // The next tweens take the finished ones' places: none of the old ease, delay, curve,
    // time scale, parts or completion may come along.
    Tween::Scale(b, {0, 0}, {2, 2}, 0.5f);
    Tween::Value(b, 0.5f, [b](float k) { b->rect.anchoredPosition.y = k; });
    // The first tween was unscaled; if that setting came along, b would grow during the stopped
    // frames.
    Time::timeScale = 0;
    EngineLoop::Step(5);
    EXPECT_EQ(b->rect.localScale, (Vec2{0, 0})) << "a scaled tween holds while time stands still";
    Time::timeScale = 1;
    EngineLoop::Step(15);
    // 15 running frames are 0.25 of 0.5 s, so the scale is half of 2. An old delay of 0.1 s would
    // leave it at 0.6.
    EXPECT_NEAR(b->rect.localScale.x, 1, 0.02f) << "linear, no delay";
    EXPECT_NEAR(b->rect.anchoredPosition.y, 0.5f, 0.02f) << "no curve left over";
    EXPECT_EQ(a->rect.anchoredPosition.x, 10) << "the old part no longer moves";
    EngineLoop::Step(30);
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(Tween::Count(), 0u);
}

TEST_F(TweenPoolTest, SharedCurveShapesEveryTweenThatUsesIt) {
    // The curve peaks halfway and returns to 0, so the tweens reach their target after 30 frames
    // and finish back at their start value.
    auto curve = std::make_shared<const AnimationCurve>(AnimationCurve{{{0, 0}, {0.5f, 1}, {1, 0}}});
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Tween::Move(a, {0, 0}, {100, 0}, 1).SetCurve(curve);
    Tween::Move(b, {0, 0}, {0, 100}, 1).SetCurve(curve);
    EngineLoop::Step(30);
    EXPECT_NEAR(a->rect.anchoredPosition.x, 100, 1);
    EXPECT_NEAR(b->rect.anchoredPosition.y, 100, 1);
    EngineLoop::Step(30);
    EXPECT_NEAR(a->rect.anchoredPosition.x, 0, 1);
    EXPECT_NEAR(b->rect.anchoredPosition.y, 0, 1);
}
