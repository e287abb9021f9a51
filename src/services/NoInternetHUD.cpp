/*
 * Keeps one reference to the popup and works from it: Show builds a popup only when that reference
 * has no live object, while Close and the back key destroy the popup and clear the reference.
 */
#include "services/NoInternetHUD.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"

namespace MoxaW::Services {

namespace {

Ref<NoInternetHUD> shown;

}  // namespace

void NoInternetHUD::Show() {
    if (IsShown()) return;
    if (!Templates::Has(std::string(path))) {
        Log::Error("#NoInternetHUD# The popup resource '" + std::string(path) + "' cannot be found");
        return;
    }
    SceneObject* popup = Templates::Instantiate(std::string(path));
    if (!popup) {
        Log::Error("#NoInternetHUD# The popup resource '" + std::string(path) + "' cannot be built");
        return;
    }
    SceneObject::DontDestroyOnLoad(popup);
    NoInternetHUD* hud = popup->GetComponent<NoInternetHUD>();
    // A template built without this component gets one here, so `shown` has something to track.
    if (!hud) hud = popup->AddComponent<NoInternetHUD>();
    shown = hud;
    Log::Info("#NoInternetHUD# No internet connection");
}

bool NoInternetHUD::IsShown() {
    // An object already marked destroyed counts as not shown even while the reference still
    // resolves.
    return shown.Get() != nullptr && !shown->GetSceneObject().IsDestroyed();
}

void NoInternetHUD::Close() {
    if (NoInternetHUD* hud = shown.Get()) SceneObject::Destroy(&hud->GetSceneObject());
    shown.Reset();
}

bool NoInternetHUD::OnBackPressed() {
    if (!IsShown()) return false;
    Close();
    return true;
}

}  // namespace MoxaW::Services
