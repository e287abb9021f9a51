#include "app/LoadingProgress.h"

#include "app/LoadingCurtain.h"
#include "gameplay/Controller.h"
#include "platform/core/Time.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/RectTransform.h"
#include "services/MoxaWrapper.h"

#include <algorithm>
#include <cmath>

float LoadingProgress::Fraction(const Steps& s) {
    int done = (s.sdkUp ? 1 : 0) + (s.wrapperReady ? 1 : 0) + std::clamp(s.tablesReceived, 0, 3) +
               (s.dataLoaded ? 1 : 0) + (s.sceneRequested ? 1 : 0) + (s.levelReady ? 1 : 0);
    return START + (1.0f - START) * static_cast<float>(done) / static_cast<float>(STEP_COUNT);
}

LoadingProgress::Steps LoadingProgress::Current() {
    Steps s;
    s.sdkUp = MoxaP::Sdk::IsInitialized();
    s.wrapperReady = MoxaW::Services::MoxaWrapper::IsReady();
    if (ControllerModel* m = Controller::Model()) {
        // Before the wrapper is ready no request has gone out; a count left from an earlier
        // attempt does not count.
        s.tablesReceived = s.wrapperReady ? m->TablesReceived() : 0;
        s.dataLoaded = m->DataLoaded();
    }
    if (Controller* c = Controller::Instance()) s.sceneRequested = c->sceneTransitionReady;
    s.levelReady = LoadingCurtain::GameReady();
    return s;
}

void LoadingProgress::Advance(float target, float dt) {
    // Most of the way within a few frames, so a step shows at once but the bar does not jump.
    float next = shown + (target - shown) * (1.0f - std::exp(-20.0f * std::max(0.0f, dt)));
    if (target - next < 0.002f) next = target;
    shown = std::max(shown, std::min(next, 1.0f));
    Apply();
}

void LoadingProgress::Update() {
    Advance(Fraction(Current()), Time::UnscaledDeltaTime());
}

void LoadingProgress::Apply() {
    if (!fill) return;
    glm::vec2 max = fill->AnchorMax();
    if (max.x != shown) fill->SetAnchors(fill->AnchorMin(), {shown, max.y});
}
