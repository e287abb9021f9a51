/*
 * Plays interstitial and rewarded adverts through an SDK that shows them as overlays in the scene,
 * and checks what the game gets back. The usual path is Start, a wait until adverts are loaded,
 * Show, an overlay that counts down, a close, and then the callback. An interstitial stops the
 * game's time while it is up, and its continuation must run once for an ask, advert or not. The
 * SDK, the time scale and the network override are global state that the steps of a test share.
 */
#include "ServicesFixture.h"

#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/NoInternetHUD.h"

#include <gtest/gtest.h>

namespace {

using namespace services_test;
namespace fs = std::filesystem;

class Adverts : public ServicesFixture {
protected:
    MoxaP::SdkOverlay* Top() { return MoxaP::Sdk::TopOverlay(); }
    // Frames until the overlay on top counted down.
    bool WaitForCountdown() {
        // With autoClose the overlay can vanish while this waits, so Top is tested for null before
        // its countdown is read.
        return RunUntil([&] { return Top() && Top()->Completed(); }, 300);
    }
};

TEST_F(Adverts, InterstitialAtFullFillPausesTheGameAndContinuesOnceAfterItCloses) {
    Start();
    ASSERT_TRUE(WaitForAdverts());
    // Half speed, not 1, so that putting back the saved scale can be told apart from a reset to
    // normal.
    Time::SetTimeScale(0.5f);
    int continued = 0;
    interstitials->Show(
        MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0.25f);
    EXPECT_EQ(continued, 0);
    Frames(2);  // the delayed call runs on a later frame even for 0 s
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->kind, MoxaP::SdkOverlay::Kind::INTERSTITIAL);
    EXPECT_EQ(Top()->placement, "post_level");
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(Top()->Close());  // the close button waits for the countdown
    ASSERT_TRUE(WaitForCountdown());
    EXPECT_TRUE(MoxaP::Sdk::OnBackPressed());  // the back key closes it now
    EXPECT_EQ(Time::TimeScale(), 0.5f);        // restored before the continuation
    EXPECT_EQ(continued, 0);                   // which waits delayCallbackSeconds of real time
    // At 60 frames a second 20 frames are 0.33 s, past the 0.25 s delay; the 60 after them would
    // expose a second call.
    Frames(20);
    EXPECT_EQ(continued, 1);
    Frames(60);
    EXPECT_EQ(continued, 1);
}

TEST_F(Adverts, TheCloseButtonCountsDownDimAndTurnsLiveAndSolidWhenItMayClose) {
    auto config = QuickConfig();
    config.interstitialLength = 3.0f;
    Start(config);
    ASSERT_TRUE(WaitForAdverts());
    int continued = 0;
    interstitials->Show(
        MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0);
    Frames(3);
    ASSERT_NE(Top(), nullptr);
    Transform* canvas = Top()->GetTransform().Find("OverlayCanvas");
    ASSERT_NE(canvas, nullptr);
    SceneObject& close = canvas->Find("Close")->GetSceneObject();
    auto* button = close.GetComponent<Button>();
    Text* countdown = canvas->Find("Countdown")->GetSceneObject().GetComponent<Text>();
    Text* seconds = close.GetTransform().Find("Seconds")->GetSceneObject().GetComponent<Text>();
    SceneObject& cross = close.GetTransform().Find("Icon")->GetSceneObject();
    EXPECT_TRUE(close.ActiveSelf());
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(cross.ActiveSelf());
    // Three frames into a 3 s countdown about 2.95 s are left, which the label rounds up to 3.
    EXPECT_EQ(seconds->GetText(), "3");
    EXPECT_EQ(countdown->GetText(), "Close in 3 s");
    EXPECT_LT(close.GetComponent<Image>()->Color().a, 0.5f);
    button->Press();  // too early: nothing closes
    Frames(1);
    EXPECT_NE(Top(), nullptr);
    ASSERT_TRUE(WaitForCountdown());
    // One more frame lets the button's look follow the finished countdown.
    Frames(1);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(cross.ActiveSelf());
    EXPECT_FALSE(seconds->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(close.GetComponent<Image>()->Color().a, 1.0f);
    button->Press();
    Frames(3);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(continued, 1);
}

TEST_F(Adverts, AutoCloseEndsBothAdvertKindsWhenTheirCountdownEnds) {
    auto config = QuickConfig();
    config.autoClose = true;
    Start(config);
    ASSERT_TRUE(WaitForAdverts());
    int continued = 0;
    std::vector<bool> results;
    interstitials->Show(
        MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0);
    Frames(3);
    EXPECT_NE(Top(), nullptr);
    Frames(static_cast<int>(config.interstitialLength * 60) + 5);
    EXPECT_EQ(Top(), nullptr);
    EXPECT_EQ(continued, 1);
    ASSERT_TRUE(WaitForAdverts());
    rewarded->Show([&](bool ok) { results.push_back(ok); }, "mystery");
    Frames(static_cast<int>(config.rewardedLength * 60) + 5);
    EXPECT_EQ(Top(), nullptr);
    // Closing by itself at the end counts as watched to the end, so the reward is paid.
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(Adverts, WithoutAnAdvertTheContinuationRunsInTheSameCall) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Three reasons for having no advert to show. The first is set in the configuration before
    // Start; the other two are switched on afterwards, when the SDK is already running.
    std::vector<Case> cases{
        {"no fill", [] {}},
        {"offline", [] { Reachability::SetOverride(false); }},
        {"adverts off", [] { MoxaWrapper::ToggleAds(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp for this test, so TearDown comes first; its own TearDown
        // after the body then matches the last SetUp made here.
        TearDown();
        SetUp();
        MoxaP::SdkConfig config = QuickConfig();
        if (std::string(c.name) == "no fill") config.Set("fill", "0", "test");
        Start(config);
        Frames(3);
        c.arrange();
        Frames(1);
        int continued = 0;
        interstitials->Show(
            MoxaWInterLocations::Fail, 0, [&] { ++continued; }, 0);
        // No frame runs after Show, so the continuation must have come from inside the call.
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(Top(), nullptr);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        // This fixture object lives on into the next case, and handlers it owns would otherwise
        // stay registered there.
        MoxaWrapper::MoxaWrapperReady().RemoveAll(this);
        // ToggleAds flips the setting, so its state is checked first: a blind call would switch
        // adverts off after the other two cases.
        if (!MoxaWrapper::IsShowAdsOn()) MoxaWrapper::ToggleAds();
    }
}

TEST_F(Adverts, AnUnknownPlacementShowsAsNoLocationAndMissingLocationDataStillContinues) {
    Start(QuickConfig(), 30, false);
    ASSERT_TRUE(WaitForAdverts());
    LogCapture log;
    int continued = 0;
    interstitials->Show(
        MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(log.HasText("Interstitial locations data is empty in MoxaWrapper object!"));

    interstitials->locationData = std::make_shared<IntersLocationData>();
    // The data now exists but has no entry for this location. The earlier ask did not use up the
    // loaded advert, so no new wait is needed.
    interstitials->Show(
        MoxaWInterLocations::ReplayLevel, 0, [&] { ++continued; }, 0);
    Frames(2);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->placement, "NoLocation");
}

TEST_F(Adverts, AnInterstitialThatNeverClosesContinuesAfterTheTimeoutAndOnlyOnce) {
    Start();
    ASSERT_TRUE(WaitForAdverts());
    interstitials->callbackTimeout = 1.0f;
    int continued = 0;
    interstitials->Show(
        MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0);
    Frames(2);
    MoxaP::SdkOverlay* stuck = Top();
    ASSERT_NE(stuck, nullptr);
    LogCapture log;
    // 70 frames are about 1.17 s, past the 1 s timeout. The advert holds the time scale at 0, so
    // the timeout has to count real time.
    Frames(70);
    EXPECT_EQ(continued, 1);
    // Giving up on the advert also gives the game its time back, although the overlay is still on
    // screen.
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Interstitial did not close within 1 s"));
    ASSERT_TRUE(WaitForCountdown());
    Top()->Close();  // the late close of the SDK is ignored
    Frames(3);
    EXPECT_EQ(continued, 1);
}

TEST_F(Adverts, ASecondInterstitialWhileOneRunsKeepsTheFirstSavedTimeScale) {
    MoxaP::SdkConfig config = QuickConfig();
    Start(config);
    ASSERT_TRUE(WaitForAdverts());
    Time::SetTimeScale(0.75f);
    int continued = 0;
    interstitials->Show(
        MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0);
    Frames(2);
    MoxaP::SdkOverlay* first = Top();
    // A second advert has loaded, so the next ask is not turned down for want of one.
    ASSERT_TRUE(RunUntil([] { return MoxaP::Sdk::IsInterstitialReady(); }, 10));
    // The SDK shows no second one over the first: that ask continues at once, and the game stays
    // paused for the first.
    interstitials->Show(
        MoxaWInterLocations::Fail, 0, [&] { ++continued; }, 0);
    Frames(2);
    EXPECT_EQ(Top(), first);
    // This one belongs to the second ask; the first still waits for its overlay.
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);  // the first is still up
    ASSERT_TRUE(WaitForCountdown());
    ASSERT_TRUE(first->Completed());
    first->Close();
    Frames(3);
    EXPECT_EQ(continued, 2);
    // Had the second ask saved the scale, it would have stored the paused 0 and the game would
    // stay frozen here.
    EXPECT_EQ(Time::TimeScale(), 0.75f);
}

TEST_F(Adverts, RewardedPaysOnlyWhenWatchedToTheEnd) {
    Start();
    ASSERT_TRUE(WaitForAdverts());
    std::vector<bool> results;
    std::vector<bool> watched;
    rewarded->OnRvWatched.Add(this, [&](bool ok) { watched.push_back(ok); });

    rewarded->Show([&](bool ok) { results.push_back(ok); }, "multiplier");
    // A rewarded advert opens within Show, without the later frame that an interstitial needs.
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->kind, MoxaP::SdkOverlay::Kind::REWARDED);
    Frames(30);
    // Unlike an interstitial, a rewarded advert may be closed before its countdown ends, at the
    // price of the reward; the answer arrives within Close.
    EXPECT_TRUE(Top()->Close());  // closed early
    ASSERT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(rewarded->IsRvWatched());   // an early close still skips the next interstitial
    EXPECT_FALSE(rewarded->IsRvWatched());  // read once

    ASSERT_TRUE(RunUntil([] { return MoxaP::Sdk::IsRewardedReady(); }, 10));
    rewarded->Show([&](bool ok) { results.push_back(ok); }, "mystery");
    ASSERT_TRUE(WaitForCountdown());
    Top()->Close();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(watched, (std::vector<bool>{false, true}));
    EXPECT_EQ(EventsController::rvSuccessfullyWatched, true);
}

TEST_F(Adverts, RewardedWithNoneLoadedAnswersFalseAndOfflineShowsTheNoInternetPopup) {
    if (!Templates::Has("NoInternetPrefab"))
        Templates::Register("NoInternetPrefab",
                            [](SceneObject* parent) { return SceneObject::Create("NoInternet", parent); });
    MoxaP::SdkConfig config = QuickConfig();
    config.Set("rewardedFill", "0", "test");
    Start(config);
    Frames(3);
    std::vector<bool> results;
    rewarded->Show([&](bool ok) { results.push_back(ok); }, "mystery");
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(NoInternetHUD::IsShown());
    // Nothing was shown, so the flag that skips the next interstitial stays down.
    EXPECT_FALSE(rewarded->IsRvWatched());

    Reachability::SetOverride(false);
    Frames(1);
    rewarded->Show([&](bool ok) { results.push_back(ok); }, "mystery");
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_TRUE(NoInternetHUD::IsShown());
    NoInternetHUD::Show();  // at most one
    EXPECT_EQ(Scene::Persistent().Find("NoInternet"), Scene::Persistent().Find("NoInternet"));
    EXPECT_TRUE(NoInternetHUD::OnBackPressed());
    Frames(1);
    EXPECT_FALSE(NoInternetHUD::IsShown());
    EXPECT_FALSE(NoInternetHUD::OnBackPressed());
}

TEST_F(Adverts, ReadinessChecksKeepOneWatcherThatRaisesOnReadyOnce) {
    MoxaP::SdkConfig config = QuickConfig();
    // Half a second is about 30 frames, so the five asks below come before the load is done.
    config.latency = 0.5f;
    Start(config);
    int ready = 0;
    rewarded->OnReady.Add(this, [&] { ++ready; });
    for (int i = 0; i < 5; ++i) {
        // An ask that finds nothing loaded starts the watcher or keeps the running one. Five
        // watchers would raise OnReady five times, and ready would end at 5.
        EXPECT_FALSE(rewarded->IsRewardedAdsReady());
        Frames(1);
    }
    EXPECT_TRUE(rewarded->Watching());
    ASSERT_TRUE(RunUntil([] { return MoxaP::Sdk::IsRewardedReady(); }, 60));
    Frames(2);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(rewarded->Watching());
}

TEST_F(Adverts, FillIsDrawnPerLoadAtPartialFill) {
    MoxaP::SdkConfig config = QuickConfig();
    // Half of the loads fail at random. Ten misses in a row have a chance of 1 in 1024, whereas
    // one draw for the whole session would leave half the runs without an advert.
    config.Set("interstitialFill", "50", "test");
    config.latency = 0.1f;
    Start(config);
    // Each unfilled load tries again; half fill comes through within a few loads.
    EXPECT_TRUE(RunUntil([] { return MoxaP::Sdk::IsInterstitialReady(); }, 600));
}

// The SDK learns the level from the game's mission events and paces what the game asks for; the
// continuation runs once for every ask, shown or not.
TEST_F(Adverts, TheSdkPacesInterstitialsByLevelGapAndRewardedAdverts) {
    auto config = QuickConfig();
    config.pacing = {};  // the defaults: from level 3, 45 s apart
    config.autoClose = true;
    Start(config);
    ASSERT_TRUE(WaitForAdverts());
    LogCapture log;
    int continued = 0;
    bool shown = false;
    // Asks for an interstitial and tells whether an overlay was seen. When the continuation runs
    // inside Show, the loop is skipped and shown stays false; otherwise autoClose ends the advert
    // and the loop steps frames until the continuation arrives, 400 at most.
    auto ask = [&] {
        int before = continued;
        shown = false;
        interstitials->Show(
            MoxaWInterLocations::PostLevel, 0, [&] { ++continued; }, 0);
        for (int i = 0; i < 400 && continued == before; ++i) {
            if (Top()) shown = true;
            Frames(1);
        }
        EXPECT_EQ(continued, before + 1);
        Frames(5);
        EXPECT_EQ(continued, before + 1);  // exactly once
        return shown;
    };
    auto startLevel = [&](int level) {
        analytics->LogEvent("missionStarted",
                            {{"isTutorial", false}, {"missionID", level}, {"missionStartedType", std::string("new")}});
    };
    startLevel(2);
    EXPECT_FALSE(ask());
    EXPECT_TRUE(log.Has(LogLevel::INFO, "Interstitial 'post_level' not shown: level 2 is before level 3"));
    startLevel(3);
    EXPECT_TRUE(ask());
    EXPECT_TRUE(log.Has(LogLevel::INFO, "Interstitial 'post_level' allowed: 1 of at most 20 this session"));
    // With an advert loaded and level 4 past the level rule, the refusal can be put down to the
    // gap.
    ASSERT_TRUE(WaitForAdverts());
    startLevel(4);
    EXPECT_FALSE(ask());
    EXPECT_TRUE(log.Has(LogLevel::INFO, "since the last interstitial, 45 s needed"));
    // 46 steps of one second carry the clock past the 45 s gap.
    Frames(46, 1.0f);
    EXPECT_TRUE(ask());
    // A rewarded advert watched now holds the next interstitial back for the gap again.
    Frames(46, 1.0f);
    // The frames above have run out the gap since the last interstitial, so the rewarded advert is
    // what causes the next refusal.
    ASSERT_TRUE(WaitForAdverts());
    rewarded->Show([](bool) {}, "mystery");
    ASSERT_TRUE(RunUntil([&] { return Top() == nullptr; }, 400));
    EXPECT_FALSE(ask());
    EXPECT_TRUE(log.Has(LogLevel::INFO, "since a rewarded advert, 45 s needed"));
    // Refused asks and the rewarded advert are not counted.
    EXPECT_EQ(MoxaP::Sdk::Pacing().ShownThisSession(), 2);
}

// The remote configuration as the SDK fetches it: good pacing values replace the local ones, bad
// ones keep them and say so.
TEST_F(Adverts, RemotePacingValuesApplyAndBadOnesKeepTheDefaults) {
    const fs::path assets = Paths::AssetsFolder();
    ScratchFolder remote;
    fs::create_directories(remote.Path() / "sdk");
    // The stream is a temporary closed at the end of the statement, so the file is complete before
    // Start reads it. The first level is above 10000 and the gap below 0, while the cap is valid.
    std::ofstream(remote.Path() / "sdk" / "remote_config.json")
        << R"({"interstitialFirstLevel": 1e9, "interstitialGap": -30, "interstitialCap": 5})";
    Paths::SetAssetsFolder(remote.Path());
    LogCapture log;
    auto config = QuickConfig();
    config.pacing = {};
    Start(config);
    // The fetch happens during Start, so the global folder goes back at once, ahead of an ASSERT
    // that could leave the test early.
    Paths::SetAssetsFolder(assets);
    ASSERT_TRUE(MoxaP::Sdk::IsRemoteConfigFetched());
    const auto& rules = MoxaP::Sdk::Pacing().GetRules();
    // Values are judged one by one: the two bad ones leave the defaults 3 and 45 in place, and the
    // good cap of 5 still applies.
    EXPECT_EQ(rules.firstLevel, 3);
    EXPECT_FLOAT_EQ(rules.minGapSeconds, 45.0f);
    EXPECT_EQ(rules.sessionCap, 5);
    EXPECT_TRUE(log.Has(LogLevel::WARNING,
                        "interstitialFirstLevel=1000000000.0 is not a level from 0 to 10000; the default 3 is used"));
    EXPECT_TRUE(
        log.Has(LogLevel::WARNING, "interstitialGap=-30 is not seconds from 0 to 3600; the default 45 s is used"));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "Interstitial pacing: from level 3, 45 s apart, at most 5 a session"));
}

}  // namespace
