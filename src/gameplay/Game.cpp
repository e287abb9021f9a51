/*
 * Runs the cutting frame by calling the drive, the cut session and the stage in a fixed order.
 * Update moves things and decides about the cut, and several steps end the frame early by
 * returning false; LateUpdate then puts the holders, the bend axis and the knife's tilt where the
 * new positions want them. Init subscribes to the app's settings and knife changes, and Destroy
 * undoes it.
 */
#include "gameplay/Game.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Blade.h"
#include "gameplay/Controller.h"
#include "gameplay/GameController.h"
#include "gameplay/GameHapticManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameShaderManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"

namespace {

Quillfen::Slicer::Settings* AppSettings() {
    ControllerModel* app = Controller::Model();
    return app ? &app->Settings() : nullptr;
}

}  // namespace

void Game::Init() {
    if (hapticManager) hapticManager->Init(this);
    if (shaderManager) shaderManager->Init(this);
    Input::SetMultiTouchEnabled(false);
    if (auto* settings = AppSettings()) settings->OnSettingsChanged.Add(this, &Game::OnSettingsChanged);
    if (ControllerModel* app = Controller::Model()) app->OnBladeChange.Add(this, &Game::OnBladeChange);
    inited = true;
    // Applies the stored settings once, as no change event has come yet.
    OnSettingsChanged();
}

void Game::Destroy() {
    if (hapticManager) hapticManager->Destroy();
    if (shaderManager) shaderManager->Destroy();
    ClearLevel();
    if (auto* settings = AppSettings()) settings->OnSettingsChanged.RemoveAll(this);
    if (ControllerModel* app = Controller::Model()) app->OnBladeChange.RemoveAll(this);
    Tweens::Kill(this);
    Tweens::Kill(&GetSceneObject());
    inited = false;
}

void Game::OnDestroy() {
    // Destroy clears inited, so an explicit Destroy followed by the component's own end does the
    // work once.
    if (inited) Destroy();
}

void Game::OnSettingsChanged() {
    auto* settings = AppSettings();
    bool sound = !settings || settings->HasSound();
    if (audioSourceCutting) audioSourceCutting->SetMute(!sound);
    if (audioSourceFx) audioSourceFx->SetMute(!sound);
    if (!audioSourceCutting) return;
    if (sound) {
        // Sound switched on in the middle of a cut has to start the loop here, because
        // Blade::StartCutting skipped it while sound was off.
        if (cut.State() == KnifeState::CUTTING && audioSourceCutting->Clip() && !audioSourceCutting->IsPlaying()) {
            audioSourceCutting->Play();
        }
    } else if (audioSourceCutting->IsPlaying()) {
        audioSourceCutting->Stop();
    }
}

void Game::Update() {
    float dt = Time::DeltaTime();
    // A frame without time is dropped whole, which also keeps the division by dt at the knife
    // sound valid.
    if (!(stage.IsRunning() || stage.IsReadyToStart()) || !stage.LevelData() || dt <= 0.0f) return;
    GameModel* model = GameController::Model();

    // 2. Input.
    drive.ReadFinger();
    // 3.
    if (model && model->IsPaused()) return;
    // A touch may have handed the level to a verdict (nothing ends it from input today, but the
    // level can be cleared by a listener of the pause change).
    if (!stage.LevelData()) return;

    // 4.
    const glm::vec2 knife0 = drive.BladePosition();
    // The knife's position and the surface under it are kept from before the moves, so that
    // TryEnter can compare both ends of this frame's step.
    const float begin0 = cut.Probe().begin;

    // 5. Tray.
    if (!drive.MoveTray(dt, knife0.x)) return;
    // 6. Progress.
    stage.UpdateProgress();
    // 7. Knife.
    drive.UpdateKnife(dt);
    // 8. Probe.
    cut.ReadSurface();
    // 9. Entering the object.
    if (!cut.TryEnter(knife0.y, begin0)) return;

    // 10. Cutting.
    float intensity = 0.0f;
    // Outside a cut the intensity stays 0, and SetSpeed lets the cutting sound die down.
    if (cut.State() == KnifeState::CUTTING) {
        if (!cut.Update(dt, intensity)) return;
    }

    // 11. Knife sound.
    if (Blade* b = stage.CurrentBlade()) b->SetSpeed((drive.BladePosition().y - knife0.y) / dt, intensity, true);
    // 12. Bend axis.
    cut.UpdateBend(dt);
    // 13. Tray contact.
    drive.CheckBoardContact();
}

void Game::LateUpdate() {
    if (!stage.LevelData() || !bladeHolder) return;
    drive.PlaceHolders();
    cut.Slices().PlaceBendAxis();
    if (Blade* b = stage.CurrentBlade()) b->ApplyTilt(drive.BladePosition().y, stage.ObjectTop());
}
