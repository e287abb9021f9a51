/*
 * Gives the service tests a complete wrapper that runs quickly and leaves nothing behind for the
 * next test. SetUp moves data, preferences and analytics into a scratch folder and puts the shared
 * static state into a known condition, and TearDown undoes this. Start() configures the SDK,
 * attaches the services to one scene object and steps frames until the wrapper reports ready.
 * Tests then use the component pointers it stored and move time on with RunUntil().
 */
#pragma once
// The wrapper's object with every service on it, over the local SDK, in a scratch data folder,
// stepped with fixed frames. The network is reported up unless a test says otherwise.
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include "platform/core/Paths.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/net/Reachability.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkOverlay.h"
#include "services/EventsController.h"
#include "services/MoxaWAnalyticsServices.h"
#include "services/MoxaWBannersService.h"
#include "services/MoxaWCoreService.h"
#include "services/MoxaWInterstitialsService.h"
#include "services/MoxaWMoreAppsService.h"
#include "services/MoxaWPrivacyService.h"
#include "services/MoxaWRateUsService.h"
#include "services/MoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"
#include "services/RemoteConfigHelper.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace services_test {

using namespace MoxaW::Services;

// Fast and deterministic: no start-up delays, adverts load in one frame, no consent prompt, no
// pacing.
inline MoxaP::SdkConfig QuickConfig() {
    MoxaP::SdkConfig c;
    // Zero delays let start-up finish within a few frames, so the small frame limits in the tests
    // are enough.
    c.latency = 0.0f;
    c.coreDelay = 0.0f;
    c.remoteConfigDelay = 0.0f;
    c.consentPrompt = false;
    c.interstitialLength = 1.0f;
    // At 1/60 s a frame this is 120 frames, which a test waiting for the end of an advert has to
    // allow for.
    c.rewardedLength = 2.0f;
    c.pacing = {0, 0.0f, MoxaP::InterstitialPacing::MAX_CAP};  // every ask shows; pacing has its own tests
    return c;
}

class ServicesFixture : public EngineFixture {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        EngineFixture::SetUp();
        // The folder is set before the preferences are reset, so that they are next read from the
        // scratch folder and not from the user's own data.
        Paths::SetDataFolder(folder.Path());
        PlayerPrefs::ResetDefault();
        MoxaP::Analytics::SetFolder(folder.Path());
        // The SDK's state is static, so whatever an earlier test left running is stopped before
        // this one starts.
        MoxaP::Sdk::Shutdown();
        Reachability::SetOverride(true);
        Time::SetTimeScale(1.0f);
        EventsController::Reset();
        // The switch can only be flipped, not set, so it is flipped only when an earlier test left
        // adverts off.
        if (MoxaWrapper::IsShowAdsOn() == false) MoxaWrapper::ToggleAds();
    }
    void TearDown() override {
        // These events outlive the fixture, so handlers registered with `this` are removed before
        // it is destroyed.
        MoxaWrapper::MoxaWrapperReady().RemoveAll(this);
        MoxaWrapper::ShowAdsStatusChange().RemoveAll(this);
        MoxaP::Sdk::Shutdown();
        EngineFixture::TearDown();
        EventsController::Reset();
        Reachability::SetOverride(std::nullopt);
        Time::SetTimeScale(1.0f);
        PlayerPrefs::ResetDefault();
        Paths::SetDataFolder({});
    }

    // Builds the wrapper with its services and steps until MoxaWrapperReady (or `frames` pass).
    void Start(const MoxaP::SdkConfig& config = QuickConfig(), int frames = 30, bool withLocations = true) {
        MoxaP::Sdk::Configure(config);
        readyCount = 0;
        // A test may call Start() more than once. Without this, each further call would add
        // another handler and one ready signal would be counted several times.
        MoxaWrapper::MoxaWrapperReady().RemoveAll(this);
        SceneObject* o = SceneObject::Create("MoxaWrapper");
        o->AddComponent<MoxaWCoreService>();
        o->AddComponent<MoxaWPrivacyService>();
        analytics = o->AddComponent<MoxaWAnalyticsServices>();
        banners = o->AddComponent<MoxaWBannersService>();
        auto* inter = o->AddComponent<MoxaWInterstitialsService>();
        // Passing false leaves the interstitial service without the location data set here.
        if (withLocations) {
            auto data = std::make_shared<IntersLocationData>();
            data->validLocations = {{MoxaWInterLocations::PostLevel, "post_level"},
                                    {MoxaWInterLocations::Fail, "fail"}};
            inter->locationData = data;
        }
        interstitials = inter;
        rewarded = o->AddComponent<MoxaWRewardedAdsService>();
        auto* rate = o->AddComponent<MoxaWRateUsService>();
        rate->rateUsData = std::make_shared<RateUsData>();
        // The levels after which the rating prompt may come up by itself. The rating tests rely on
        // 3 and 10 being in the list and 4 not.
        rate->rateUsData->satisfactionLevels = {3, 10};
        rateUs = rate;
        o->AddComponent<MoxaWMoreAppsService>();
        network = o->AddComponent<NetworkService>();
        o->AddComponent<RemoteConfigHelper>();
        // Registered before the wrapper is added, so a ready signal raised while it is being added
        // is counted as well.
        MoxaWrapper::MoxaWrapperReady().Add(this, [this] { ++readyCount; });
        // Added last, so that all the services are already on the object when the wrapper arrives.
        wrapper = o->AddComponent<MoxaWrapper>();
        // Running out of frames is not reported as a failure. A test that needs readiness has to
        // check for it or allow enough frames.
        RunUntil([&] { return readyCount > 0; }, frames);
    }

    bool RunUntil(const std::function<bool()>& done, int frames) {
        // The condition is checked before each step and once more after the last, so a condition
        // that already holds costs no frame, and 0 frames only checks.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Engine::Step(DT);
        }
        return done();
    }

    // Frames until an advert of the SDK is ready.
    bool WaitForAdverts() {
        // Both kinds must be ready at the same time, within ten frames.
        return RunUntil([] { return MoxaP::Sdk::IsInterstitialReady() && MoxaP::Sdk::IsRewardedReady(); }, 10);
    }

    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(MoxaP::Analytics::File());
        // A file that does not exist yet simply gives an empty list.
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // Being a member, it keeps its files through a TearDown and SetUp made by hand inside one
    // test.
    ScratchFolder folder;
    // The pointers are null until Start() fills them, and a second Start() points them at the new
    // components.
    MoxaWrapper* wrapper = nullptr;
    MoxaWAnalyticsServices* analytics = nullptr;
    MoxaWBannersService* banners = nullptr;
    MoxaWInterstitialsService* interstitials = nullptr;
    MoxaWRewardedAdsService* rewarded = nullptr;
    MoxaWRateUsService* rateUs = nullptr;
    NetworkService* network = nullptr;
    int readyCount = 0;
};

}  // namespace services_test
