// Coins for rewarded adverts, the reward and no-advert popups, and the settings popup's switches.
#include <set>

#include "MainGridFixture.h"

using namespace Engine;
using namespace WordConnect;

namespace {
const std::string kStore = "Canvas/TopBar/StoreButton";
const std::string kFree = "Canvas/Screens/main/FreeCoinsButton";
const std::string kAdClose = "SampleAd/Card/Close";

std::string TextAt(const std::string& path) {
    GameObject* go = World::FindAnyByPath(path);
    auto* t = go ? go->GetComponent<Engine::Text>() : nullptr;
    return t ? t->text : "<none>";
}

std::string CoinText() { return TextAt("Canvas/TopBar/CoinDisplay/CoinsText"); }

// Past the sample network's load delay.
void LetAdvertLoad() { EngineLoop::Step(45); }

// Through the rewarded advert's countdown, then its close button.
void WatchAdvertToTheEnd() {
    // The engine takes 60 steps to a second here, and ten more leave a margin so that the close
    // button is there to find.
    EngineLoop::Step(static_cast<int>(AdNetwork::rewardedSeconds * 60) + 10);
    GameObject* close = World::FindAnyByPath(kAdClose);
    // ASSERT_NE returns from this helper only, so after a failure here the calling test carries on
    // with its own checks.
    ASSERT_NE(close, nullptr);
    close->GetComponent<Button>()->Press();
    EngineLoop::Step(1);
}
}  // namespace

TEST_F(MainGridTest, StoreWithoutAnAdvertShowsNoAdAndPaysNothing) {
    AdNetwork::fillRate = 0;  // before the first load lands: nothing ever fills
    LetAdvertLoad();
    EXPECT_FALSE(At(kFree)->activeSelf()) << "the ready-only button waits for an advert";
    EXPECT_TRUE(At(kStore)->activeSelf()) << "the store button shows whatever the advert state";
    // With nothing loaded, the press must end in the no-advert popup, and the 500 coins the test
    // starts with must stay untouched.
    Press(kStore);
    EXPECT_EQ(popups()->TopmostId(), "no_ad");
    EXPECT_EQ(MainGridState()["popup"], "no_ad");
    EXPECT_EQ(gc()->Coins, 500);
    EXPECT_FALSE(AdNetwork::Showing());
}

TEST_F(MainGridTest, WatchedAdvertPaysAndThePopupCountsTheCoinsIn) {
    LetAdvertLoad();
    ASSERT_TRUE(Corvane::MobileAdsManager::Instance()->IsRewardAdLoaded());
    Press(kStore);
    ASSERT_TRUE(AdNetwork::Showing());
    EXPECT_EQ(gc()->Coins, 500) << "nothing is paid before the advert completes";
    WatchAdvertToTheEnd();

    // The reward is 50 coins, 500 + 50. The balance rises as soon as the advert completes, while
    // the top bar still reads 500, so the two values are checked apart.
    EXPECT_EQ(gc()->Coins, 550);
    EXPECT_EQ(popups()->TopmostId(), "reward_ad_granted");
    EXPECT_EQ(Text("Canvas/Popups/RewardAdGrantedPopup/Card/CoinsText"), "x 50");
    EXPECT_TRUE(At("Canvas/Popups/RewardAdGrantedPopup/Card/CoinMarker")->activeSelf());
    EXPECT_EQ(CoinText(), "500") << "the display waits for the popup's closing animation";

    Press("Canvas/Popups/RewardAdGrantedPopup/Card/ClaimButton");
    std::vector<std::string> seen;
    // The text is sampled after every single step and noted only when it changes. Five coins of
    // ten each take it from 500 to 550, so a coin that is lost, counted twice or merged with
    // another shows up in the list.
    for (int i = 0; i < 240; ++i) {
        EngineLoop::Step(1);
        // The empty test must come first, because back() on an empty vector is undefined.
        if (seen.empty() || seen.back() != CoinText()) seen.push_back(CoinText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"500", "510", "520", "530", "540", "550"}))
        << "five coins arrive, ten each";
    EXPECT_FALSE(At("Canvas/Popups/RewardAdGrantedPopup/Card/CoinMarker")->activeSelf());
    EXPECT_EQ(popups()->TopmostId(), "");
}

TEST_F(MainGridTest, CancelledRewardPopupStillBringsTheDisplayUpToDate) {
    auto* store = At(kStore)->GetComponent<RewardAdButtonStore>();
    store->testMode = true;
    Press(kStore);
    EXPECT_EQ(gc()->Coins, 550) << "test mode pays at once, without an advert";
    EXPECT_FALSE(AdNetwork::Showing());
    ASSERT_EQ(popups()->TopmostId(), "reward_ad_granted");
    // CloseTopmost shuts the popup without a press on its claim button. The coins were paid
    // beforehand, so the top bar must still reach 550 once the popup has had its 240 steps to go
    // away.
    EXPECT_TRUE(popups()->CloseTopmost());
    EngineLoop::Step(240);
    EXPECT_EQ(CoinText(), "550");
}

TEST_F(MainGridTest, ReadyOnlyButtonShowsWhileAnAdvertIsLoaded) {
    EXPECT_FALSE(At(kFree)->activeSelf());
    LetAdvertLoad();
    ASSERT_TRUE(At(kFree)->activeSelf());

    // Closed before its countdown: no reward, hidden until the next advert has loaded.
    Press(kFree);
    ASSERT_TRUE(AdNetwork::Showing());
    // Thirty steps are half a second, so the countdown is still running and the overlay is closed
    // directly through its component.
    EngineLoop::Step(30);
    World::FindAnyByPath("SampleAd")->GetComponent<SampleAdOverlay>()->Close();
    EngineLoop::Step(1);
    EXPECT_EQ(gc()->Coins, 500);
    EXPECT_FALSE(At(kFree)->activeSelf());
    EXPECT_EQ(popups()->TopmostId(), "");
    LetAdvertLoad();
    EXPECT_TRUE(At(kFree)->activeSelf()) << "shown again by the next load";

    // Watched to the end: paid, hidden again.
    Press(kFree);
    WatchAdvertToTheEnd();
    EXPECT_EQ(gc()->Coins, 550);
    EXPECT_EQ(popups()->TopmostId(), "reward_ad_granted");
    EXPECT_FALSE(At(kFree)->activeSelf());
}

TEST_F(MainGridTest, ReadyOnlyButtonPressedWithoutAnAdvertLogsAndHides) {
    LetAdvertLoad();
    auto* button = At(kFree)->GetComponent<RewardAdButton>();
    Press(kStore);  // the store button takes the loaded advert
    ASSERT_TRUE(AdNetwork::Showing());
    World::FindAnyByPath("SampleAd")->GetComponent<SampleAdOverlay>()->Close();
    EngineLoop::Step(1);
    // The store button has used up the advert, yet the ready-only button still shows after the
    // overlay closes. The test needs exactly this state: a press on a visible button with nothing
    // loaded behind it.
    ASSERT_TRUE(At(kFree)->activeSelf());
    // Emptied so that the message looked for below can only come from this click.
    Log::Clear();
    button->OnClick();
    EXPECT_FALSE(At(kFree)->activeSelf());
    EXPECT_EQ(popups()->TopmostId(), "no_ad");
    EXPECT_TRUE(Log::Contains("[RewardAdButton] The reward button was clicked but there is no ad loaded to show."));
}

TEST_F(MainGridTest, SettingsSwitchesDriveTheSoundManagerAndSurviveARestart) {
    const std::string popup = "Canvas/Popups/SettingsPopup/Card/";
    Press("Canvas/Screens/main/Buttons/SettingsButton");
    EXPECT_EQ(popups()->TopmostId(), "settings");
    auto* settings = At("Canvas/Popups/SettingsPopup")->GetComponent<SettingsPopup>();
    auto* sound = Corvane::SoundManager::Instance();
    ASSERT_TRUE(sound->IsMusicOn() && sound->IsSoundEffectsOn()) << "a first run has both on";
    EXPECT_TRUE(settings->musicToggle->isOn());
    EXPECT_TRUE(settings->soundToggle->isOn());

    // After the first flip both flags of the sound manager are read, to show that the music switch
    // leaves the sound effects alone.
    settings->musicToggle->OnSubmit();
    EXPECT_FALSE(sound->IsMusicOn());
    EXPECT_TRUE(sound->IsSoundEffectsOn());
    settings->soundToggle->OnSubmit();
    EXPECT_FALSE(sound->IsSoundEffectsOn());

    Press(popup + "PrivacyButton");
    EXPECT_EQ(Application::OpenedUrls().back(), settings->privacyPolicyUrl);
    // rfind from position 0 can match only at the very start, so this is a starts-with test: 0
    // means the address begins with the prefix, and any other start gives npos.
    EXPECT_EQ(settings->privacyPolicyUrl.rfind("https://", 0), 0u);
    Press(popup + "CloseButton");
    EXPECT_EQ(popups()->TopmostId(), "");

    Restart();
    // The manager and the popup are both looked up again, since the earlier pointers belong to the
    // session before Restart. Both switches being off now must come from stored settings, because
    // a first run has them on.
    sound = Corvane::SoundManager::Instance();
    EXPECT_FALSE(sound->IsMusicOn());
    EXPECT_FALSE(sound->IsSoundEffectsOn());
    Press("Canvas/Screens/main/Buttons/SettingsButton");
    settings = At("Canvas/Popups/SettingsPopup")->GetComponent<SettingsPopup>();
    EXPECT_FALSE(settings->musicToggle->isOn());
    EXPECT_FALSE(settings->soundToggle->isOn());

    // A switch that was read back as off must still work in the other direction.
    settings->musicToggle->OnSubmit();
    EXPECT_TRUE(sound->IsMusicOn());
}
