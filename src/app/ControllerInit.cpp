/*
 * Builds the loading screen in code and keeps it in step with the loading of the content. Build
 * lays out the canvas with a provisional loading text; Init then listens to the model's OnInited
 * and the controller's OnLoadFailed. Success swaps in the model's own text and hides the error,
 * failure shows the error text and the retry button, and Retry hides both again and asks the
 * controller for another load. Destroy takes the listeners off.
 */
#include "app/ControllerInit.h"

#include "app/LoadingCurtain.h"
#include "app/LoadingProgress.h"
#include "app/UiFactory.h"
#include "content/Translations.h"
#include "gameplay/Controller.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/TextResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

const glm::vec4 BACKGROUND{0.96f, 0.87f, 0.70f, 1.0f};
const glm::vec4 INK{0.35f, 0.22f, 0.12f, 1.0f};
const glm::vec4 ACCENT{0.29f, 0.76f, 0.48f, 1.0f};

// The loading text in the player's language (the stored choice, else the device's) from the
// built-in table, so the first frame already reads in it; the model's own table replaces it once
// the content is read.
std::string EarlyLoadingText() {
    // A separate table, parsed here and dropped on return, so the model's own table is not touched
    // before its content arrives.
    Translations table;
    auto text = TextResources::Load(ControllerModel::TRANSLATIONS_SHEET);
    // Without a readable built-in sheet the label shows the missing-translation marker until
    // OnModelInited replaces it.
    if (!text || !table.Parse(*text)) return std::string(Translations::MISSING_TRANSLATION);
    const ControllerModel* model = Controller::Model();
    table.SetLanguage(model ? model->StartLanguage() : Translations::GetSystemLanguage());
    return table.Get("loading");
}

}  // namespace

ControllerInit* ControllerInit::Build(SceneObject& parent) {
    auto* init = parent.AddComponent<ControllerInit>();
    // Above the game scene's own start-up curtain, and kept over the scene switch until the first
    // level is ready.
    Canvas* canvas = UiFactory::CreateCanvas(std::string(CANVAS_NAME), SORTING_ORDER);
    SceneObject& root = canvas->GetSceneObject();
    SceneObject::DontDestroyOnLoad(&root);
    auto* curtain = root.AddComponent<LoadingCurtain>();
    curtain->group = root.AddComponent<CanvasGroup>();
    init->canvas = &root;
    RectTransform& back = UiFactory::Fill("Background", root);
    auto* bg = back.GetSceneObject().AddComponent<Image>();
    bg->SetColor(BACKGROUND);

    // The game's mark: a knife on a disc over its name.
    Image* disc = UiFactory::AddImage(root, "logo", "circle", ACCENT, {0.5f, 0.5f}, {300, 300}, {0, 360});
    Image* knife =
        UiFactory::AddImage(disc->GetSceneObject(), "knife", "knife", {1, 1, 1, 1}, {0.5f, 0.5f}, {200, 200});
    knife->SetType(Image::Type::SIMPLE);
    knife->SetPreserveAspect(true);
    UiFactory::AddText(root, "title", "Paring", 150.0f, true, INK, {0.5f, 0.5f}, {900, 200}, {0, 110});

    // The bar under the name, and the loading text under the bar.
    Image* bar = UiFactory::AddImage(root, "progressBar", "capsule", {INK.r, INK.g, INK.b, 0.18f}, {0.5f, 0.5f},
                                     {640, 40}, {0, -180});
    RectTransform& fill = Canvas::CreateNode("fill", &bar->GetSceneObject());
    // With both size deltas zero the fill is exactly as large as its anchors span: from 0 to START
    // (0.04) of the 640 wide bar, so 25.6 units at first. LoadingProgress widens it by moving the
    // right anchor alone.
    fill.SetAnchors({0, 0}, {LoadingProgress::START, 1});
    fill.SetSizeDelta({0, 0});
    auto* fillImage = fill.GetSceneObject().AddComponent<Image>();
    fillImage->SetSprite("capsule");
    fillImage->SetType(Image::Type::SLICED);
    fillImage->SetColor(ACCENT);
    auto* progress = bar->GetSceneObject().AddComponent<LoadingProgress>();
    progress->fill = &fill;
    init->progressBar = progress;

    init->loadingText = UiFactory::AddText(root, "loadingText", EarlyLoadingText(), 52.0f, true, INK, {0.5f, 0.5f},
                                           {900, 100}, {0, -270});
    init->errorText = UiFactory::AddText(root, "errorText", "", 44.0f, false, {0.55f, 0.12f, 0.10f, 1.0f}, {0.5f, 0.5f},
                                         {900, 200}, {0, -420});
    // The error text and the retry button are built up front but hidden; OnLoadFailed only has to
    // fill in the message and switch them on.
    init->errorText->GetSceneObject().SetActive(false);
    init->retryButton = UiFactory::AddButton(root, "retryButton", "Retry", {0.5f, 0.5f}, {480, 150}, {0, -600},
                                             [init] { init->Retry(); });
    init->retryButton->GetSceneObject().SetActive(false);
    return init;
}

void ControllerInit::Init() {
    // A second call would add both listeners again, and each event would then be handled twice.
    if (inited) return;
    inited = true;
    Controller* c = Controller::Instance();
    if (ControllerModel* m = Controller::Model()) m->OnInited.Add(this, &ControllerInit::OnModelInited);
    if (c) c->OnLoadFailed.Add(this, &ControllerInit::OnLoadFailed);
}

// Model and controller are looked up afresh and tested, as either may be gone by now. Clearing the
// flag lets a later Init subscribe again.
void ControllerInit::Destroy() {
    if (!inited) return;
    inited = false;
    if (ControllerModel* m = Controller::Model()) m->OnInited.RemoveAll(this);
    if (Controller* c = Controller::Instance()) c->OnLoadFailed.RemoveAll(this);
}

// Also the end of a successful retry, so whatever an earlier failure left on the screen is hidden
// here.
void ControllerInit::OnModelInited() {
    ControllerModel* m = Controller::Model();
    std::string text = m ? m->Translations().Get("loading") : std::string("N/A");
    if (loadingText) loadingText->SetText(text);
    if (errorText) errorText->GetSceneObject().SetActive(false);
    if (retryButton) retryButton->GetSceneObject().SetActive(false);
    Log::Info("LOADING TEXT: " + text);
}

void ControllerInit::OnLoadFailed(const std::string& error) {
    // The tables could not be read at all, so there is no translation to show.
    if (errorText) {
        errorText->SetText("The game could not load its content.\n" + error);
        errorText->GetSceneObject().SetActive(true);
    }
    if (retryButton) retryButton->GetSceneObject().SetActive(true);
}

// RetryLoad comes last: should the load fail within the call, OnLoadFailed shows the message and
// button again, and hiding them afterwards would leave the player with neither.
void ControllerInit::Retry() {
    Controller::ButtonTap();
    if (retryButton) retryButton->GetSceneObject().SetActive(false);
    if (errorText) errorText->GetSceneObject().SetActive(false);
    if (Controller* c = Controller::Instance()) c->RetryLoad();
}
