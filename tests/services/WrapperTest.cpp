#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace services_test;

class Wrapper : public ServicesFixture {};

TEST_F(Wrapper, ReadyOnceAfterAnalyticsThenBannersWereInitialised) {
    // Has to exist before Start(), because the lines checked below are logged during start-up.
    LogCapture log;
    Start();
    ASSERT_EQ(readyCount, 1);
    EXPECT_TRUE(wrapper->servicesInitialized);
    auto crumbs = MoxaWrapper::BreadCrumbs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "MoxaWBannersService:Initialize:: Enter"), crumbs.end());
    EXPECT_TRUE(log.HasText("OnRemoteConfigReady:: Remote Configuration True"));
    EXPECT_TRUE(log.HasText("RemoteConfig: OnRemoteConfigReady - True"));
    // The subscription must come first, or a fetch that completes early would go unnoticed.
    EXPECT_LT(log.IndexOf("OnRemoteFetchCompletedEvent subscribed"), log.IndexOf("RemoteConfig: OnRemoteConfigReady"));
    Frames(30);
    EXPECT_EQ(readyCount, 1);
    // A second call initialises nothing more.
    size_t before = MoxaWrapper::BreadCrumbs().size();
    wrapper->InitializeServices();
    // Initialising leaves breadcrumbs, as the banner entry above shows, so an unchanged count
    // means no service was set up again.
    EXPECT_EQ(MoxaWrapper::BreadCrumbs().size(), before);
}

TEST_F(Wrapper, ASecondWrapperRemovesItselfAndTheFirstStays) {
    Start();
    LogCapture log;
    SceneObject* second = SceneObject::Create("MoxaWrapper 2");
    second->AddComponent<MoxaWrapper>();
    Frames(1);
    EXPECT_TRUE(log.Has(LogLevel::ERROR, "More than 1 singleton exists: MoxaW.Services.MoxaWrapper"));
    EXPECT_EQ(MoxaWrapper::Instance(), wrapper);
    // Compares addresses, so even an identical service made by the second wrapper would fail here.
    EXPECT_EQ(&MoxaWrapper::Interstitials(), interstitials);
}

// An SDK or a remote configuration that never comes up must not hold start-up for good.
TEST_F(Wrapper, GoesOnAfterTheTimeoutWhenTheSdkOrRemoteConfigurationNeverComesUp) {
    for (const char* which : {"coreDelay", "remoteConfigDelay"}) {
        SCOPED_TRACE(which);
        // Both passes run inside one test body, so the engine, the SDK and the counter must be put
        // back by hand before the second.
        Engine::Reset();
        MoxaP::Sdk::Shutdown();
        readyCount = 0;
        LogCapture log;
        MoxaP::SdkConfig c = QuickConfig();
        c.Set(which, "-1", "test");
        // The wait is turned into frames so the test can straddle it: start-up stops 10 frames
        // short, where ready must not have fired, and the next 30 frames at most must bring it.
        int timeoutFrames = static_cast<int>(MoxaWrapper::READY_TIMEOUT / DT);
        Start(c, timeoutFrames - 10);
        EXPECT_EQ(readyCount, 0);
        RunUntil([&] { return readyCount > 0; }, 30);
        EXPECT_EQ(readyCount, 1);
        EXPECT_TRUE(
            log.HasText(std::string(which) == "coreDelay" ? "did not come up in time" : "did not arrive in time"));
        // A handler left over from this pass could count the next pass's ready event as well and
        // spoil the expected 1.
        MoxaWrapper::MoxaWrapperReady().RemoveAll(this);
    }
}

TEST_F(Wrapper, AMissingServiceIsReportedAndItsStandInStillAnswers) {
    LogCapture log;
    // No wrapper at all: every accessor reports and stands in.
    bool rewardedAnswer = true;
    MoxaWrapper::RewardedAds().Show([&](bool ok) { rewardedAnswer = ok; }, "mystery");
    EXPECT_FALSE(rewardedAnswer);
    bool continued = false;
    MoxaWrapper::Interstitials().Show(
        MoxaWInterLocations::PostLevel, 0, [&] { continued = true; }, 0);
    EXPECT_TRUE(continued);
    EXPECT_TRUE(log.HasText(":: MoxaWrapper:: :: :: IMoxaWRewardedAdsServiceis not active"));
    MoxaWrapper::NativeCampaign();
    EXPECT_TRUE(log.HasText("IMoxaWNativeServiceis not active"));
    EXPECT_FALSE(MoxaWrapper::Network().HasInternetConnection());
}

TEST_F(Wrapper, ToggleAdsTwiceComesBackOnAndEveryAdvertServiceFollows) {
    Start();
    int changes = 0;
    MoxaWrapper::ShowAdsStatusChange().Add(this, [&] { ++changes; });
    MoxaWrapper::ToggleAds();
    EXPECT_FALSE(MoxaWrapper::IsShowAdsOn());
    EXPECT_FALSE(interstitials->IsAdsActive);
    EXPECT_FALSE(rewarded->IsAdsActive);
    EXPECT_FALSE(banners->isBannerShown);
    MoxaWrapper::ToggleAds();
    EXPECT_TRUE(MoxaWrapper::IsShowAdsOn());
    EXPECT_TRUE(interstitials->IsAdsActive && rewarded->IsAdsActive && banners->IsAdsActive);
    EXPECT_TRUE(banners->isBannerShown);
    EXPECT_EQ(changes, 2);
    // The handler refers to the local `changes` and the event is reached statically, so it must be
    // removed before this function returns.
    MoxaWrapper::ShowAdsStatusChange().RemoveAll(this);
}

TEST_F(Wrapper, NetworkServiceReportsEachChangeAndTheFirstConnectedFrame) {
    Start();
    int changes = 0;
    network->OnStatusChanged.Add(this, [&] { ++changes; });
    Frames(2);
    EXPECT_TRUE(network->HasInternetConnection());
    Reachability::SetOverride(false);
    Frames(2);
    EXPECT_FALSE(network->HasInternetConnection());
    Reachability::SetOverride(true);
    Reachability::SetForceOffline(true);  // --offline wins over the system
    Frames(1);
    EXPECT_FALSE(network->HasInternetConnection());
    Reachability::SetForceOffline(false);
    Frames(1);
    EXPECT_TRUE(network->HasInternetConnection());
    // The two changes are the drop after SetOverride(false) and the return once forced offline is
    // lifted. The frame in between, with the override true but offline forced, stays disconnected
    // and adds none.
    EXPECT_EQ(changes, 2);
}

TEST_F(Wrapper, TheRemoteGateOpensOnTheFetchWhateverItsResult) {
    MoxaP::SdkConfig c = QuickConfig();
    c.remoteConfig = "sdk/missing";
    LogCapture log;
    Start(c);
    EXPECT_EQ(readyCount, 1);
    // Ready means that the fetch has finished, not that it succeeded: the same start logs False
    // below.
    EXPECT_TRUE(RemoteConfigHelper::IsRemoteReady());
    EXPECT_TRUE(log.HasText("RemoteConfig: OnRemoteConfigReady - False"));
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Remote configuration 'sdk/missing' cannot be read"));
}

TEST(ReachabilityTables, ARouteOffLoopbackCountsAndLinkLocalDoesNot) {
    const char* v4 = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                     "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\n";
    // Neither row counts, each for its own reason: lo is loopback, and eth0 has zero in its Flags
    // column.
    const char* v4down = "Iface\tDestination\tGateway\tFlags\nlo\t0000007F\t00000000\t0001\neth0\t00000000\t0\t0000\n";
    EXPECT_TRUE(Reachability::HasRouteV4(v4));
    EXPECT_FALSE(Reachability::HasRouteV4(v4down));
    EXPECT_FALSE(Reachability::HasRouteV4(""));
    // An interface can hold a link-local route without reaching any other network, so this row
    // must not count as a connection.
    const char* v6 = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                     "00000000000000000000000000000000 00000100 "
                     "00000002 00000000 00000001 eth0\n";
    EXPECT_FALSE(Reachability::HasRouteV6(v6));
    const char* v6default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                            "fd000000000000000000000000000001 00000400 "
                            "00000002 00000000 00000003 eth0\n";
    EXPECT_TRUE(Reachability::HasRouteV6(v6default));
}

}  // namespace
