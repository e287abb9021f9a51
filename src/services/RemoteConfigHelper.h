#pragma once
#include "platform/core/Event.h"
#include "services/MoxaWService.h"

namespace MoxaW::Services {

// The gate that tells the wrapper remote configuration has arrived: it opens when the SDK reports
// its fetch, whatever the fetch's result. No setting of the game comes from remote configuration,
// so a failed fetch opens it too.
class RemoteConfigHelper : public MoxaWService {
public:
    static inline bool isRemoteReady = false;
    static Event<bool>& OnRemoteReady();

    static bool IsRemoteReady() { return isRemoteReady; }
    // Opens the gate whatever `isReady` says and tells the listeners with true.
    void OnRemoteConfigReady(bool isReady);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace MoxaW::Services
