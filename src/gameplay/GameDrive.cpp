/*
 * Turns the first touch into knife and tray positions and copies them to the scene. The touch
 * handlers only record a screen point and whether the finger holds the knife; UpdateKnife later
 * projects that point onto the knife's plane and MoveKnife steps bladePosition towards it.
 * MoveTray advances trayPosition through SetTrayPosition, which may end the level, so callers must
 * heed its result. Tweens write the same two positions, so a new touch stops the retracts before
 * the finger takes over. The scene follows only when PlaceHolders runs.
 */
#include "gameplay/GameDrive.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Blade.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameHapticManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace {

// Input reports top-left window pixels; the camera's rays and the touch factor work from the
// bottom left in drawable pixels.
glm::vec2 ToScreen(glm::vec2 topLeft) {
    glm::ivec2 window = Input::ScreenSize();
    glm::vec2 scale(1.0f);
    // A window size of zero leaves the scale at 1 rather than dividing by it. With a 400x800
    // window and a 1200x2400 drawable the scale is 3, so (100, 200) from the bottom left becomes
    // (300, 600).
    if (window.x > 0 && window.y > 0) {
        scale = glm::vec2(Screen::Width(), Screen::Height()) / glm::vec2(window);
    }
    glm::vec2 bottomLeft = Input::ToBottomLeft(topLeft);
    return bottomLeft * scale;
}

}  // namespace

bool GameDrive::TouchUI() {
    // A touch that began over the interface belongs to it for its whole life.
    if (Input::TouchCount() == 0) return false;
    return Input::GetTouch(0).overUi;
}

void GameDrive::ReadFinger() {
    if (TouchUI() || Input::TouchCount() == 0) return;
    Touch touch = Input::GetTouch(0);
    glm::vec2 pos = ToScreen(touch.position);
    switch (touch.phase) {
    case TouchPhase::BEGAN:
        TouchStart(pos);
        break;
    case TouchPhase::MOVED:
        TouchMove(pos);
        break;
    case TouchPhase::ENDED:
        TouchEnd(pos);
        break;
    case TouchPhase::CANCELED:
        // A canceled touch lets go of the knife without TouchEnd, so no retract is started.
        knifeMoving = false;
        break;
    case TouchPhase::STATIONARY:
        break;
    }
}

void GameDrive::TouchStart(glm::vec2 position) {
    mousePos = mousePosPress = position;
    float h = static_cast<float>(std::max(1, Screen::Height()));
    // f runs from 0 at the top of the screen to 1 at the bottom: a press at y = 600 of 2400 gives
    // 0.75. The factor is picked here once and holds for the whole drag.
    float f = 1.0f - std::clamp(position.y / h, 0.0f, 1.0f);
    fingerMoveFactor = game.touchFactorCurve.Length() > 0 ? game.touchFactorCurve.Evaluate(f) : 1.0f;
    game.Stage().OnFingerDown();
    // The gap between finger and knife at the press. MoveKnife subtracts it, so the knife doesn't
    // jump to the finger on the first step.
    grabOffset = GetWorldPoint(mousePos) - bladePosition;
    knifeMoving = true;
    StopRetracts();
}

void GameDrive::TouchMove(glm::vec2 position) {
    // Only the travel since the press is scaled, so the point starts exactly at the press: with a
    // factor of 1.5, a drag of 100 pixels counts as 150.
    mousePos = mousePosPress + (position - mousePosPress) * fingerMoveFactor;
}

void GameDrive::TouchEnd(glm::vec2 position) {
    knifeMoving = false;
    mousePos = position;
    const auto& levelData = game.Stage().LevelData();
    // A negative RetractDelay means the knife stays where it was released. A retract already under
    // way is left to finish.
    if (!levelData || levelData->Def->RetractDelay < 0.0f || bladeRetract.IsActive()) return;
    glm::vec2 rest(bladePosition.x, game.Stage().RestHeight());
    bladeRetract =
        Tweens::To<glm::vec2>([this] { return bladePosition; }, [this](glm::vec2 v) { bladePosition = v; }, rest, 0.3f)
            .SetEase(Ease::OUT_BACK)
            .SetDelay(levelData->Def->RetractDelay)
            .SetTarget(&game)
            .OnComplete([this] { bladeRetract.Reset(); });
}

glm::vec2 GameDrive::GetWorldPoint(glm::vec2 screenPoint) const {
    Camera* camera = GameController::CameraWorld();
    if (!camera || !game.bladeHolder) return {0.0f, 0.0f};
    Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    glm::vec3 planePoint = game.bladeHolder->Position();
    const glm::vec3 normal(0.0f, 0.0f, 1.0f);
    float denom = glm::dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return {0.0f, 0.0f};
    // Distance along the ray to the plane through the blade holder facing z. From z = -10 with
    // direction z = 1 and the plane at z = 0, t is 10. The check above keeps a ray nearly parallel
    // to the plane from dividing by almost zero, and a negative t means the plane lies behind the
    // ray's start.
    float t = glm::dot(planePoint - ray.origin, normal) / denom;
    if (t < 0.0f) return {0.0f, 0.0f};
    glm::vec3 hit = ray.origin + ray.direction * t;
    return {hit.x, hit.y};
}

// traySpeed is a distance per step, not per second, which is why the acceleration is multiplied by
// dt twice and the speed limit once.
bool GameDrive::MoveTray(float dt, float knifeX0) {
    GameStage& stage = game.Stage();
    const GameCutSession& cut = game.Cut();
    if (cut.State() == GameCutSession::KnifeState::CUTTING) {
        traySpeed = 0.0f;
        return true;
    }
    if (!stage.LevelData()->Def->Board) return true;
    const BoardDef& boardDef = *stage.LevelData()->Def->Board;
    float limit = boardDef.Speed * dt;
    ControllerModel* app = Controller::Model();
    float above = bladePosition.y - cut.Probe().begin;
    if (app && app->Settings().HasDynamicTraySpeed() && above > 0.0f) {
        // The closer the knife comes to the surface, the slower the tray: at 0.1 above it the
        // limit is (0.1 + 0.02) * 1.5 = 0.18 units per second. The 0.02 keeps the tray creeping
        // when the gap is almost nothing.
        limit = std::min((above + 0.02f) * 1.5f * dt, limit);
    }
    traySpeed = std::clamp(traySpeed + boardDef.Acceleration * dt * dt, 0.0f, std::max(0.0f, limit));
    SetTrayPosition(trayPosition + traySpeed);
    if (!stage.LevelData()) return false;  // the tray move ended the level
    // A knife standing in the object holds the tray back.
    if (bladePosition.x < trayPosition - cut.LastCutPosition() && bladePosition.y <= cut.Probe().begin) {
        // Puts the face left by the last cut back at knifeX0: with that cut at 1.0 and knifeX0 at
        // 0, a tray at 1.05 returns to 1.0. This second move can end the level too, hence the
        // running check at the end.
        SetTrayPosition(std::min(trayPosition, cut.LastCutPosition() + knifeX0));
        traySpeed = 0.0f;
    }
    return stage.IsRunning();
}

void GameDrive::SetTrayPosition(float value) {
    GameStage& stage = game.Stage();
    if (!stage.IsRunning()) return;
    const LevelDef& def = *stage.LevelData()->Def;
    // A Thickness.z of zero or less means no cap. With the last cut at 1.0 and a cap of 0.3, the
    // tray stops at 1.3.
    if (def.Thickness.z > 0.0f) value = std::min(value, game.Cut().LastCutPosition() + def.Thickness.z);
    trayPosition = value;
    // Asked after the new position is stored, so the evaluation sees where the tray now stands.
    stage.TryEndGame();
}

GameDrive::KnifeLimits GameDrive::Limits() const {
    KnifeLimits limits;
    const auto& bladeData = game.Stage().BladeData();
    if (const BladeDef* def = bladeData && bladeData->Def ? bladeData->Def.get() : nullptr) {
        // MoveKnife divides by speedMax, so a zero or negative setting falls back to 1. Without a
        // blade definition the default range pins the knife's x to 0.
        limits.speedMax = def->SpeedMax > 0.0f ? def->SpeedMax : 1.0f;
        limits.range = def->Range;
    }
    limits.objectTop = game.Stage().ObjectTop();
    limits.cutting = game.Cut().State() == GameCutSession::KnifeState::CUTTING;
    limits.cutPosition = game.Cut().CutPosition();
    return limits;
}

void GameDrive::UpdateKnife(float dt) {
    std::optional<glm::vec2> finger;
    if (knifeMoving) finger = GetWorldPoint(mousePos);
    MoveKnife(dt, finger, Limits());
}

void GameDrive::MoveKnife(float dt, std::optional<glm::vec2> finger, const KnifeLimits& limits) {
    const float x = bladePosition.x;
    const float y = bladePosition.y;
    float nx = x;
    float ny = y;
    if (finger) {
        // dt must be above zero. Only the descent is capped, at 8 units per second (0.16 in a step
        // of 0.02); the knife follows a rising finger at once.
        float vy = std::max((finger->y - y - grabOffset.y) / dt, -8.0f);
        ny = y + vy * dt;
        // The blade's own speed limit applies only to a step that would end below the cut line.
        // Above it the knife may drop at the faster general cap.
        if (limits.cutting && ny < limits.cutPosition) {
            vy = std::max(vy, -limits.speedMax);
            ny = y + vy * dt;
        }
        // Off the cut the knife keeps its x too: sliding it sideways with the finger's vertical
        // step walked it off the object within a few drags.
        float down = vy < 0.0f ? -0.5f * vy : 0.0f;
        // Half of the new descent plus half of the old value, which smooths the speed over frames.
        // A steady descent at speedMax gives 0.5, 0.75, 0.875 and so on towards 1; rising only
        // lets it decay.
        bladeSpeedPercent = std::clamp(down / limits.speedMax + 0.5f * bladeSpeedPercent, 0.0f, 1.0f);
    } else {
        bladeSpeedPercent *= 0.5f;
        if (bladeSpeedPercent < 0.001f) bladeSpeedPercent = 0.0f;
    }
    nx = std::min(nx, limits.range.y);
    nx = std::max(nx, limits.range.x);
    bladePosition.x = nx;
    // The ceiling never falls below 2, even for a low object.
    bladePosition.y = std::clamp(ny, 0.0f, std::max(2.0f, limits.objectTop + limits.range.z));
}

void GameDrive::CheckBoardContact() {
    bool onBoard = bladePosition.y <= 0.001f;
    // Fires on the step that touches down, not while the knife stays there. Lifting above 0.001
    // arms it again.
    if (onBoard && !hitBoard) {
        if (Blade* b = game.Stage().CurrentBlade()) b->BoardHit();
        if (game.hapticManager) game.hapticManager->PlayEvent(HapticType::HEAVY_IMPACT, false);
    }
    hitBoard = onBoard;
}

void GameDrive::StopRetracts() {
    trayRetract.Kill();
    trayRetract.Reset();
    bladeRetract.Kill();
    bladeRetract.Reset();
}

void GameDrive::RetractForStop(float delay, bool animate, float length) {
    if (!animate) {
        // The positions are written directly, not through SetTrayPosition, so neither the slice
        // cap nor the end evaluation applies to this exit.
        bladePosition.y = 5.0f;
        trayPosition = length;
        return;
    }
    bladeRetract =
        Tweens::To<float>([this] { return bladePosition.y; }, [this](float v) { bladePosition.y = v; }, 5.0f, 1.5f)
            .SetEase(Ease::IN_EXPO)
            .SetDelay(0.1f)
            .SetTag(&game.GetSceneObject())
            .SetTarget(&game);
    trayRetract =
        Tweens::To<float>([this] { return trayPosition; }, [this](float v) { trayPosition = v; }, length + 5.0f, 0.5f)
            .SetEase(Ease::IN_QUAD)
            .SetDelay(delay)
            .SetTag(&game.GetSceneObject())
            .SetTarget(&game);
}

void GameDrive::MoveInForLevel(float trayStart, float knifeStart, bool animate) {
    if (!animate) {
        trayPosition = trayStart;
        bladePosition.y = knifeStart;
        game.Stage().GameReady();
        return;
    }
    Tweens::To<float>([this] { return trayPosition; }, [this](float v) { trayPosition = v; }, trayStart, 0.5f)
        .SetEase(Ease::OUT_QUAD)
        .SetTag(&game.GetSceneObject())
        .SetTarget(&game);
    // The knife starts 0.4 s in and lands at 0.9 s, after the tray has arrived at 0.5 s, so its
    // completion is the one that reports the level ready. Neither tween is kept in a handle, so
    // StopRetracts doesn't reach them.
    Tweens::To<float>([this] { return bladePosition.y; }, [this](float v) { bladePosition.y = v; }, knifeStart, 0.5f)
        .SetEase(Ease::OUT_QUAD)
        .SetDelay(0.4f)
        .SetTag(&game.GetSceneObject())
        .SetTarget(&game)
        .OnComplete([this] { game.Stage().GameReady(); });
}

// Running tweens are left alone here and would write over these values, so they have to be stopped
// separately.
void GameDrive::Reset() {
    traySpeed = 0.0f;
    hitBoard = false;
    bladeSpeedPercent = 0.0f;
    bladePosition = {0.0f, 10.0f};
    trayPosition = -5.0f;
    knifeMoving = false;
}

void GameDrive::PlaceHolders() const {
    if (game.bladeHolder) game.bladeHolder->SetLocalPosition({bladePosition.x, bladePosition.y, 0.0f});
    if (game.holder) game.holder->SetLocalPosition({trayPosition, 0.0f, 0.0f});
}
