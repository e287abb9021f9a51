/*
 * Opens the more-apps screen when the assigned button, or failing that one on the same object, is
 * clicked.
 */
#include "services/UI_MoreAppsButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "services/IMoxaWMoreAppsService.h"
#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

void UI_MoreAppsButton::Awake() {
    if (!moreAppsButton) moreAppsButton = GetSceneObject().GetComponent<Button>();
    if (moreAppsButton) moreAppsButton->OnClick.Add(this, [this] { OnMoreAppsClick(); });
}

void UI_MoreAppsButton::OnDestroy() {
    if (moreAppsButton) moreAppsButton->OnClick.RemoveAll(this);
}

void UI_MoreAppsButton::OnMoreAppsClick() {
    // Both fields are read at click time, so they may be set after Awake.
    MoxaWrapper::MoreApps().Show(location, onClose);
}

}  // namespace MoxaW::Services
