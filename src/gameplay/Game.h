#pragma once
#include "gameplay/GameCutSession.h"
#include "gameplay/GameDrive.h"
#include "gameplay/GameStage.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <memory>

class AudioClip;
class AudioSource;
class GameHapticManager;
class GameShaderManager;
class Transform;

// The cutting loop: reads the finger, moves the tray that carries the object and the knife above
// it, decides when the knife enters the object, has the slicer cut the slice and the new body,
// lets the slice curl while the knife goes down, tears the cut on when the knife is lifted, drops
// finished slices into the bucket and reports cuts, scores and finds to the game model.
//
// Geometry: everything lies in one vertical plane, x along the tray's travel, y up. The tray
// holder (parent of the object, its body and its slices) sits at (trayPosition, 0, 0); the knife
// holder at (BladePosition.x, BladePosition.y, 0). The face of the last cut lies at
// x = trayPosition - LastCutPosition, so the slice the knife would cut now is
// trayPosition - BladePosition.x - LastCutPosition thick.
//
// Its parts: the finger's drive of knife and tray (GameDrive), the cut (GameCutSession) and the
// level on the tray (GameStage). This component owns them and runs the frame in its order.
class Game : public Component {
public:
    using KnifeState = GameCutSession::KnifeState;

    // Scene-set parts: the caller (the scene) fills these before Init.
    GameHapticManager* hapticManager = nullptr;
    GameShaderManager* shaderManager = nullptr;
    Transform* holder = nullptr;
    Transform* bladeHolder = nullptr;
    AudioSource* audioSourceCutting = nullptr;
    AudioSource* audioSourceFx = nullptr;
    std::shared_ptr<AudioClip> defaultSoundLoop;
    std::shared_ptr<AudioClip> defaultSoundEnd;
    AnimationCurve particleCurveScale;
    AnimationCurve particleCurvePosition;
    AnimationCurve touchFactorCurve;

    void Init();
    void Destroy();

    void OnSettingsChanged();
    void OnBladeChange() { stage.OnBladeChange(); }

    void SetLevel(std::shared_ptr<::LevelData> levelData, bool animate) {
        stage.SetLevel(std::move(levelData), animate);
    }
    void StopGame(float delay, bool animate) { stage.StopGame(delay, animate); }
    void ClearLevel() { stage.Clear(); }

    GameDrive& Drive() { return drive; }
    GameCutSession& Cut() { return cut; }
    GameStage& Stage() { return stage; }

    // Read-outs for the feedback managers, the scene, tools and tests.
    glm::vec2 BladePosition() const { return drive.BladePosition(); }
    float TrayPosition() const { return drive.TrayPosition(); }
    KnifeState State() const { return cut.State(); }
    float LastCutPosition() const { return cut.LastCutPosition(); }
    float CuttingBegin() const { return cut.Probe().begin; }
    bool IsRunning() const { return stage.IsRunning(); }
    bool IsReadyToStart() const { return stage.IsReadyToStart(); }
    float ObjectTop() const { return stage.ObjectTop(); }
    const Bounds& ObjectBounds() const { return stage.ObjectBounds(); }
    const std::shared_ptr<::LevelData>& LevelData() const { return stage.LevelData(); }
    const std::shared_ptr<::BladeData>& BladeData() const { return stage.BladeData(); }
    ::SliceableObject* SliceableObject() const { return stage.SliceableObject(); }

    // The frame, in order: finger, tray, knife, surface, entry, cut, sound, bend, tray contact.
    void Update() override;
    // After all per-frame updates: holders, bend axis and knife tilt in place.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    GameDrive drive{*this};
    GameCutSession cut{*this};
    GameStage stage{*this};
    bool inited = false;
};
