#pragma once
#include "services/IMoxaWPrivacyService.h"

namespace MoxaW::Services {

class MoxaWPrivacyService : public IMoxaWPrivacyService {
public:
    // True when the player answered the consent prompt (personalised or not).
    bool ShouldShowPrivacyPolicyOption() override;
    void ShowPrivacySettings() override;
};

}  // namespace MoxaW::Services
