#pragma once
#include "platform/core/Event.h"
#include "platform/sdk/SdkValue.h"
#include "services/MoxaWService.h"

#include <string>

namespace MoxaW::Services {

// Analytics: the game raises these typed events; EventsController turns them into named events.
class IMoxaWAnalyticsServices : public MoxaWService {
public:
    using Parameters = MoxaP::SdkParameters;

    Event<int, bool> OnMissionStarted;  // level number, is a mystery level
    Event<> OnMissionComplete;
    Event<std::string> OnMissionFailed;  // why: the loss cause's name ("cutLimit", ...), "none" when unknown
    Event<> OnMissionRestart;
    Event<std::string> OnModeChanged;                    // "zen" or "challenge"
    Event<int, int, int> OnKnifeChosen;                  // item index, item id, purchase value
    Event<int, int, std::string> OnMysteryObjectChosen;  // item index, item id, "cut" or "unlock"
    Event<int, int> OnMysteryObjectEligible;             // item index, item id
    Event<> OnKnifeShopMenuClicked;
    Event<> OnMysteryObjectsMenuClicked;
    Event<> OnAbDebugToggle;

    virtual void Initialize() = 0;
    virtual void LogEvent(const std::string& eventName, const Parameters& parameters) = 0;
    virtual bool IsRemoteConfigReady() = 0;
};

}  // namespace MoxaW::Services
