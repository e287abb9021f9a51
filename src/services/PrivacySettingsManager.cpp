/*
 * On each enable, fills in missing addresses, chooses between the settings button and the two page
 * links, and attaches the click handlers. OnDisable removes them by owner, so the two must stay
 * paired.
 */
#include "services/PrivacySettingsManager.h"

#include "platform/core/SceneObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "services/IMoxaWPrivacyService.h"
#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

namespace {

void SetShown(Button* b, bool shown) {
    if (b) b->GetSceneObject().SetActive(shown);
}

}  // namespace

void PrivacySettingsManager::OnEnable() {
    // Addresses not set on the component come from the publisher's remote configuration.
    if (termsOfUseURL.empty()) termsOfUseURL = MoxaP::Sdk::RemoteValue("termsOfUseUrl").value_or("");
    // A value found is kept in the field and not looked up again; one still empty is tried at the
    // next enable.
    if (privacyPolicyURL.empty()) privacyPolicyURL = MoxaP::Sdk::RemoteValue("privacyPolicyUrl").value_or("");
    bool settings = MoxaWrapper::Privacy().ShouldShowPrivacyPolicyOption();
    SetShown(btnPrivacySettings, settings);
    SetShown(btnTermsOfUse, !settings);
    SetShown(btnPrivacyPolicy, !settings);
    // The address is read at click time, so one changed after enabling is the one opened.
    if (btnPrivacyPolicy) btnPrivacyPolicy->OnClick.Add(this, [this] { MoxaP::Sdk::OpenUrl(privacyPolicyURL); });
    if (btnTermsOfUse) btnTermsOfUse->OnClick.Add(this, [this] { MoxaP::Sdk::OpenUrl(termsOfUseURL); });
    if (btnPrivacySettings) btnPrivacySettings->OnClick.Add(this, [this] { OnPrivacySettingsButtonClick(); });
}

void PrivacySettingsManager::OnDisable() {
    for (Button* b : {btnTermsOfUse, btnPrivacyPolicy, btnPrivacySettings})
        if (b) b->OnClick.RemoveAll(this);
}

void PrivacySettingsManager::OnPrivacySettingsButtonClick() {
    MoxaWrapper::Privacy().ShowPrivacySettings();
}

}  // namespace MoxaW::Services
