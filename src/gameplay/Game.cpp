#include "gameplay/Game.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/Bendable.h"
#include "gameplay/Blade.h"
#include "gameplay/Controller.h"
#include "gameplay/GameController.h"
#include "gameplay/GameHapticManager.h"
#include "gameplay/GameModel.h"
#include "gameplay/GameShaderManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tweens.h"
#include "slicer/SliceableObject.h"

#include <algorithm>
#include <cmath>

namespace {

Quillfen::Slicer::Settings* AppSettings() {
    ControllerModel* app = Controller::Model();
    return app ? &app->Settings() : nullptr;
}

// Input reports top-left window pixels; the camera's rays and the touch factor work from the
// bottom left in drawable pixels.
glm::vec2 ToScreen(glm::vec2 topLeft) {
    glm::ivec2 window = Input::ScreenSize();
    glm::vec2 scale(1.0f);
    if (window.x > 0 && window.y > 0) {
        scale = glm::vec2(Screen::Width(), Screen::Height()) / glm::vec2(window);
    }
    glm::vec2 bottomLeft = Input::ToBottomLeft(topLeft);
    return bottomLeft * scale;
}

}  // namespace

Game::Game() = default;
Game::~Game() = default;

GameModel* Game::Model() const { return GameController::Model(); }

void Game::Log(const std::string& text) const { ::Log::Info("[Slicer]: " + text); }

void Game::Init() {
    if (hapticManager) hapticManager->Init(this);
    if (shaderManager) shaderManager->Init(this);
    readyToStart = false;
    Input::SetMultiTouchEnabled(false);
    if (auto* settings = AppSettings()) settings->OnSettingsChanged.Add(this, &Game::OnSettingsChanged);
    if (ControllerModel* app = Controller::Model()) app->OnBladeChange.Add(this, &Game::OnBladeChange);
    inited = true;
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
    if (inited) Destroy();
}

void Game::OnSettingsChanged() {
    auto* settings = AppSettings();
    bool sound = !settings || settings->HasSound();
    if (audioSourceCutting) audioSourceCutting->SetMute(!sound);
    if (audioSourceFx) audioSourceFx->SetMute(!sound);
    if (!audioSourceCutting) return;
    if (sound) {
        if (state == KnifeState::CUTTING && audioSourceCutting->Clip() && !audioSourceCutting->IsPlaying()) {
            audioSourceCutting->Play();
        }
    } else if (audioSourceCutting->IsPlaying()) {
        audioSourceCutting->Stop();
    }
}

// ---- frame update -------------------------------------------------------------------------

bool Game::TouchUI() const {
    // A touch that began over the interface belongs to it for its whole life.
    if (Input::TouchCount() == 0) return false;
    return Input::GetTouch(0).overUi;
}

void Game::Update() {
    float dt = Time::DeltaTime();
    if (!(running || readyToStart) || !levelData || dt <= 0.0f) return;
    GameModel* model = Model();

    // 2. Input.
    if (!TouchUI() && Input::TouchCount() > 0) {
        Touch touch = Input::GetTouch(0);
        glm::vec2 pos = ToScreen(touch.position);
        switch (touch.phase) {
            case TouchPhase::BEGAN: TouchStart(pos); break;
            case TouchPhase::MOVED: TouchMove(pos); break;
            case TouchPhase::ENDED: TouchEnd(pos); break;
            case TouchPhase::CANCELED: knifeMoving = false; break;
            case TouchPhase::STATIONARY: break;
        }
    }
    // 3.
    if (model && model->IsPaused()) return;
    // A touch may have handed the level to a verdict (nothing ends it from input today, but the
    // level can be cleared by a listener of the pause change).
    if (!levelData) return;

    // 4.
    const float x0 = bladePosition.x;
    const float y0 = bladePosition.y;
    const float begin0 = cuttingBegin;

    // 5. Tray.
    if (state == KnifeState::CUTTING) {
        traySpeed = 0.0f;
    } else if (levelData->Def->Board) {
        const BoardDef& boardDef = *levelData->Def->Board;
        float limit = boardDef.Speed * dt;
        auto* settings = AppSettings();
        float above = bladePosition.y - cuttingBegin;
        if (settings && settings->HasDynamicTraySpeed() && above > 0.0f) {
            limit = std::min((above + 0.02f) * 1.5f * dt, limit);
        }
        traySpeed = std::clamp(traySpeed + boardDef.Acceleration * dt * dt, 0.0f, std::max(0.0f, limit));
        SetTrayPosition(trayPosition + traySpeed);
        if (!levelData) return;  // the tray move ended the level
        // A knife standing in the object holds the tray back.
        if (bladePosition.x < trayPosition - lastCutPosition && bladePosition.y <= cuttingBegin) {
            SetTrayPosition(std::min(trayPosition, lastCutPosition + x0));
            traySpeed = 0.0f;
        }
        if (!running) return;
    }

    // 6. Progress.
    if (model) {
        float length = objectBounds.max.x - objectBounds.min.x;
        model->ObjectProgress = length > 0.0f ? std::clamp((trayPosition - bladePosition.x) / length, 0.0f, 1.0f) : 0.0f;
    }

    // 7. Knife.
    UpdateKnife(dt, x0, y0);

    // 8. Probe.
    Probe();

    // 9. Entering the object.
    if (state == KnifeState::NONE && bladePosition.x < trayPosition - lastCutPosition && bladePosition.y <= cuttingBegin) {
        if (y0 <= begin0) {
            bladePosition.x = trayPosition - lastCutPosition;  // the face pushes the knife along
        } else if (IsThickEnough()) {
            StartCutting();
            if (!running) return;  // a cut into a forbidden zone lost the level
        } else {
            bladeSpeedPercent = 0.0f;
            bladePosition.y = cuttingBegin + 0.01f;  // rests on the object: the slice would be too thin
        }
    }

    // 10. Cutting.
    float intensity = 0.0f;
    if (state == KnifeState::CUTTING) {
        if (!UpdateCut(dt, intensity)) return;
    }

    // 11. Knife sound.
    if (Blade* b = blade.Get()) b->SetSpeed((bladePosition.y - y0) / dt, intensity, true);

    // 12. Bend axis.
    UpdateBend(dt);

    // 13. Tray contact.
    bool onBoard = bladePosition.y <= 0.001f;
    if (onBoard && !hitBoard) {
        if (Blade* b = blade.Get()) b->BoardHit();
        if (hapticManager) hapticManager->PlayEvent(HapticType::HEAVY_IMPACT, false);
    }
    hitBoard = onBoard;
}

void Game::UpdateKnife(float dt, float x0, float y0) {
    const BladeDef* def = bladeData && bladeData->Def ? bladeData->Def.get() : nullptr;
    float speedMax = def && def->SpeedMax > 0.0f ? def->SpeedMax : 1.0f;
    float x = x0;
    float y = y0;
    float nx = x0;
    float ny = y0;
    if (knifeMoving) {
        glm::vec2 p = GetWorldPoint(mousePos);
        float vy = std::max((p.y - y - grabOffset.y) / dt, -8.0f);
        ny = y + vy * dt;
        if (state == KnifeState::CUTTING) {
            nx = x;
            if (ny < cutPosition) {
                vy = std::max(vy, -speedMax);
                ny = y + vy * dt;
            }
        }
        // Off the cut the knife keeps its x too: sliding it sideways with the finger's vertical
        // step walked it off the object within a few drags.
        float down = vy < 0.0f ? -0.5f * vy : 0.0f;
        bladeSpeedPercent = std::clamp(down / speedMax + 0.5f * bladeSpeedPercent, 0.0f, 1.0f);
    } else {
        bladeSpeedPercent *= 0.5f;
        if (bladeSpeedPercent < 0.001f) bladeSpeedPercent = 0.0f;
    }
    glm::vec3 range = def ? def->Range : glm::vec3(0.0f, 0.0f, 0.1f);
    nx = std::min(nx, range.y);
    nx = std::max(nx, range.x);
    bladePosition.x = nx;
    bladePosition.y = std::clamp(ny, 0.0f, std::max(2.0f, objectTop + range.z));
}

void Game::Probe() {
    ::SliceableObject* object = sliceableObject.Get();
    MeshRenderer* renderer = sliceableRenderer.Get();
    SlicePosition position;
    position.x = bladePosition.x;
    position.top = -1.0f;
    position.bottom = -1.0f;
    position.type = SlicePosition::CutPositionType::NONE;
    if (object && renderer) object->TryGetPosition(bladePosition.x, renderer->GetBounds(), position);
    if (holder) {
        cuttingBegin = holder->InverseTransformPoint({position.x, position.top, 0.0f}).y;
        cuttingEnd = holder->InverseTransformPoint({position.x, position.bottom, 0.0f}).y;
    } else {
        cuttingBegin = position.top;
        cuttingEnd = position.bottom;
    }
    cuttingType = static_cast<int>(position.type);
}

bool Game::UpdateCut(float dt, float& intensity) {
    const LevelDef& def = *levelData->Def;
    const GameDef& goal = levelData->Game();
    float y = bladePosition.y;
    if (y <= cutPosition) {
        tearSpeed = 0.0f;
        lifted = false;
        intensity = bladeSpeedPercent;
        if (hapticManager) hapticManager->SetIntensity(intensity, false);
    } else {
        if (hapticManager) hapticManager->SetIntensity(0.0f, false);
        lifted = true;
        intensity = 0.0f;
    }
    tearSpeed = std::min(def.TearSpeed, tearSpeed + def.TearAccel * dt);
    cutPosition = std::min(cutPosition - std::max(0.0f, tearSpeed * dt), y);

    if (cutPosition <= losePosition) {
        if (GameController* gc = GameController::Instance()) {
            gc->EndGame(GameController::GameEnd::LOSE, LoseCause::FORBIDDEN_PIECE);
        }
        return false;
    }

    while (!cutTargets.empty() && cutPosition <= cutTargets.front() + goal.sigma) {
        if (GameModel* model = Model()) model->AddScore(1, true);
        cutTargets.erase(cutTargets.begin());
        if (hapticManager) hapticManager->PlayEvent(HapticType::SUCCESS, false);
    }

    float rangeZ = bladeData && bladeData->Def ? bladeData->Def->Range.z : 0.1f;
    if (cutPosition <= cuttingEnd + 0.001f) {
        EndCutting();
        intensity = 0.0f;
    } else if (def.Multicut && y >= cuttingBegin + 0.5f * rangeZ && cutPosition < cuttingBegin) {
        CancelCutting();
    }
    return levelData != nullptr;
}

void Game::UpdateBend(float dt) {
    const LevelDef& def = *levelData->Def;
    if (def.BendSpeed < 0.0f) {
        bendPosition = cutPosition;
    } else {
        bendSpeed = std::max(bendSpeed + def.BendAccel * dt, def.BendSpeed);
        bendPosition = std::max(bendPosition - bendSpeed * dt, cutPosition);
    }
    if (slices.size() >= 2) bendPosition = std::max(bendPosition, slices[slices.size() - 2].bendPosition);
    if (Slice* current = CurrentSlice()) {
        float span = cuttingEnd - cuttingBegin;
        float t = std::fabs(span) > 1e-6f ? std::clamp((bendPosition - cuttingBegin) / span, 0.0f, 1.0f) : 1.0f;
        if (::Bendable* bend = current->Bendable.Get()) bend->SetAngle(current->angleMax * (0.2f + 0.8f * t));
    }
}

void Game::LateUpdate() { ApplyPlacement(); }

void Game::ApplyPlacement() {
    if (!levelData || !bladeHolder) return;
    bladeHolder->SetLocalPosition({bladePosition.x, bladePosition.y, 0.0f});
    if (holder) holder->SetLocalPosition({trayPosition, 0.0f, 0.0f});
    if (Slice* current = CurrentSlice()) {
        if (::Bendable* bend = current->Bendable.Get()) bend->SetAxisPosition(bendPosition);
    }
    if (Blade* b = blade.Get()) b->ApplyTilt(bladePosition.y, objectTop);
}

void Game::SetTrayPosition(float value) {
    if (!running) return;
    const LevelDef& def = *levelData->Def;
    if (def.Thickness.z > 0.0f) value = std::min(value, lastCutPosition + def.Thickness.z);
    trayPosition = value;
    TryEndGame();
}

// ---- finger input -------------------------------------------------------------------------

void Game::TouchStart(glm::vec2 position) {
    mousePos = mousePosPress = position;
    float h = static_cast<float>(std::max(1, Screen::Height()));
    float f = 1.0f - std::clamp(position.y / h, 0.0f, 1.0f);
    fingerMoveFactor = touchFactorCurve.Length() > 0 ? touchFactorCurve.Evaluate(f) : 1.0f;
    GameModel* model = Model();
    if (readyToStart) {
        if (model) model->SetPaused(false);
        if (shaderManager) shaderManager->HintUpdate(true);
        readyToStart = false;
        running = true;
        if (Blade* b = blade.Get()) b->StartGame();
    } else if (running && model && model->IsPaused()) {
        model->SetPaused(false);
    }
    grabOffset = GetWorldPoint(mousePos) - bladePosition;
    knifeMoving = true;
    StopRetracts();
}

void Game::TouchMove(glm::vec2 position) { mousePos = mousePosPress + (position - mousePosPress) * fingerMoveFactor; }

void Game::TouchEnd(glm::vec2 position) {
    knifeMoving = false;
    mousePos = position;
    if (!levelData || levelData->Def->RetractDelay < 0.0f || bladeRetract.IsActive()) return;
    glm::vec2 rest(bladePosition.x, objectTop + (bladeData && bladeData->Def ? bladeData->Def->Range.z : 3.0f));
    bladeRetract = Tweens::To<glm::vec2>([this] { return bladePosition; }, [this](glm::vec2 v) { bladePosition = v; },
                                         rest, 0.3f)
                       .SetEase(Ease::OUT_BACK)
                       .SetDelay(levelData->Def->RetractDelay)
                       .SetTarget(this)
                       .OnComplete([this] { bladeRetract.Reset(); });
}

void Game::StopRetracts() {
    trayRetract.Kill();
    trayRetract.Reset();
    bladeRetract.Kill();
    bladeRetract.Reset();
}

glm::vec2 Game::GetWorldPoint(glm::vec2 screenPoint) const {
    Camera* camera = GameController::CameraWorld();
    if (!camera || !bladeHolder) return {0.0f, 0.0f};
    Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    glm::vec3 planePoint = bladeHolder->Position();
    const glm::vec3 normal(0.0f, 0.0f, 1.0f);
    float denom = glm::dot(ray.direction, normal);
    if (std::fabs(denom) < 1e-6f) return {0.0f, 0.0f};
    float t = glm::dot(planePoint - ray.origin, normal) / denom;
    if (t < 0.0f) return {0.0f, 0.0f};
    glm::vec3 hit = ray.origin + ray.direction * t;
    return {hit.x, hit.y};
}
