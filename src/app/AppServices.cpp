/*
 * Assembles the publisher services as components of one scene object, fills in the data that the
 * interstitial and rating components need, and returns the object to the caller.
 */
#include "app/AppServices.h"

#include "app/AppSettings.h"
#include "platform/core/SceneObject.h"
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

using namespace MoxaW::Services;

SceneObject* AppServices::Create() {
    SceneObject* o = SceneObject::Create("MoxaWrapper");
    o->AddComponent<MoxaWCoreService>();
    o->AddComponent<MoxaWPrivacyService>();
    o->AddComponent<MoxaWAnalyticsServices>();
    o->AddComponent<MoxaWBannersService>();
    auto* inter = o->AddComponent<MoxaWInterstitialsService>();
    auto locations = std::make_shared<IntersLocationData>();
    // Each entry ties a moment in the game to a placement name; the names are built as strings
    // because the constants are string_views.
    locations->validLocations = {{MoxaWInterLocations::PostLevel, std::string(AppSettings::PLACEMENT_POST_LEVEL)},
                                 {MoxaWInterLocations::Fail, std::string(AppSettings::PLACEMENT_FAIL)}};
    inter->locationData = locations;
    o->AddComponent<MoxaWRewardedAdsService>();
    auto* rate = o->AddComponent<MoxaWRateUsService>();
    rate->rateUsData = std::make_shared<RateUsData>();
    rate->rateUsData->satisfactionLevels = AppSettings::RATE_US_LEVELS;
    o->AddComponent<MoxaWMoreAppsService>();
    o->AddComponent<NetworkService>();
    o->AddComponent<RemoteConfigHelper>();
    // Added last, so the placements and rating levels are already set when the wrapper arrives. A
    // new service with data to fill in belongs above this line.
    o->AddComponent<MoxaWrapper>();
    return o;
}
