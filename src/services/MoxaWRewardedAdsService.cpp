/*
 * Shows rewarded adverts through the SDK and spreads the result to a read-once flag, an event and
 * the caller. A readiness check that fails also starts a watcher routine, which announces the next
 * advert that becomes ready.
 */
#include "services/MoxaWRewardedAdsService.h"

#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"

namespace MoxaW::Services {

void MoxaWRewardedAdsService::Show(std::function<void(bool)> onRewardedAdsResult, const std::string& location) {
    MoxaWrapper::AddBreadCrumb("MoxaWRewardedAdsService:Show: Enter");
    if (IsRewardedAdsAvailable() && IsAdsActive) {
        MoxaWrapper::AddBreadCrumb("MoxaWRewardedAdsService:Show: Before MoxaPRewardedAds.Show");
        // The SDK may answer after this component is gone. The raw `this` is used only while
        // `life` still resolves; otherwise the caller gets the result directly and no member is
        // touched.
        Ref<MoxaWRewardedAdsService> life(this);
        MoxaP::Sdk::ShowRewarded(location, [this, life, cb = std::move(onRewardedAdsResult)](bool ok) {
            if (life.Get())
                OnResult(cb, ok);
            else if (cb)
                cb(ok);
        });
        MoxaWrapper::AddBreadCrumb("MoxaWRewardedAdsService:Show: After MoxaPRewardedAds.Show");
    } else {
        MoxaWrapper::AddBreadCrumb("MoxaWRewardedAdsService:Show: RV Not Ready");
        CustomLog::ErrorLog("MoxaWrapper:: ShowRewardedAds: Not ready");
        // The popup appears only when the connection is what is missing. With adverts switched off
        // or none loaded, the caller just gets false, before Show returns.
        if (!MoxaWrapper::Network().HasInternetConnection()) MoxaWrapper::Network().ShowNoInternetConnectionMessage();
        if (onRewardedAdsResult) onRewardedAdsResult(false);
    }
    MoxaWrapper::AddBreadCrumb("MoxaWRewardedAdsService:Show: Exit");
}

void MoxaWRewardedAdsService::OnResult(const std::function<void(bool)>& callback, bool isSuccessful) {
    MoxaWrapper::AddBreadCrumb(std::string("MoxaWRewardedAdsService:Show:OnResultAction: ") +
                               (isSuccessful ? "True" : "False"));
    // Raised for either result, and set before the event and the callback so that both can already
    // read it through IsRvWatched.
    isRvWatched = true;
    OnRvWatched.Raise(isSuccessful);
    if (callback) callback(isSuccessful);
    MoxaWrapper::AddBreadCrumb("MoxaWRewardedAdsService:Show:OnResultAction: Exit");
}

bool MoxaWRewardedAdsService::IsRewardedAdsReady() {
    bool ready = MoxaP::Sdk::IsRewardedReady();
    // Callers may poll this repeatedly; the running check keeps them from starting a second
    // watcher. IsReady gives the same answer without starting one.
    if (!ready && !watcher.IsRunning()) watcher = StartRoutine(coWatch());
    return ready;
}

Routine MoxaWRewardedAdsService::coWatch() {
    co_await Until{[] { return MoxaP::Sdk::IsRewardedReady(); }};
    OnReady.Raise();
}

bool MoxaWRewardedAdsService::IsRewardedAdsAvailable() {
    return MoxaWrapper::Network().HasInternetConnection() && MoxaP::Sdk::IsRewardedReady();
}

bool MoxaWRewardedAdsService::IsReady() {
    return MoxaP::Sdk::IsRewardedReady();
}

bool MoxaWRewardedAdsService::IsRvWatched() {
    // Copied before clearing, so a second read without a new advert in between returns false.
    bool watched = isRvWatched;
    isRvWatched = false;
    return watched;
}

void MoxaWRewardedAdsService::OnAdsStatusChanged() {
    AdService::OnAdsStatusChanged();
}

}  // namespace MoxaW::Services
