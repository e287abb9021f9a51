/*
 * Passes named events to the SDK and the log, and remembers when the SDK's remote configuration
 * fetch has ended. Initialize hands this object to EventsController, which subscribes to its typed
 * events; Awake and OnDestroy bracket the separate subscription to the SDK's fetch event.
 */
#include "services/MoxaWAnalyticsServices.h"

#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"
#include "services/EventsController.h"

#include <exception>

namespace MoxaW::Services {

void MoxaWAnalyticsServices::Awake() {
    CustomLog::Log("OnRemoteFetchCompletedEvent subscribed");
    MoxaP::Sdk::OnRemoteFetchCompleted().Add(this, &MoxaWAnalyticsServices::OnRemoteConfigReady);
}

void MoxaWAnalyticsServices::OnDestroy() {
    // Pairs with the Add in Awake; without it the SDK's event would keep a handler for a destroyed
    // component.
    MoxaP::Sdk::OnRemoteFetchCompleted().RemoveAll(this);
}

void MoxaWAnalyticsServices::OnRemoteConfigReady(bool success) {
    CustomLog::Log(std::string("OnRemoteConfigReady:: Remote Configuration ") + (success ? "True" : "False"));
    // Set whatever the result was: the flag means the fetch has ended, and `success` is only
    // logged.
    isRemoteConfigReady = true;
}

void MoxaWAnalyticsServices::Initialize() {
    EventsController::Initialize(*this);
}

// The parameters level = 3 and retry = false, in that order, give " level: 3\nretry: False" after
// the header line; only the first parameter gets the leading space.
std::string MoxaWAnalyticsServices::Describe(const std::string& eventName, const Parameters& parameters) {
    std::string lines;
    for (const auto& [name, value] : parameters) {
        if (!lines.empty()) lines += "\n";
        lines += name + ": ";
        if (auto* i = std::get_if<int>(&value))
            lines += std::to_string(*i);
        else if (auto* b = std::get_if<bool>(&value))
            lines += *b ? "True" : "False";
        else
            lines += std::get<std::string>(value);
    }
    return "DDNA Event: " + eventName + " params:\n " + lines;
}

// A standard exception from the SDK ends here as an error line, so it does not reach the code that
// raised the event. The info line is written only after the SDK call returned.
void MoxaWAnalyticsServices::LogEvent(const std::string& eventName, const Parameters& parameters) {
    try {
        MoxaP::Sdk::LogEvent(TARGET, eventName, parameters, false, false);
        Log::Info(Describe(eventName, parameters));
    } catch (const std::exception& e) {
        Log::Error(std::string("#MoxaWAnalyticsServices# ") + e.what());
    }
}

}  // namespace MoxaW::Services
