#pragma once
#include "content/BladeType.h"
#include "platform/core/Object.h"
#include "util/Poolable.h"

#include <memory>

class AudioClip;
class AudioSource;
class BladeData;
class MeshRenderer;
class ParticleSystem;
class Transform;

// The knife: turns the cutting loop's speeds into sound, particles, a saw stroke and a tilt.
// Parts marked optional may be missing on a given knife; the feature that uses them is skipped.
class Blade : public Quillfen::Utils::Poolable {
public:
    using BladeType = ::BladeType;

    // Template data.
    float speed = 10.0f;     // saw stroke: radians of phase per second at full cutting speed
    float amplitude = 0.1f;  // saw stroke: half its length along the holder's z axis
    BladeType type = BladeType::DEFAULT;
    Transform* rotator = nullptr;                 // optional: tilts as the knife goes down
    AudioSource* soundAmbient = nullptr;          // optional: the knife's own idle sound
    std::shared_ptr<AudioClip> soundCuttingLoop;  // optional: else the game's default loop
    std::shared_ptr<AudioClip> soundCuttingEnd;   // optional: else the game's default end sound
    ParticleSystem* particles = nullptr;          // optional: while cutting
    ParticleSystem* particlesMove = nullptr;      // optional: while moving down
    MeshRenderer* animRenderer = nullptr;         // optional: its material has "_Animate"

    // loop and sfx are the game's cutting-loop and one-shot sources.
    Blade* Init(std::shared_ptr<BladeData> data, AudioSource* loop, AudioSource* sfx);
    void StartGame();
    void StopGame();
    void StartCutting();
    void EndCutting();
    void BoardHit();
    // moveSpeed: vertical speed (negative going down); cutSpeedPercent: cutting intensity 0..1.
    void SetSpeed(float moveSpeed, float cutSpeedPercent, bool smooth);
    void SetMoveParticles(bool enabled, bool force);
    // After all updates: tilts the rotator by the knife's height over the object's top.
    void ApplyTilt(float bladeHeight, float objectTop);
    void OnSettingsChanged();
    void OnPauseChanged(bool paused);
    void Destroy() override;

    float SpeedSmooth() const { return speedSmooth; }
    bool MoveDown() const { return _MoveDown; }
    AudioSource* LoopSource() const { return audioSourceLoop; }
    const std::shared_ptr<BladeData>& Data() const { return data; }

    void Update() override;
    void OnDestroy() override;

private:
    void ApplyMute();
    void StopListening();
    void SetAnimate(float value);

    float speedSmooth = 0.0f;
    AudioSource* audioSourceLoop = nullptr;
    AudioSource* audioSourceFx = nullptr;
    std::shared_ptr<BladeData> data;
    bool _MoveDown = false;
    float time = 0.0f;
    bool listening = false;
};
