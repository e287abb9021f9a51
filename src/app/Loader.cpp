/*
 * Waits for two signals in turn, the wrapper's ready event and then the controller's
 * sceneTransitionReady flag, before it asks for mainSceneName. The listener goes on in Awake and
 * comes off after the request or on destruction.
 */
#include "app/Loader.h"

#include "gameplay/Controller.h"
#include "services/CustomLog.h"
#include "services/MoxaWrapper.h"

using namespace MoxaW::Services;

void Loader::Awake() {
    CustomLog::Log("Enter");
    MoxaWrapper::MoxaWrapperReady().Add(this, &Loader::OnMoxaWrapperReady);
    CustomLog::Log("Exit");
}

void Loader::OnDestroy() {
    MoxaWrapper::MoxaWrapperReady().RemoveAll(this);
}

void Loader::OnMoxaWrapperReady() {
    CustomLog::Log("Enter");
    if (mainSceneName.empty()) {
        CustomLog::ErrorLog("Missing MainScene Name in Loader");
    } else {
        StartRoutine(coWaitForTransition());
    }
    CustomLog::Log("Exit");
}

Routine Loader::coWaitForTransition() {
    // The instance is tested on each check, so a missing controller just prolongs the wait.
    co_await Until{[] { return Controller::Instance() && Controller::Instance()->sceneTransitionReady; }};
    // The controller ignores a request for the scene it loads already.
    if (Controller* c = Controller::Instance()) c->LoadScene(mainSceneName);
    MoxaWrapper::MoxaWrapperReady().RemoveAll(this);
}
