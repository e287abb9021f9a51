/*
 * Rereads the wrapper's switch when its change event fires; waking only subscribes, and
 * destruction unsubscribes so no dead object is called.
 */
#include "services/AdService.h"

#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

void AdService::OnAdsStatusChanged() {
    IsAdsActive = MoxaWrapper::IsShowAdsOn();
}

void AdService::Awake() {
    MoxaWrapper::ShowAdsStatusChange().Add(this, &AdService::OnAdsStatusChanged);
}

void AdService::OnDestroy() {
    MoxaWrapper::ShowAdsStatusChange().RemoveAll(this);
}

}  // namespace MoxaW::Services
