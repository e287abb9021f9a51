/*
 * Builds the loading screen and switches it between two states, loading and failed, as events
 * arrive from the controller and its model. Build creates the widgets with the error and the
 * button hidden, and Init subscribes to the events. A failure shows the error and the button; a
 * tap on the button hides both and asks the controller to load again.
 */
#include "app/ControllerInit.h"

#include "app/UiFactory.h"
#include "gameplay/Controller.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

ControllerInit* ControllerInit::Build(SceneObject& parent) {
    Canvas* canvas = UiFactory::CreateCanvas("LoadingCanvas", 0, &parent);
    SceneObject& root = canvas->GetSceneObject();
    RectTransform& back = UiFactory::Fill("Background", root);
    auto* bg = back.GetSceneObject().AddComponent<Image>();
    bg->SetColor({0.96f, 0.87f, 0.70f, 1.0f});
    auto* init = root.AddComponent<ControllerInit>();
    // Starts empty because the translations are not read yet; OnModelInited fills it in.
    init->loadingText = UiFactory::AddText(root, "loadingText", "", 64.0f, true, {0.35f, 0.22f, 0.12f, 1.0f},
                                           {0.5f, 0.5f}, {900, 160}, {0, 0});
    init->errorText = UiFactory::AddText(root, "errorText", "", 44.0f, false, {0.55f, 0.12f, 0.10f, 1.0f},
                                         {0.5f, 0.5f}, {900, 300}, {0, 260});
    init->errorText->GetSceneObject().SetActive(false);
    // The callback keeps a bare pointer to the controller, which sits on the canvas root that the
    // button is built under.
    init->retryButton = UiFactory::AddButton(root, "retryButton", "Retry", {0.5f, 0.5f}, {480, 150}, {0, -240},
                                             [init] { init->Retry(); });
    init->retryButton->GetSceneObject().SetActive(false);
    return init;
}

// Subscribes only to what exists at this moment, so the controller needs its model before this
// runs. The flag keeps a second call from adding the handlers twice.
void ControllerInit::Init() {
    if (inited) return;
    inited = true;
    Controller* c = Controller::Instance();
    if (ControllerModel* m = Controller::Model()) m->OnInited.Add(this, &ControllerInit::OnModelInited);
    if (c) c->OnLoadFailed.Add(this, &ControllerInit::OnLoadFailed);
}

// Looks the model and controller up again, since either may be gone by now, and removes the
// handlers that would otherwise keep pointing at this object.
void ControllerInit::Destroy() {
    if (!inited) return;
    inited = false;
    if (ControllerModel* m = Controller::Model()) m->OnInited.RemoveAll(this);
    if (Controller* c = Controller::Instance()) c->OnLoadFailed.RemoveAll(this);
}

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

void ControllerInit::Retry() {
    Controller::ButtonTap();
    // Hidden before RetryLoad: if the load fails within that call, OnLoadFailed shows both again,
    // and hiding them afterwards would undo that.
    if (retryButton) retryButton->GetSceneObject().SetActive(false);
    if (errorText) errorText->GetSceneObject().SetActive(false);
    if (Controller* c = Controller::Instance()) c->RetryLoad();
}
