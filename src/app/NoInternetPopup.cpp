/*
 * Registers Build under the path NoInternetHUD names, and assembles the popup there in code:
 * canvas, shade, panel with texts and button, and last the NoInternetHUD component on the root.
 */
#include "app/NoInternetPopup.h"

#include "app/AppTexts.h"
#include "app/UiFactory.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/NoInternetHUD.h"

#include <string>

void NoInternetPopup::Register() {
    Templates::Register(std::string(MoxaW::Services::NoInternetHUD::path), Build);
}

SceneObject* NoInternetPopup::Build(SceneObject* parent) {
    // Order 900 puts it above the loading screen, whose canvas sorts at 600.
    Canvas* canvas = UiFactory::CreateCanvas("NoInternetPopup", 900, parent);
    SceneObject& root = canvas->GetSceneObject();
    RectTransform& shade = UiFactory::Fill("Shade", root);
    shade.GetSceneObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.55f});
    Image* panel = UiFactory::AddImage(root, "Panel", "panel", {1, 1, 1, 1}, {0.5f, 0.5f}, {900, 720});
    SceneObject& p = panel->GetSceneObject();
    const glm::vec4 ink{0.13f, 0.13f, 0.16f, 1.0f};
    // The texts are looked up once, during the build, and the English words stand in while the
    // table has none.
    UiFactory::AddText(p, "Title", AppTexts::Get("no_internet_title", "No internet connection"), 64.0f, true, ink,
                       {0.5f, 1.0f}, {780, 120}, {0, -72});
    UiFactory::AddText(p, "Body", AppTexts::Get("no_internet_body", "Connect to the internet and try again."), 44.0f,
                       false, ink, {0.5f, 1.0f}, {780, 216}, {0, -216});
    // Closing goes through a static call, so the callback holds no pointer into the popup.
    UiFactory::AddButton(p, "Ok", AppTexts::Get("ok", "OK"), {0.5f, 0.0f}, {480, 150}, {0, 72},
                         [] { MoxaW::Services::NoInternetHUD::Close(); });
    root.AddComponent<MoxaW::Services::NoInternetHUD>();
    return &root;
}
