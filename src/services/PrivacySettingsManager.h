#pragma once
#include "platform/core/Component.h"

#include <string>

class Button;

namespace MoxaW::Services {

// The settings screen's privacy links: the SDK's privacy settings where the player gave a
// consent that can be changed there, otherwise the terms of use and privacy policy pages.
class PrivacySettingsManager : public Component {
public:
    Button* btnTermsOfUse = nullptr;
    Button* btnPrivacyPolicy = nullptr;
    Button* btnPrivacySettings = nullptr;
    std::string termsOfUseURL;
    std::string privacyPolicyURL;

    void OnPrivacySettingsButtonClick();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace MoxaW::Services
