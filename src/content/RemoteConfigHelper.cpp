/*
 * Opens the static gate already in the constructor, but raises the event only from
 * OnRemoteConfigReady.
 */
#include "content/RemoteConfigHelper.h"

#include "platform/core/Log.h"

RemoteConfigHelper::RemoteConfigHelper() { isRemoteReady = true; }

void RemoteConfigHelper::OnRemoteConfigReady(bool isReady) {
    Log::Info(std::string("RemoteConfig: OnRemoteConfigReady - ") + (isReady ? "True" : "False"));
    isRemoteReady = true;
    OnRemoteReady.Raise(true);
}
