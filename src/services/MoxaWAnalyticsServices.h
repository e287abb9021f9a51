#pragma once
#include "services/IMoxaWAnalyticsServices.h"

namespace MoxaW::Services {

// Forwards events to the SDK (one JSON line each) and logs them; reports the SDK's remote
// configuration fetch.
class MoxaWAnalyticsServices : public IMoxaWAnalyticsServices {
public:
    static constexpr int TARGET = 4;

    void Initialize() override;
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;
    bool IsRemoteConfigReady() override { return isRemoteConfigReady; }

    void Awake() override;
    void OnDestroy() override;

    // "DDNA Event: NAME params:\n name: value\n..." as logged.
    static std::string Describe(const std::string& eventName, const Parameters& parameters);

private:
    void OnRemoteConfigReady(bool success);
    bool isRemoteConfigReady = false;
};

}  // namespace MoxaW::Services
