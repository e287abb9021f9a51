/*
 * Shows and hides the SDK's banner and keeps `isBannerShown` in step with what the SDK answers.
 * Initialize makes the first attempt, and later changes of the adverts switch come through
 * OnAdsStatusChanged, which picks one of the two calls. Breadcrumbs surround the SDK calls, so a
 * crash report tells how far a call got.
 */
#include "services/MoxaWBannersService.h"

#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"
#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

void MoxaWBannersService::Initialize() {
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:Initialize:: Enter");
    // Cleared first, or ShowBanners would return at its already-shown check.
    isBannerShown = false;
    ShowBanners();
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:Initialize:: Exit");
}

void MoxaWBannersService::ShowBanners() {
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:ShowBanners:: Enter");
    if (isBannerShown) {
        MoxaWrapper::AddBreadCrumb("MoxaWBannersService:ShowBanners:: Banner already shown");
        CustomLog::Log("MoxaWBannersService:ShowBanners:: Banner already shown");
        return;
    }
    if (IsAdsActive) {
        MoxaWrapper::AddBreadCrumb("MoxaWBannersService:ShowBanners:: Before MoxaPBanners.Show()");
        // A false answer leaves the flag down, so a later call tries again.
        isBannerShown = MoxaP::Sdk::ShowBanner();
        MoxaWrapper::AddBreadCrumb("MoxaWBannersService:ShowBanners:: After MoxaPBanners.Show()");
    }
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:ShowBanners:: Exit");
}

void MoxaWBannersService::HideBanners() {
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:HideBanners:: Enter");
    if (isBannerShown) {
        MoxaWrapper::AddBreadCrumb("MoxaWBannersService:HideBanners:: Before MoxaPBanners.Hide()");
        // Inverted: a successful hide clears the flag, and a failed one keeps the banner counted
        // as shown so that hiding can be repeated.
        isBannerShown = !MoxaP::Sdk::HideBanner();
        MoxaWrapper::AddBreadCrumb("MoxaWBannersService:HideBanners:: After MoxaPBanners.Hide()");
    } else {
        CustomLog::Log("HideBanners:: Banner not show");
    }
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:HideBanners:: Exit");
}

void MoxaWBannersService::OnAdsStatusChanged() {
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:OnAdsStatusChanged:: Enter");
    // The base goes first because it follows the switch, and the choice below reads IsAdsActive.
    AdService::OnAdsStatusChanged();
    if (IsAdsActive)
        ShowBanners();
    else
        HideBanners();
    MoxaWrapper::AddBreadCrumb("MoxaWBannersService:OnAdsStatusChanged:: Exit");
}

}  // namespace MoxaW::Services
