/*
 * Reads the SDK's consent state to decide whether the privacy option is offered, and opens the
 * SDK's settings screen.
 */
#include "services/MoxaWPrivacyService.h"

#include "platform/sdk/Sdk.h"
#include "services/CustomLog.h"

#include <exception>

namespace MoxaW::Services {

bool MoxaWPrivacyService::ShouldShowPrivacyPolicyOption() {
    using State = MoxaP::Sdk::ConsentState;
    try {
        State s = MoxaP::Sdk::GetConsentState();
        return s == State::NON_PERSONALISED || s == State::PERSONALISED;
    } catch (const std::exception& e) {
        // A failed query counts as no answer, so the option stays hidden.
        CustomLog::ErrorLog(std::string("Exception:: ") + e.what());
        return false;
    }
}

void MoxaWPrivacyService::ShowPrivacySettings() {
    MoxaP::Sdk::ShowPrivacySettings();
}

}  // namespace MoxaW::Services
