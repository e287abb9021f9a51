/*
 * Interface that tells whether to offer the privacy option and opens the privacy settings.
 */
#pragma once
#include "services/MoxaWService.h"

namespace MoxaW::Services {

class IMoxaWPrivacyService : public MoxaWService {
public:
    virtual bool ShouldShowPrivacyPolicyOption() = 0;
    virtual void ShowPrivacySettings() = 0;
};

}  // namespace MoxaW::Services
