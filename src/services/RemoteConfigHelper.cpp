/*
 * Mirrors the SDK's fetch state in a static flag that MoxaWrapper polls, and passes the completion
 * on as an event.
 */
#include "services/RemoteConfigHelper.h"

#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace MoxaW::Services {

Event<bool>& RemoteConfigHelper::OnRemoteReady() {
    static Event<bool> e;
    return e;
}

void RemoteConfigHelper::Awake() {
    // Covers a fetch that completed before this component woke and subscribed.
    isRemoteReady = MoxaP::Sdk::IsRemoteConfigFetched();
    MoxaP::Sdk::OnRemoteFetchCompleted().Add(this, &RemoteConfigHelper::OnRemoteConfigReady);
}

void RemoteConfigHelper::OnDestroy() {
    MoxaP::Sdk::OnRemoteFetchCompleted().RemoveAll(this);
    isRemoteReady = false;
}

void RemoteConfigHelper::OnRemoteConfigReady(bool isReady) {
    Log::Info(std::string("RemoteConfig: OnRemoteConfigReady - ") + (isReady ? "True" : "False"));
    // Set before the event, so listeners already see the gate open.
    isRemoteReady = true;
    OnRemoteReady().Raise(true);
}

}  // namespace MoxaW::Services
