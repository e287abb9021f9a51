/*
 * Each tap flips the adverts switch and then rewrites the caption from the new state, so the
 * caption names the next action: "Disable Ads" while adverts are on.
 */
#include "debug/DebugAdsToggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/MoxaWrapper.h"

void DebugAdsToggle::Awake() {
    // A button assigned beforehand is kept; otherwise the one on this object is used.
    if (!toggleButton) toggleButton = GetSceneObject().GetComponent<Button>();
    if (toggleButton) toggleButton->OnClick.Add(this, [this] { Toggle(); });
}

void DebugAdsToggle::Toggle() {
    MoxaW::Services::MoxaWrapper::ToggleAds();
    SetText();
}

void DebugAdsToggle::SetText() {
    if (toggleButtonText)
        toggleButtonText->SetText(MoxaW::Services::MoxaWrapper::IsShowAdsOn() ? "Disable Ads" : "Enable Ads");
}

void DebugAdsToggle::OnDestroy() {
    if (toggleButton) toggleButton->OnClick.RemoveAll(this);
}
