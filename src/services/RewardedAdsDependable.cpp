/*
 * Shows or hides a scene element according to connection, advert readiness, an external condition
 * and the ads switch. Every trigger, whether an event or the element's own activation, leads to
 * Show, which evaluates everything afresh and runs the registered callbacks.
 */
#include "services/RewardedAdsDependable.h"

#include "platform/core/SceneObject.h"
#include "services/IMoxaWAnalyticsServices.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"

namespace MoxaW::Services {

void RewardedAdsDependable::SetExternalPredicate(std::function<bool()> predicate) {
    // An empty predicate becomes one that is always true, so Show can call it unchecked.
    ExternalPredicate = predicate ? std::move(predicate) : [] { return true; };
}

void RewardedAdsDependable::RegisterOnShow(std::function<void()> onShow) {
    if (onShow) DependableShow.push_back(std::move(onShow));
}

void RewardedAdsDependable::RegisterOnHide(std::function<void()> onHide) {
    if (onHide) DependableHide.push_back(std::move(onHide));
}

// Subscribed here and released in OnDestroy, not on disable: a hidden element must still hear
// these events to come back.
void RewardedAdsDependable::Awake() {
    AdService::Awake();
    MoxaWrapper::RewardedAds().OnReady.Add(this, [this] { Show(); });
    MoxaWrapper::Analytics().OnAbDebugToggle.Add(this, [this] { Show(); });
    MoxaWrapper::Network().OnStatusChanged.Add(this, [this] { Show(); });
}

void RewardedAdsDependable::OnEnable() {
    // Deactivating the element below re-enters here through the engine: evaluate once.
    if (!evaluating) Show();
}

void RewardedAdsDependable::OnAdsStatusChanged() {
    AdService::OnAdsStatusChanged();
    Show();
}

void RewardedAdsDependable::Show() {
    // SetActive and the callbacks can lead back here; the flag stops that recursion.
    if (evaluating) return;
    evaluating = true;
    SceneObject& element = GetSceneObject();
    if (!MoxaWrapper::Network().HasInternetConnection()) {
        element.SetActive(false);
    } else if (MoxaWrapper::RewardedAds().IsRewardedAdsReady() && ExternalPredicate() && IsAdsActive) {
        element.SetActive(true);
        // Iterates over a copy, so a callback may register another without invalidating the loop;
        // the new one runs from the next evaluation.
        for (auto& f : std::vector<std::function<void()>>(DependableShow)) f();
    } else {
        // Hide callbacks run while the element has not yet been deactivated by this call.
        for (auto& f : std::vector<std::function<void()>>(DependableHide)) f();
        element.SetActive(false);
    }
    evaluating = false;
}

void RewardedAdsDependable::OnDestroy() {
    MoxaWrapper::RewardedAds().OnReady.RemoveAll(this);
    MoxaWrapper::Analytics().OnAbDebugToggle.RemoveAll(this);
    MoxaWrapper::Network().OnStatusChanged.RemoveAll(this);
    DependableShow.clear();
    DependableHide.clear();
    AdService::OnDestroy();
}

}  // namespace MoxaW::Services
