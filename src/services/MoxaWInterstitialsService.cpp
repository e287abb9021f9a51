/*
 * Runs an interstitial request from the opening delay through the paused game to the caller's
 * continuation. Show starts DelayCall, ShowStep pauses the game and calls the SDK, and
 * ContinueStep unpauses and schedules Finish; a request that cannot be shown goes straight to
 * Finish. The SDK's callback and coTimeout race to ContinueStep, and the request's `continued`
 * flag lets only the first through. The pause count is shared by all requests, so overlapping ones
 * restore the time scale together.
 */
#include "services/MoxaWInterstitialsService.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"
#include "services/MoxaWrapper.h"
#include "services/NetworkService.h"

namespace MoxaW::Services {

// State of one Show call, shared by its delay routine, its timeout and its closing step. The SDK's
// callback holds it only weakly.
struct MoxaWInterstitialsService::Request {
    MoxaWInterLocations location;
    std::function<void()> closed;
    float delayCallbackSeconds = 0.0f;
    bool paused = false;     // this request paused the game
    bool continued = false;  // the continue step ran (the SDK called back, or the timeout)
    RoutineHandle timeout;

    // The caller's continuation, at most once.
    void Finish() {
        // Emptied before the call, so a continuation that leads back here finds nothing to run.
        // The explicit null is needed because a moved-from std::function has an unspecified state.
        auto c = std::move(closed);
        closed = nullptr;
        if (c) c();
    }
};

void MoxaWInterstitialsService::OnDestroy() {
    AdService::OnDestroy();
    // Gone while an advert is up: the game must not stay frozen.
    if (pauses > 0) {
        pauses = 0;
        Time::SetTimeScale(timeScaleBeforePause);
    }
}

void MoxaWInterstitialsService::Show(MoxaWInterLocations location, float delayInterSeconds,
                                     std::function<void()> OnInterstitialClosed, float delayCallbackSeconds) {
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: Enter");
    auto request = std::make_shared<Request>();
    request->location = location;
    request->closed = std::move(OnInterstitialClosed);
    request->delayCallbackSeconds = delayCallbackSeconds;
    if (!locationData) {
        // Unusable without placement names, but the level flow still goes on.
        MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: Interstitial locations data is empty");
        CustomLog::ErrorLog("Interstitial locations data is empty in MoxaWrapper object!");
        request->Finish();
    } else if (MoxaWrapper::Network().HasInternetConnection() && MoxaP::Sdk::IsInterstitialReady() && IsAdsActive) {
        MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: Internet: TRUE, InterReady: TRUE, AdsActive:TRUE");
        // The lambda's copy of the pointer keeps the request alive during the delay. Connection,
        // readiness and the adverts switch are tested before the delay, not after it.
        StartRoutine(DelayCall(delayInterSeconds, [this, request] { ShowStep(request); }));
    } else {
        MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: InterReady: FALSE");
        request->Finish();
    }
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: Exit");
}

void MoxaWInterstitialsService::ShowStep(std::shared_ptr<Request> request) {
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:DelayedCall Callback: Enter");
    // Pausing comes before the SDK call, and `paused` records it so that ContinueStep gives back
    // exactly one pause for this request.
    PauseGameOnInterstitial();
    request->paused = true;
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: Before MoxaPInterstitials.Show");
    std::string name = locationData->GetLocation(request->location);
    // Started before the SDK is called, so a callback that comes back at once already has a
    // timeout to stop.
    request->timeout = StartRoutine(coTimeout(request));
    // An SDK that holds its callback for long does not keep the request alive through it.
    std::weak_ptr<Request> weak = request;
    MoxaP::Sdk::ShowInterstitial(name, [this, life = Ref<MoxaWInterstitialsService>(this), weak] {
        auto r = weak.lock();
        if (!r) return;
        if (!life.Get()) return r->Finish();  // the service went first: the caller still hears
        ContinueStep(r);
    });
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: After MoxaPInterstitials.Show");
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:DelayedCall Callback: Exit");
}

Routine MoxaWInterstitialsService::coTimeout(std::shared_ptr<Request> request) {
    // Real time is required: with the time scale at 0, a wait in game time would not end.
    co_await WaitRealSeconds{callbackTimeout};
    if (request->continued) co_return;
    Log::Warning(CustomLog::Format("Interstitial did not close within " +
                                   std::to_string(static_cast<int>(callbackTimeout)) + " s; the level flow goes on"));
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show: Timeout");
    ContinueStep(request);
}

// With the default timeout of 60 s, an advert that closes after 75 s was already continued at 60,
// so its late callback changes nothing. The pointer is taken by value so that the request outlives
// the stopping of the timeout routine that also holds it.
void MoxaWInterstitialsService::ContinueStep(std::shared_ptr<Request> request) {
    if (request->continued) return;
    request->continued = true;
    request->timeout.Stop();
    MoxaWrapper::AddBreadCrumb("MoxaPInterstitials.Show:OnContinueAction: Enter");
    if (request->paused) {
        request->paused = false;
        UnpauseGameAfterInterstitial();
    }
    // The callback delay starts after this request's pause is released, so the caller normally
    // continues in a running game.
    StartRoutine(DelayCall(request->delayCallbackSeconds, [request] { request->Finish(); }));
    MoxaWrapper::AddBreadCrumb("MoxaPInterstitials.Show:OnContinueAction: Exit");
}

Routine MoxaWInterstitialsService::DelayCall(float seconds, std::function<void()> action) {
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:DelayCall: Enter");
    // Counted in real time, as another request may be holding the time scale at 0.
    co_await WaitRealSeconds{seconds};
    if (action) action();
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:DelayCall: Exit");
}

void MoxaWInterstitialsService::PauseGameOnInterstitial() {
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:PauseGameOnInterstitial: Enter");
    // A second advert while one is up must not save the paused scale of 0 as the one to restore.
    if (pauses++ == 0) timeScaleBeforePause = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    CustomLog::Log("TimeScale: " + std::to_string(Time::TimeScale()));
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:PauseGameOnInterstitial: Exit");
}

void MoxaWInterstitialsService::UnpauseGameAfterInterstitial() {
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:UnpauseGameAfterInterstitial: Enter");
    // The count is tested before it is lowered, so it cannot go below zero, and nothing is
    // restored when no pause is outstanding.
    if (pauses > 0 && --pauses == 0) Time::SetTimeScale(timeScaleBeforePause);
    CustomLog::Log("TimeScale: " + std::to_string(Time::TimeScale()));
    MoxaWrapper::AddBreadCrumb("MoxaWInterstitialsService:Show:UnpauseGameAfterInterstitial: Exit");
}

}  // namespace MoxaW::Services
