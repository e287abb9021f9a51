#pragma once
#include "platform/sdk/SdkValue.h"
#include "services/DeltaEventType.h"

#include <string>

namespace MoxaW::Services {

class IMoxaWAnalyticsServices;

// Turns the analytics service's typed events into named events with their parameters, never sends
// a level event twice in a row, and keeps what describes how a level was started. Its state lasts
// for the run and is not saved.
class EventsController {
public:
    static inline int currentLevel = 0;
    static inline int levelFailed = 0;
    static inline bool isLevelFailed = false;
    static inline bool midLevelRetry = false;
    static inline bool rvSuccessfullyWatched = false;
    static inline DeltaEventType lastEventSent = DeltaEventType::Default;
    static inline MoxaP::SdkParameters parameters;
    static inline bool isMysteryLevel = false;
    static inline int localMysteryItemIndex = 0;
    static inline int localMysteryItemID = 0;
    static inline std::string localMysteryChoiceType;
    static inline std::string missionStartedType = "new";

    // Subscribes to `analytics`' events and to the rewarded service's result.
    static void Initialize(IMoxaWAnalyticsServices& analytics);
    // Back to the state of a fresh run, without listeners (tests).
    static void Reset();

    static void HandleMissionStarted(int level, bool isMystery);
    static void HandleMissionCompleted();
    static void HandleMissionFailed(std::string cause);
    static void HandleMissionRestart();
    static void HandleModeChanged(std::string mode);
    static void HandleKnifeChosen(int itemIndex, int itemID, int purchaseValue);
    static void HandleMysteryObjectChosen(int itemIndex, int itemID, std::string choiceType);
    static void HandleMysteryObjectEligible(int itemIndex, int itemID);
    static void HandleKnifeShopMenuClicked();
    static void HandleMysteryObjectsMenuClicked();
    static void SetRVWatchedStatus(bool isSuccessful);

    static std::string GetMissionStartedType();

private:
    static void AddMissionCommonParams();
    static void SetLevelFailed(bool isFail, bool isMidLevelRetry);
    static void HandleMysteryObjectLevelCompleted();
    static void SendEvent(DeltaEventType currentEvent, const std::string& eventName);
};

}  // namespace MoxaW::Services
