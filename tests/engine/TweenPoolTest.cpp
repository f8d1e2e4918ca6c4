#include "EngineFixture.h"
#include "platform/Pool.h"
#include "platform/UI.h"

using namespace Engine;

class TweenPoolTest : public EngineTest {};

TEST_F(TweenPoolTest, StartValueAtOnceDelayEaseAndCompletion) {
    GameObject* go = GameObject::Create("T");
    go->rect.anchoredPosition = {5, 5};
    int done = 0;
    Tween::Move(go, {0, 0}, {100, 0}, 0.5f).SetDelay(0.25f).OnComplete([&] { ++done; });
    EXPECT_EQ(go->rect.anchoredPosition, (Vec2{0, 0})) << "the start value applies at once";
    EngineLoop::Step(15);
    EXPECT_NEAR(go->rect.anchoredPosition.x, 0, 0.01f) << "still in its delay";
    EngineLoop::Step(15);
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
    Tween::Value(b, 0.2f, [](float) {}).SetUnscaled().OnComplete([&] { done += 10; });
    EngineLoop::Step(3);
    Tween::Cancel(a);
    Time::timeScale = 0;
    EngineLoop::Step(30);
    EXPECT_EQ(done, 10) << "only the unscaled tween ran while time stood still";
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
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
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
    EXPECT_EQ(parent->childCount(), 2u);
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
    EXPECT_FLOAT_EQ(anim->ClipLength("none"), 0);
    EXPECT_FALSE(anim->Play("none"));
    EXPECT_TRUE(Log::Contains("No clip named none"));
    ASSERT_TRUE(anim->Play("pop"));
    EngineLoop::Step(20);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(go->rect.localScale.x, 2);
}

TEST(WorkerTask, ResultArrivesThroughThePoll) {
    WorkerTask<int> task;
    EXPECT_FALSE(task.Poll());
    std::promise<void> release;
    auto gate = release.get_future().share();
    task.Start([gate] {
        gate.wait();
        return 42;
    });
    EXPECT_FALSE(task.Poll()) << "still working";
    release.set_value();
    std::optional<int> got;
    while (!(got = task.Poll())) std::this_thread::yield();
    EXPECT_EQ(*got, 42);
    EXPECT_FALSE(task.Running());
}
