// Shell services the games share: the sliding screens and the advert controller.
#include "EngineFixture.h"
#include "platform/Ads.h"
#include "shell/AdsController.h"
#include "shell/SlidingScreens.h"
#include "shell/SoundManager.h"

using namespace Engine;
using Corvane::ScreenData;
using Corvane::SlideStyle;

// ---------------- sliding screens ----------------

namespace {
// Records how the controller calls a screen, so tests can check the number of calls and the data
// passed.
class ProbeScreen : public Corvane::SlidingScreen {
public:
    int initialized = 0;
    std::vector<std::string> shownWith;  // the data of every OnShowing, "-" for none
    void Initialize() override { ++initialized; }
    void OnShowing(const ScreenData& data) override {
        // The pointer form of any_cast gives null on another type instead of throwing. The match
        // is exact: a bare string literal would be recorded as "-", which is why the tests wrap
        // theirs in std::string.
        if (auto* text = std::any_cast<std::string>(&data)) shownWith.push_back(*text);
        else if (auto* flag = std::any_cast<bool>(&data)) shownWith.push_back(*flag ? "true" : "false");
        else shownWith.push_back("-");
    }
};
}  // namespace

// Builds three full-size screens on one canvas and starts a controller on them. The controller is
// a plain member, not a component, so the fixture calls Start itself. Each test then begins with
// main on screen and one recorded switch.
class SlidingScreensTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build([&] {
            GameObject* canvas = GameObject::Create("Canvas");
            canvas->AddComponent<Canvas>();
            for (const char* id : {"main", "categories", "complete"}) {
                auto* screen = GameObject::CreateStretched(id, canvas)->AddComponent<ProbeScreen>();
                screen->id = id;
                screens[id] = screen;
                controller.uiScreens.emplace_back(screen);
            }
            world = GameObject::Create("Backdrop", canvas);
            // The backdrop is not a child of the screen; being listed here is what makes it slide
            // along with categories.
            screens["categories"]->worldObjects.emplace_back(world);
        });
        // A frame lasts 1/60 s, so the 40 frames the tests step are about 0.67 s, longer than a
        // slide at this setting.
        controller.animationSpeed = 0.5f;
        // Added before Start, so the first switch is recorded too. An entry reads "from>to", with
        // a "+" at the end for an overlay.
        controller.OnSwitchingScreens.AddListener(
            [&](std::string from, std::string to, bool overlay) { switches.push_back(from + ">" + to + (overlay ? "+" : "")); });
        controller.Start(std::string("first"));
        // Slides and parking places are measured in this width, so X values are compared with 0,
        // width and -width.
        width = screens["main"]->gameObject()->Size().x;
    }
    float X(const char* id) { return screens[id]->gameObject()->rect.anchoredPosition.x; }

    Corvane::SlidingScreenController controller;
    std::map<std::string, ProbeScreen*> screens;
    GameObject* world = nullptr;
    std::vector<std::string> switches;
    float width = 0;
};

TEST_F(SlidingScreensTest, StartInitialisesEveryScreenAndShowsMainAtOnce) {
    for (auto& [id, screen] : screens) {
        EXPECT_EQ(screen->initialized, 1) << id;
        // Screens out of view stay active; they are hidden by their position alone.
        EXPECT_TRUE(screen->gameObject()->activeSelf()) << id;
    }
    EXPECT_EQ(controller.CurrentScreenId(), "main");
    EXPECT_FLOAT_EQ(X("main"), 0);
    EXPECT_FLOAT_EQ(X("categories"), -width) << "parked one width to the left";
    EXPECT_EQ(screens["main"]->shownWith, std::vector<std::string>{"first"});
    EXPECT_FALSE(controller.isAnimating());
}

TEST_F(SlidingScreensTest, ForwardAndBackSlidesRunTheFinishOnceAndDropCallsMeanwhile) {
    int finished = 0;
    // After the id, the flags mean going back, animate and overlay. Then come the slide style, the
    // finish callback and the data for OnShowing.
    controller.Show("categories", false, true, false, SlideStyle::EaseOut, [&] { ++finished; }, std::string("Buah"));
    EXPECT_TRUE(controller.isAnimating());
    EXPECT_FLOAT_EQ(X("categories"), width) << "comes in from the right";
    EXPECT_FLOAT_EQ(world->rect.anchoredPosition.x, Screen::CanvasSize().x);
    // This call is dropped, not queued: after the slide categories is still current, and the
    // switch list at the end has no entry for it.
    controller.Show("main", true, true, false);  // a double tap during the slide
    EngineLoop::Step(40);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_FLOAT_EQ(X("categories"), 0);
    EXPECT_FLOAT_EQ(X("main"), -width) << "the old screen leaves to the left";
    EXPECT_FLOAT_EQ(world->rect.anchoredPosition.x, 0);
    EXPECT_EQ(screens["categories"]->shownWith, std::vector<std::string>{"Buah"});
    EXPECT_EQ(controller.CurrentScreenId(), "categories");

    controller.Show("main", true, true, false);
    // The screen starts where the forward slide left it, so a step back mirrors the step forward.
    EXPECT_FLOAT_EQ(X("main"), -width) << "going back, the screen comes from the left";
    EngineLoop::Step(40);
    EXPECT_FLOAT_EQ(X("main"), 0);
    EXPECT_FLOAT_EQ(X("categories"), width) << "and the old one leaves to the right";
    // The first entry has an empty "from" because no screen was current when Start showed main.
    EXPECT_EQ(switches, (std::vector<std::string>{">main", "main>categories", "categories>main"}));
}

TEST_F(SlidingScreensTest, WithoutAnimationTheSlideIsImmediateAndItsFinishNeverRuns) {
    int finished = 0;
    controller.Show("categories", false, false, false, SlideStyle::Linear, [&] { ++finished; });
    EXPECT_FLOAT_EQ(X("categories"), 0);
    EXPECT_FLOAT_EQ(X("main"), -width);
    // Stepping past the length of a slide shows that the callback isn't just late. Code that must
    // run after an unanimated switch can't rely on it.
    EngineLoop::Step(40);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(controller.isAnimating());
}

TEST_F(SlidingScreensTest, UnknownIdIsLoggedAndNothingMoves) {
    controller.Show("nope", false, true, false);
    EXPECT_TRUE(Log::Contains("[UIScreenController] No UIScreen exists with the id nope"));
    EXPECT_FALSE(controller.isAnimating());
    EXPECT_FLOAT_EQ(X("main"), 0);
    EXPECT_EQ(controller.CurrentScreenId(), "main");
}

TEST_F(SlidingScreensTest, OverlayStaysOnTopAndHidingItRefreshesTheScreenBeneath) {
    int shown = 0, hidden = 0;
    // The last argument is the screen's data, a bool this time, which the probe records as "true".
    controller.Show("complete", false, true, true, SlideStyle::EaseOut, [&] { ++shown; }, true);
    EngineLoop::Step(40);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(X("complete"), 0);
    EXPECT_FLOAT_EQ(X("main"), 0) << "the screen beneath stays";
    EXPECT_EQ(controller.CurrentScreenId(), "main");
    EXPECT_EQ(screens["complete"]->shownWith, std::vector<std::string>{"true"});

    // The flag chooses the side: true sends the overlay out to the right, false to the left, as
    // the next test shows.
    controller.HideOverlay("complete", true, SlideStyle::EaseIn, [&] { ++hidden; });
    EngineLoop::Step(40);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(X("complete"), width) << "slides out to the right";
    // "first" came from Start. The "-" is the refresh after hiding, which calls OnShowing on main
    // without data.
    EXPECT_EQ(screens["main"]->shownWith, (std::vector<std::string>{"first", "-"}));
}

TEST_F(SlidingScreensTest, OverlayCanBecomeTheCurrentScreen) {
    // With both settings turned round, the overlay takes over as the current screen and main gets
    // no second OnShowing when it goes.
    controller.overlayBecomesCurrent = true;
    controller.refreshBeneathOverlay = false;
    controller.Show("complete", false, false, true);
    EXPECT_EQ(controller.CurrentScreenId(), "complete");
    EXPECT_EQ(switches.back(), "main>complete+");
    controller.HideOverlay("complete", false);
    EngineLoop::Step(40);
    EXPECT_FLOAT_EQ(X("complete"), -width) << "slides out to the left";
    EXPECT_EQ(screens["main"]->shownWith.size(), 1u);
}

TEST_F(SlidingScreensTest, ShowingTheCurrentScreenAgainKeepsItOnScreen) {
    // The same screen is both the one coming in and the one leaving, so the end position must be 0
    // and not a parking place.
    controller.Show("main", false, true, false);
    EngineLoop::Step(40);
    EXPECT_FLOAT_EQ(X("main"), 0);
    EXPECT_FALSE(controller.isAnimating());
}

TEST_F(SlidingScreensTest, BannerAreaSplitsTheScreenBelowOrAbove) {
    auto* screen = screens["categories"];
    // The screen starts with two children, List and Title, and both must move into the new content
    // object in this order.
    GameObject* list = GameObject::CreateStretched("List", screen->gameObject());
    GameObject::Create("Title", screen->gameObject());
    screen->referenceHeight = 1920;
    screen->bannerHeight = 150;
    screen->bannerPosition = Corvane::SlidingScreen::BannerPosition::Top;
    screen->SetupScreenToShowBannerAds();
    GameObject* go = screen->gameObject();
    ASSERT_EQ(go->childCount(), 2u);
    EXPECT_EQ(go->GetChild(0)->name, "ad_placement");
    EXPECT_EQ(go->GetChild(1)->name, "screen_content");
    EXPECT_EQ(screen->adPlacement.get(), go->GetChild(0));
    EXPECT_EQ(list->parent(), go->GetChild(1));
    EXPECT_EQ(go->GetChild(1)->GetChild(1)->name, "Title") << "order kept";
    // The content gets what the banner leaves of the reference height: 1920 - 150 = 1770.
    EXPECT_FLOAT_EQ(go->GetChild(1)->GetComponent<LayoutElement>()->preferredHeight, 1770);
    EXPECT_FLOAT_EQ(go->GetChild(0)->GetComponent<LayoutElement>()->preferredHeight, 150);
    // The preferred heights are only wishes until a layout pass turns them into sizes, so the
    // sizes are read after it.
    UILayout::Rebuild();
    EXPECT_FLOAT_EQ(go->GetChild(0)->Size().y, 150);
    EXPECT_FLOAT_EQ(go->GetChild(1)->Size().x, go->Size().x);
}

// ---------------- advert controller ----------------

class AdsControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Short times keep the tests quick: a load takes 6 frames and an advert 12, within the 10
        // and 20 frames stepped by Make and WatchAndClose.
        AdNetwork::loadDelay = 0.1f;
        AdNetwork::rewardedSeconds = 0.2f;
        AdNetwork::interstitialSeconds = 0.2f;
        AdNetwork::rewardAmount = 3;
    }
    // Returns the controller after its first loads have had time to finish or fail.
    Corvane::AdsController* Make(bool interstitials) {
        Corvane::AdsController* ads = nullptr;
        Build([&] {
            ads = GameObject::Create("Ads")->AddComponent<Corvane::AdsController>();
            // Set inside the Build block, so the value is there before the controller's creation
            // handler runs.
            ads->interstitialsEnabled = interstitials;
        });
        EngineLoop::Step(10);
        return ads;
    }
    // Waits out the advert's countdown and presses its close button.
    void WatchAndClose() {
        EngineLoop::Step(20);
        GameObject* overlay = World::FindByPath("SampleAd");
        // A failed ASSERT leaves only this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_TRUE(overlay);
        overlay->GetComponent<SampleAdOverlay>()->Close();
        // Gives the closing two frames to come through before the caller looks at its callbacks.
        EngineLoop::Step(2);
    }
};

TEST_F(AdsControllerTest, InterstitialShowsOnceLoadedAndTheNextLoadsAfterItCloses) {
    auto* ads = Make(true);
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    int closed = 0;
    EXPECT_TRUE(ads->ShowInterstitial([&] { ++closed; }));
    EXPECT_TRUE(ads->IsShowing());
    EXPECT_FALSE(ads->ShowInterstitial()) << "one at a time";
    WatchAndClose();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsShowing());
    // The next advert isn't ready at the moment of closing; its load needs these frames.
    EngineLoop::Step(10);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
}

TEST_F(AdsControllerTest, SwitchedOffInterstitialsNeverShow) {
    auto* ads = Make(false);
    EXPECT_FALSE(ads->AreInterstitialsEnabled());
    // Switched off means that nothing is loaded either, so switching on has to start a load and
    // wait for it.
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    EXPECT_FALSE(ads->ShowInterstitial());
    ads->SetInterstitialsEnabled(true);
    EngineLoop::Step(10);
    EXPECT_TRUE(ads->ShowInterstitial());
    WatchAndClose();
    ads->SetInterstitialsEnabled(false);
    EngineLoop::Step(10);
    // Switching off also refuses an advert after one has been shown, whatever was loading in the
    // meantime.
    EXPECT_FALSE(ads->ShowInterstitial());
}

TEST_F(AdsControllerTest, RewardedPaysWhenWatchedAndLoadsAgainAfterEachView) {
    auto* ads = Make(false);
    int loadedEvents = 0;
    // The first load finished inside Make, before this listener existed. The two events counted
    // below are the loads after the two views.
    ads->OnRewardedLoaded.AddListener([&] { ++loadedEvents; });
    ASSERT_TRUE(ads->IsRewardedLoaded());
    for (int view = 0; view < 2; ++view) {
        std::vector<std::string> order;
        ASSERT_TRUE(ads->ShowRewarded([&] { order.push_back("closed"); },
                                      [&](const AdReward& reward) { order.push_back("reward " + std::to_string(int(reward.amount))); }))
            << "view " << view;
        EXPECT_EQ(ads->rewardedState(), Corvane::RewardAdState::Showing);
        WatchAndClose();
        // The reward arrives before the close callback, so code that runs on closing can already
        // count on it.
        EXPECT_EQ(order, (std::vector<std::string>{"reward 3", "closed"}));
        EngineLoop::Step(10);
        EXPECT_TRUE(ads->IsRewardedLoaded()) << "view " << view;
    }
    EXPECT_EQ(loadedEvents, 2);
}

TEST_F(AdsControllerTest, RewardedClosedEarlyPaysNothingAndFailedLoadsRetry) {
    // With a fill rate of 0 the load inside Make fails, and the controller waits for its next try.
    AdNetwork::fillRate = 0;
    auto* ads = Make(false);
    EXPECT_EQ(ads->rewardedState(), Corvane::RewardAdState::Waiting);
    EXPECT_FALSE(ads->ShowRewarded({}, {}));
    AdNetwork::fillRate = 1;
    // The new delay counts for later tries; the one already running keeps the delay it was set
    // with. Hence the long wait below: 420 frames in all, or 7 s.
    ads->retryDelay = 0.1f;
    EngineLoop::Step(20);  // the retry set at the failure is still running down
    EngineLoop::Step(400);
    ASSERT_TRUE(ads->IsRewardedLoaded());
    int rewards = 0, closed = 0;
    ASSERT_TRUE(ads->ShowRewarded([&] { ++closed; }, [&](const AdReward&) { ++rewards; }));
    // No frame has passed since the advert opened, so its countdown can't have finished: the close
    // callback runs, but no reward is paid.
    World::FindByPath("SampleAd")->GetComponent<SampleAdOverlay>()->Close();
    EngineLoop::Step(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closed, 1);
}

// ---------------- sound manager ----------------

// The list of sounds stays open to change between plays; the first sound of an id wins.
TEST_F(EngineTest, SoundManagerPlaysTheSoundTheListNamesAtEachPlay) {
    Corvane::SoundManager* sounds = nullptr;
    Build([&] { sounds = GameObject::Create("Sounds")->AddComponent<Corvane::SoundManager>(); });
    // The clip is silent; its name is what the play history reports, so every entry needs a
    // different one.
    auto clip = [](const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(100, 0);
        return c;
    };
    sounds->soundInfos = {{"pop", Corvane::SoundType::SoundEffect, clip("pop-1"), 1},
                          {"pop", Corvane::SoundType::SoundEffect, clip("pop-shadowed"), 1},
                          {"ding", Corvane::SoundType::SoundEffect, clip("ding-1"), 1}};
    // Clears the history first, so the result comes from this play alone; "-" means nothing was
    // played.
    auto played = [&](const std::string& id) {
        Audio::History().clear();
        sounds->Play(id);
        return Audio::History().empty() ? std::string("-") : Audio::History().back();
    };
    EXPECT_EQ(played("pop"), "pop-1") << "the first sound of an id";
    EXPECT_EQ(played("ding"), "ding-1");
    // The insert moves pop-1 from index 0 to 1. A position remembered from the earlier play would
    // now point at the wrong sound.
    sounds->soundInfos.insert(sounds->soundInfos.begin(), {"ding", Corvane::SoundType::SoundEffect, clip("ding-2"), 1});
    EXPECT_EQ(played("ding"), "ding-2") << "a sound put ahead in the list";
    EXPECT_EQ(played("pop"), "pop-1") << "an entry moved along the list";
    // The list is now ding-2, pop-1, pop-shadowed, ding-1, so this removes pop-1 and uncovers the
    // second pop.
    sounds->soundInfos.erase(sounds->soundInfos.begin() + 1);
    EXPECT_EQ(played("pop"), "pop-shadowed") << "the first one gone";
    sounds->soundInfos.clear();
    // Takes away the earlier log lines, so the ones read below come from the failed play.
    Log::Take();
    EXPECT_EQ(played("pop"), "-");
    auto lines = Log::Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "[SoundManager] No sound with id pop");
}
