/*
 * Turns the game events raised on the analytics service into named events with parameters and logs
 * them through that service. Handlers refill one shared parameter list and pass it to SendEvent,
 * which drops certain repeats. State kept between calls labels the next mission start (failed
 * level, restart, watched video) and remembers the chosen mystery item until its level ends.
 * Initialize must run before any game event can be heard.
 */
#include "services/EventsController.h"

#include "services/IMoxaWAnalyticsServices.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

namespace {

// The services the handlers are hooked to, kept so that a later Initialize can unhook them.
Ref<IMoxaWAnalyticsServices> target;
Ref<IMoxaWRewardedAdsService> rewarded;

}  // namespace

void EventsController::Initialize(IMoxaWAnalyticsServices& analytics) {
    // The handlers are static and have no object, so the address of this variable is the
    // subscription key. It must be the same in every call for RemoveAll to find the earlier hooks.
    static const int owner = 0;
    // Without this, a second Initialize on the same service would handle each event twice. Each
    // event added below needs its line here.
    if (auto* old = target.Get()) {
        old->OnMissionStarted.RemoveAll(&owner);
        old->OnMissionComplete.RemoveAll(&owner);
        old->OnMissionFailed.RemoveAll(&owner);
        old->OnMissionRestart.RemoveAll(&owner);
        old->OnModeChanged.RemoveAll(&owner);
        old->OnKnifeChosen.RemoveAll(&owner);
        old->OnMysteryObjectChosen.RemoveAll(&owner);
        old->OnMysteryObjectEligible.RemoveAll(&owner);
        old->OnKnifeShopMenuClicked.RemoveAll(&owner);
        old->OnMysteryObjectsMenuClicked.RemoveAll(&owner);
    }
    if (auto* old = rewarded.Get()) old->OnRvWatched.RemoveAll(&owner);
    target = &analytics;
    analytics.OnMissionStarted.Add(&owner, [](int level, bool mystery) { HandleMissionStarted(level, mystery); });
    analytics.OnMissionComplete.Add(&owner, [] { HandleMissionCompleted(); });
    analytics.OnMissionFailed.Add(&owner, [](std::string cause) { HandleMissionFailed(std::move(cause)); });
    analytics.OnMissionRestart.Add(&owner, [] { HandleMissionRestart(); });
    analytics.OnModeChanged.Add(&owner, [](std::string mode) { HandleModeChanged(std::move(mode)); });
    analytics.OnKnifeChosen.Add(&owner, [](int i, int id, int v) { HandleKnifeChosen(i, id, v); });
    analytics.OnMysteryObjectChosen.Add(
        &owner, [](int i, int id, std::string t) { HandleMysteryObjectChosen(i, id, std::move(t)); });
    analytics.OnMysteryObjectEligible.Add(&owner, [](int i, int id) { HandleMysteryObjectEligible(i, id); });
    analytics.OnKnifeShopMenuClicked.Add(&owner, [] { HandleKnifeShopMenuClicked(); });
    analytics.OnMysteryObjectsMenuClicked.Add(&owner, [] { HandleMysteryObjectsMenuClicked(); });
    IMoxaWRewardedAdsService& rv = MoxaWrapper::RewardedAds();
    rewarded = &rv;
    rv.OnRvWatched.Add(&owner, [](bool ok) { SetRVWatchedStatus(ok); });
}

void EventsController::Reset() {
    currentLevel = 0;
    levelFailed = 0;
    isLevelFailed = false;
    midLevelRetry = false;
    rvSuccessfullyWatched = false;
    lastEventSent = DeltaEventType::Default;
    parameters.clear();
    isMysteryLevel = false;
    localMysteryItemIndex = 0;
    localMysteryItemID = 0;
    localMysteryChoiceType.clear();
    missionStartedType = "new";
    target.Reset();
    rewarded.Reset();
}

// The order is the priority: a restart beats a watched video, which beats an earlier failure.
// After failing level 5, starting 5 again gives "retry", but starting 6 gives "new", as 5 >= 6
// does not hold.
std::string EventsController::GetMissionStartedType() {
    if (midLevelRetry) return "midLevelRetry";
    if (rvSuccessfullyWatched) return "skip";
    if (isLevelFailed && levelFailed >= currentLevel) return "retry";
    return "new";
}

// The start type is the one worked out at the last ordinary start, so the completed and failed
// events carry the same label as the start they belong to.
void EventsController::AddMissionCommonParams() {
    parameters.emplace_back("isTutorial", false);
    parameters.emplace_back("missionID", currentLevel);
    parameters.emplace_back("missionStartedType", missionStartedType);
}

void EventsController::HandleMissionStarted(int level, bool isMystery) {
    parameters.clear();
    isMysteryLevel = isMystery;
    // A mystery level sends no start event and leaves the current level and start type as they
    // were.
    if (isMystery) {
        rvSuccessfullyWatched = false;
        return;
    }
    // Must be set before the start type is worked out, which compares it with the failed level.
    currentLevel = level;
    missionStartedType = GetMissionStartedType();
    AddMissionCommonParams();
    SendEvent(DeltaEventType::MissionStarted, "missionStarted");
}

void EventsController::HandleMissionCompleted() {
    parameters.clear();
    if (isMysteryLevel) {
        isMysteryLevel = false;
        HandleMysteryObjectLevelCompleted();
        return;
    }
    AddMissionCommonParams();
    SetLevelFailed(false, false);
    rvSuccessfullyWatched = false;
    SendEvent(DeltaEventType::MissionCompleted, "missionCompleted");
}

// A mystery level has no failure event: however it ends, it is reported as completed and the cause
// is dropped.
void EventsController::HandleMissionFailed(std::string cause) {
    if (isMysteryLevel) {
        isMysteryLevel = false;
        HandleMysteryObjectLevelCompleted();
        return;
    }
    parameters.clear();
    AddMissionCommonParams();
    parameters.emplace_back("failType", std::string("fail"));
    parameters.emplace_back("failReason", std::move(cause));
    SetLevelFailed(true, false);
    rvSuccessfullyWatched = false;
    SendEvent(DeltaEventType::MissionFailed, "missionFailed");
}

// Sent under the failure's event name with failType "retry", but with its own kind, so a restart
// right after a failure is not dropped as a repeat.
void EventsController::HandleMissionRestart() {
    if (isMysteryLevel) {
        isMysteryLevel = false;
        HandleMysteryObjectLevelCompleted();
        return;
    }
    parameters.clear();
    AddMissionCommonParams();
    parameters.emplace_back("failType", std::string("retry"));
    SetLevelFailed(true, true);
    rvSuccessfullyWatched = false;
    SendEvent(DeltaEventType::MissionRestart, "missionFailed");
}

// A failure marks the current level. A win clears the mark only when it lies on a lower level:
// after failing 5, winning 5 keeps it and winning 6 resets it to -1. The restart flag is
// overwritten in both cases.
void EventsController::SetLevelFailed(bool isFail, bool isMidLevelRetry) {
    midLevelRetry = isMidLevelRetry;
    if (isFail) {
        isLevelFailed = true;
        levelFailed = currentLevel;
    } else if (levelFailed < currentLevel) {
        isLevelFailed = false;
        levelFailed = -1;
    }
}

void EventsController::HandleMysteryObjectLevelCompleted() {
    parameters.clear();
    parameters.emplace_back("itemIndex", localMysteryItemIndex);
    parameters.emplace_back("itemID", localMysteryItemID);
    parameters.emplace_back("choiceType", localMysteryChoiceType);
    // Cleared once copied into the parameters, so the next mystery level does not report this item
    // unless it is chosen again.
    localMysteryItemIndex = 0;
    localMysteryItemID = 0;
    localMysteryChoiceType.clear();
    SendEvent(DeltaEventType::Default, "mysteryObjectLevelCompleted");
}

void EventsController::HandleModeChanged(std::string mode) {
    parameters.clear();
    parameters.emplace_back("changeTo", std::move(mode));
    SendEvent(DeltaEventType::Default, "modeChanged");
}

void EventsController::HandleKnifeChosen(int itemIndex, int itemID, int purchaseValue) {
    parameters.clear();
    parameters.emplace_back("itemIndex", itemIndex);
    parameters.emplace_back("itemID", itemID);
    parameters.emplace_back("purchaseValue", purchaseValue);
    SendEvent(DeltaEventType::Default, "knifeChosen");
}

void EventsController::HandleMysteryObjectChosen(int itemIndex, int itemID, std::string choiceType) {
    parameters.clear();
    localMysteryItemIndex = itemIndex;
    localMysteryItemID = itemID;
    // Copied here because the string is moved into the parameters below.
    localMysteryChoiceType = choiceType;
    parameters.emplace_back("itemIndex", itemIndex);
    parameters.emplace_back("itemID", itemID);
    parameters.emplace_back("choiceType", std::move(choiceType));
    SendEvent(DeltaEventType::Default, "mysteryObjectChosen");
}

void EventsController::HandleMysteryObjectEligible(int itemIndex, int itemID) {
    parameters.clear();
    parameters.emplace_back("itemIndex", itemIndex);
    parameters.emplace_back("itemID", itemID);
    SendEvent(DeltaEventType::Default, "mysteryObjectEligible");
}

void EventsController::HandleKnifeShopMenuClicked() {
    parameters.clear();
    SendEvent(DeltaEventType::Default, "knifeShopMenuClicked");
}

void EventsController::HandleMysteryObjectsMenuClicked() {
    parameters.clear();
    SendEvent(DeltaEventType::Default, "mysteryObjectsMenuClicked");
}

// A success labels the next ordinary start "skip", unless a restart flag takes precedence. The
// flag lasts until a mission ends or restarts or a mystery level starts; an unsuccessful video
// also clears it.
void EventsController::SetRVWatchedStatus(bool isSuccessful) {
    rvSuccessfullyWatched = isSuccessful;
}

// Two events of the same kind in a row go out once, as does an abandon straight after a failure.
// Default events are never dropped and do reset the memory: failed, knifeChosen, failed sends all
// three. The handler's state changes stay even when its event is dropped.
void EventsController::SendEvent(DeltaEventType currentEvent, const std::string& eventName) {
    if (currentEvent == DeltaEventType::MissionAbandoned && lastEventSent == DeltaEventType::MissionFailed) return;
    if (currentEvent != DeltaEventType::Default && currentEvent == lastEventSent) return;
    // Falls back to the wrapper's analytics when no service is hooked.
    if (IMoxaWAnalyticsServices* a = target.Get())
        a->LogEvent(eventName, parameters);
    else
        MoxaWrapper::Analytics().LogEvent(eventName, parameters);
    // A level-up leaves the memory alone, so it does not separate two equal events around it.
    if (currentEvent != DeltaEventType::LevelUp) lastEventSent = currentEvent;
}

}  // namespace MoxaW::Services
