#pragma once
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "services/SingletonCreate.h"

#include <string>
#include <string_view>
#include <vector>

namespace MoxaW::Services {

class IMoxaWCoreService;
class IMoxaWAnalyticsServices;
class IMoxaWPrivacyService;
class IMoxaWBannersService;
class IMoxaWInterstitialsService;
class IMoxaWRewardedAdsService;
class IMoxaWRateUsService;
class IMoxaWNativeService;
class IMoxaWMoreAppsService;
class NetworkService;

// The facade over the publisher SDK. Its object carries one component per service; when it
// wakes it finds them, starts the SDK and, across frames, initialises analytics and banners once
// the SDK is up, waits for remote configuration and raises MoxaWrapperReady once. When the SDK or
// the remote configuration does not come up within READY_TIMEOUT seconds of real time it goes on
// without them (a warning says which). Each accessor returns its service; a missing one gives an
// error line and a stand-in that logs each call and does nothing (a rewarded request answers
// false, an interstitial request runs its continuation).
class MoxaWrapper : public SingletonCreate<MoxaWrapper> {
public:
    static constexpr float READY_TIMEOUT = 4.0f;

    static Event<>& MoxaWrapperReady();
    static Event<>& ShowAdsStatusChange();

    static IMoxaWCoreService& Core();
    static IMoxaWAnalyticsServices& Analytics();
    static IMoxaWInterstitialsService& Interstitials();
    static IMoxaWRewardedAdsService& RewardedAds();
    static IMoxaWBannersService& Banners();
    static IMoxaWPrivacyService& Privacy();
    static IMoxaWRateUsService& RateUs();
    static IMoxaWNativeService& NativeCampaign();
    static IMoxaWMoreAppsService& MoreApps();
    static NetworkService& Network();

    // Crash-report breadcrumb, handed to the SDK.
    static void AddBreadCrumb(std::string_view crumb);
    // The breadcrumbs a crash report would carry now, oldest first (diagnostics, tests).
    static std::vector<std::string> BreadCrumbs();
    static void ClearBreadCrumbs();

    static void ToggleAds();
    static bool IsShowAdsOn() { return showAds; }
    // MoxaWrapperReady was raised (this run of the engine).
    static bool IsReady();

    bool servicesInitialized = false;

    void InitializeServices();

    void Awake() override;
    void OnDestroy() override;

private:
    void SetupServices();
    Routine WaitInitialization();

    static inline bool showAds = true;
};

}  // namespace MoxaW::Services
