/*
 * Update first holds the curtain, counting time only while the game scene is active, then fades it
 * on later frames by unscaled time and destroys its own object.
 */
#include "app/LoadingCurtain.h"

#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayScene.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

bool LoadingCurtain::GameReady() {
    if (Scene::Active().Name() != PlayScene::NAME) return false;
    ::Game* game = GameController::Game();
    return game && game->IsReadyToStart();
}

void LoadingCurtain::Update() {
    float dt = Time::UnscaledDeltaTime();
    if (!fading) {
        if (Scene::Active().Name() != PlayScene::NAME) return;
        held += dt;
        if (!GameReady() && held < MAX_HOLD_SECONDS) return;
        fading = true;
        if (group) group->blocksRaycasts = false;  // the game takes touches while it fades
        return;
    }
    // With FADE_SECONDS at 0.3, 0.15 seconds of fading give alpha 0.5, and 0.3 seconds end it.
    faded += dt;
    float alpha = std::max(0.0f, 1.0f - faded / FADE_SECONDS);
    if (group) group->alpha = alpha;
    if (alpha <= 0.0f) SceneObject::Destroy(&GetSceneObject());
}
