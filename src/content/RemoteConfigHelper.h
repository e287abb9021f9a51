#pragma once
#include "platform/core/Event.h"

// The gate that tells the service wrapper remote configuration has arrived. No setting of the
// game comes from remote configuration, so the gate opens as soon as the helper exists.
class RemoteConfigHelper {
public:
    RemoteConfigHelper();

    static inline bool isRemoteReady = false;
    static inline Event<bool> OnRemoteReady;

    static bool IsRemoteReady() { return isRemoteReady; }
    // Opens the gate whatever `isReady` says and tells the listeners with true.
    void OnRemoteConfigReady(bool isReady);
};
