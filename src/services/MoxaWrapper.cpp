/*
 * Gives the game one static entry point to its service components and brings them up in order.
 * Awake collects the components from the scene object, starts the core service and leaves the rest
 * to WaitInitialization, which waits for the SDK, initializes analytics and banners, waits for the
 * remote configuration and then raises MoxaWrapperReady. The accessors read one shared set of
 * references and fall back to a do-nothing object when a reference is empty, so a caller always
 * gets a usable service.
 */
#include "services/MoxaWrapper.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/CrashReport.h"
#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/IMoxaWBannersService.h"
#include "services/IMoxaWCoreService.h"
#include "services/IMoxaWInterstitialsService.h"
#include "services/IMoxaWMoreAppsService.h"
#include "services/IMoxaWNativeService.h"
#include "services/IMoxaWPrivacyService.h"
#include "services/IMoxaWRateUsService.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/NetworkService.h"
#include "services/RemoteConfigHelper.h"

#include <sstream>

namespace MoxaW::Services {

namespace {

// Stand-ins for missing services: each call is logged, nothing happens, and every continuation
// the caller waits for still runs.
void Ignored(const char* call) {
    CustomLog::ErrorLog(std::string(call) + " ignored: the service is not active");
}

class NullCore : public IMoxaWCoreService {
public:
    void Initialize() override { Ignored("Core.Initialize"); }
    // A missing core never reports ready, so WaitInitialization runs to its time limit and goes on
    // offline.
    bool IsCoreServiceReady() override { return false; }
};
class NullAnalytics : public IMoxaWAnalyticsServices {
public:
    void Initialize() override { Ignored("Analytics.Initialize"); }
    void LogEvent(const std::string& name, const Parameters&) override {
        // The temporary string lives until the call returns, so its pointer stays valid inside
        // Ignored.
        Ignored(("Analytics.LogEvent " + name).c_str());
    }
    bool IsRemoteConfigReady() override { return false; }
};
class NullBanners : public IMoxaWBannersService {
public:
    void Initialize() override { Ignored("Banners.Initialize"); }
    void ShowBanners() override { Ignored("Banners.ShowBanners"); }
    void HideBanners() override { Ignored("Banners.HideBanners"); }
};
class NullInterstitials : public IMoxaWInterstitialsService {
public:
    // Both delays are ignored: the continuation runs before Show returns, so callers must cope
    // with being continued synchronously.
    void Show(MoxaWInterLocations, float, std::function<void()> closed, float) override {
        Ignored("Interstitials.Show");
        if (closed) closed();
    }
};
class NullRewarded : public IMoxaWRewardedAdsService {
public:
    void Show(std::function<void(bool)> result, const std::string&) override {
        Ignored("RewardedAds.Show");
        // False means no reward was earned, so nothing is granted for an advert that was not
        // shown.
        if (result) result(false);
    }
    bool IsRewardedAdsReady() override { return false; }
    bool IsRewardedAdsAvailable() override { return false; }
    bool IsReady() override { return false; }
    bool IsRvWatched() override { return false; }
};
class NullPrivacy : public IMoxaWPrivacyService {
public:
    bool ShouldShowPrivacyPolicyOption() override { return false; }
    void ShowPrivacySettings() override { Ignored("Privacy.ShowPrivacySettings"); }
};
class NullRateUs : public IMoxaWRateUsService {
public:
    void Show(int) override { Ignored("RateUs.Show"); }
    void Show() override { Ignored("RateUs.Show"); }
};
class NullNative : public IMoxaWNativeService {
public:
    bool IsReady() override { return false; }
    void RequestNative(const std::string&) override { Ignored("NativeCampaign.RequestNative"); }
};
class NullMoreApps : public IMoxaWMoreAppsService {
public:
    void Show(const std::string&, std::function<void()>) override { Ignored("MoreApps.Show"); }
    bool HasAppsToShow() override { return false; }
};
class NullNetwork : public NetworkService {
public:
    NullNetwork() { forceOff = true; }
};

// Never destroyed: callers may hold them until exit.
template <typename T>
T& NullOf() {
    static T* stand = new T();
    return *stand;
}

// What the static accessors share. A default-made set has empty references and is not ready, which
// is the state before Awake and after OnDestroy.
struct Services {
    Ref<IMoxaWCoreService> coreService;
    Ref<IMoxaWAnalyticsServices> analyticsServices;
    Ref<IMoxaWPrivacyService> privacyService;
    Ref<IMoxaWBannersService> bannersService;
    Ref<IMoxaWInterstitialsService> interstitialsService;
    Ref<IMoxaWRewardedAdsService> rewardedAdsService;
    Ref<IMoxaWRateUsService> rateUsService;
    Ref<IMoxaWNativeService> nativeCampaignService;
    Ref<IMoxaWMoreAppsService> _moreAppsService;
    Ref<NetworkService> _networkService;
    bool ready = false;
};

// Built at first use, so an accessor called before the wrapper wakes finds empty references
// instead of an unconstructed object.
Services& S() {
    static Services s;
    return s;
}

template <typename I, typename N>
I& Get(const Ref<I>& ref, const char* typeName) {
    if (I* s = ref.Get()) return *s;
    CustomLog::ErrorLog(std::string(typeName) + "is not active");
    return NullOf<N>();
}

}  // namespace

// The event lives outside the wrapper object: listeners can subscribe before it exists, and
// OnDestroy does not remove them.
Event<>& MoxaWrapper::MoxaWrapperReady() {
    static Event<> e;
    return e;
}

Event<>& MoxaWrapper::ShowAdsStatusChange() {
    static Event<> e;
    return e;
}

IMoxaWCoreService& MoxaWrapper::Core() {
    return Get<IMoxaWCoreService, NullCore>(S().coreService, "IMoxaWCoreService");
}
IMoxaWAnalyticsServices& MoxaWrapper::Analytics() {
    return Get<IMoxaWAnalyticsServices, NullAnalytics>(S().analyticsServices, "IMoxaWAnalyticsServices");
}
IMoxaWInterstitialsService& MoxaWrapper::Interstitials() {
    return Get<IMoxaWInterstitialsService, NullInterstitials>(S().interstitialsService, "IMoxaWInterstitialsService");
}
IMoxaWRewardedAdsService& MoxaWrapper::RewardedAds() {
    return Get<IMoxaWRewardedAdsService, NullRewarded>(S().rewardedAdsService, "IMoxaWRewardedAdsService");
}
IMoxaWBannersService& MoxaWrapper::Banners() {
    return Get<IMoxaWBannersService, NullBanners>(S().bannersService, "IMoxaWBannersService");
}
IMoxaWPrivacyService& MoxaWrapper::Privacy() {
    return Get<IMoxaWPrivacyService, NullPrivacy>(S().privacyService, "IMoxaWPrivacyService");
}
IMoxaWRateUsService& MoxaWrapper::RateUs() {
    return Get<IMoxaWRateUsService, NullRateUs>(S().rateUsService, "IMoxaWRateUsService");
}
IMoxaWNativeService& MoxaWrapper::NativeCampaign() {
    return Get<IMoxaWNativeService, NullNative>(S().nativeCampaignService, "IMoxaWNativeService");
}
IMoxaWMoreAppsService& MoxaWrapper::MoreApps() {
    return Get<IMoxaWMoreAppsService, NullMoreApps>(S()._moreAppsService, "IMoxaWMoreAppsService");
}
NetworkService& MoxaWrapper::Network() {
    return Get<NetworkService, NullNetwork>(S()._networkService, "NetworkService");
}

void MoxaWrapper::AddBreadCrumb(std::string_view crumb) {
    MoxaP::Sdk::AddBreadCrumb(crumb);
}

std::vector<std::string> MoxaWrapper::BreadCrumbs() {
    std::vector<std::string> out;
    std::istringstream in(MoxaP::CrashReport::Dump());
    // A dump of "a\nb\n" gives two entries, since std::getline makes no extra empty line from the
    // final newline.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

void MoxaWrapper::ClearBreadCrumbs() {
    MoxaP::CrashReport::Clear();
}

void MoxaWrapper::ToggleAds() {
    // Flipped before the event is raised, so listeners that read the switch see the new value.
    showAds = !showAds;
    ShowAdsStatusChange().Raise();
}

bool MoxaWrapper::IsReady() {
    // Needs both a finished start-up and a living wrapper.
    return S().ready && Instance();
}

void MoxaWrapper::Awake() {
    // A second wrapper leaves here, before it can reset the readiness or replace the references of
    // the first.
    if (!RegisterSingleton("MoxaW.Services.MoxaWrapper")) return;
    S().ready = false;
    SetupServices();
    Core().Initialize();
    StartRoutine(WaitInitialization());
}

void MoxaWrapper::OnDestroy() {
    // A rejected duplicate must not clear the services of the registered wrapper when it is
    // destroyed.
    if (!IsInstance()) return;
    S() = Services{};
    UnregisterSingleton();
}

// Looks components up by interface, so an implementation can be exchanged without changes here.
// One that is absent leaves its reference empty, and the error is logged when its accessor is
// used.
void MoxaWrapper::SetupServices() {
    SceneObject& o = GetSceneObject();
    Services& s = S();
    s.coreService = o.GetComponent<IMoxaWCoreService>();
    s.privacyService = o.GetComponent<IMoxaWPrivacyService>();
    s.analyticsServices = o.GetComponent<IMoxaWAnalyticsServices>();
    s.bannersService = o.GetComponent<IMoxaWBannersService>();
    s.interstitialsService = o.GetComponent<IMoxaWInterstitialsService>();
    s.rewardedAdsService = o.GetComponent<IMoxaWRewardedAdsService>();
    s.rateUsService = o.GetComponent<IMoxaWRateUsService>();
    s.nativeCampaignService = o.GetComponent<IMoxaWNativeService>();
    s._moreAppsService = o.GetComponent<IMoxaWMoreAppsService>();
    s._networkService = o.GetComponent<NetworkService>();
}

void MoxaWrapper::InitializeServices() {
    // Guards against a second run, which would subscribe the analytics handlers and show the
    // banner again.
    if (servicesInitialized) return;
    Analytics().Initialize();
    Banners().Initialize();
    servicesInitialized = true;
}

// Each of the two waits has its own READY_TIMEOUT, so readiness can take about twice that limit.
// The lambdas capture locals by reference, which holds across the suspensions because the locals
// live in the coroutine's frame.
Routine MoxaWrapper::WaitInitialization() {
    double start = Time::RealTime();
    co_await Until{[&] { return Core().IsCoreServiceReady() || Time::RealTime() - start >= READY_TIMEOUT; }};
    // Asked again because the wait also ends on the time limit, and only the answer tells the two
    // apart.
    bool sdkUp = Core().IsCoreServiceReady();
    if (!sdkUp) ::Log::Warning(CustomLog::Format("The publisher SDK did not come up in time; going on offline"));
    // Runs even when the SDK did not come up, so analytics events have their listeners offline as
    // well.
    InitializeServices();
    // Without the SDK no remote configuration can arrive.
    if (sdkUp) {
        // Restarted so that time spent waiting for the SDK does not count against the
        // configuration.
        start = Time::RealTime();
        co_await Until{
            [&] { return RemoteConfigHelper::IsRemoteReady() || Time::RealTime() - start >= READY_TIMEOUT; }};
        if (!RemoteConfigHelper::IsRemoteReady())
            ::Log::Warning(
                CustomLog::Format("Remote configuration did not arrive in time; going on with the defaults"));
    }
    // Set before the event, so a listener that calls IsReady gets true. This point is reached
    // after a timeout too: ready means start-up is over, not that the SDK is up.
    S().ready = true;
    MoxaWrapperReady().Raise();
}

}  // namespace MoxaW::Services
