/*
 * Opens the SDK's cross-promotion screen when it can be shown, and otherwise tells the player
 * about the connection.
 */
#include "services/MoxaWMoreAppsService.h"

#include "platform/sdk/Sdk.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"

namespace MoxaW::Services {

void MoxaWMoreAppsService::Show(const std::string& moreAppsLocation, std::function<void()> onClose) {
    // A connected device whose promotion is not ready takes the popup branch too.
    if (MoxaWrapper::Network().HasInternetConnection() && MoxaP::Sdk::IsCrossPromoReady())
        MoxaP::Sdk::ShowCrossPromo(moreAppsLocation, std::move(onClose));
    else
        MoxaWrapper::Network().ShowNoInternetConnectionMessage();
}

bool MoxaWMoreAppsService::HasAppsToShow() {
    return MoxaP::Sdk::HasCrossPromoApps();
}

}  // namespace MoxaW::Services
