/*
 * Plays a knife's feedback from the two numbers SetSpeed gets each frame. The cutting intensity is
 * smoothed into speedSmooth, which drives the cutting particles, the saw's sound and, in Update,
 * the saw's stroke; the other knife types take their sound from the raw values. Init has to come
 * first: it places the knife, subscribes to settings and pause changes and borrows the game's loop
 * source, which Destroy lets go again. Only the ambient sound is muted here, while Game mutes the
 * borrowed sources.
 */
#include "gameplay/Blade.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace {

bool SoundOn() {
    ControllerModel* app = Controller::Model();
    return !app || app->Settings().HasSound();
}

// Emission on and off; a system is started the first time it is switched on.
void Emit(ParticleSystem* particles, bool on) {
    if (!particles) return;
    if (on && !particles->IsPlaying()) particles->Play();
    particles->SetEmission(on);
}

float Volume(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Pitch(float p) {
    return std::clamp(p, 0.01f, 10.0f);
}

glm::vec3 OffsetOf(const std::shared_ptr<BladeData>& data) {
    return data && data->Def ? data->Def->Offset : glm::vec3(0.0f);
}

}  // namespace

Blade* Blade::Init(std::shared_ptr<BladeData> data_, AudioSource* loop, AudioSource* sfx) {
    data = std::move(data_);
    GetTransform().SetLocalPosition(OffsetOf(data));

    // Init can run again without a Destroy in between; a second subscription would call each
    // handler twice per change.
    if (!listening) {
        if (ControllerModel* app = Controller::Model())
            app->Settings().OnSettingsChanged.Add(this, &Blade::OnSettingsChanged);
        if (GameModel* model = GameController::Model()) model->OnPauseChanged.Add(this, &Blade::OnPauseChanged);
        listening = true;
    }
    ApplyMute();

    audioSourceLoop = loop;
    audioSourceFx = sfx;
    if (audioSourceLoop) {
        std::shared_ptr<AudioClip> clip = soundCuttingLoop;
        if (!clip) {
            if (::Game* game = GameController::Game()) clip = game->defaultSoundLoop;
        }
        audioSourceLoop->SetClip(clip);
        audioSourceLoop->SetLoop(true);
    }

    time = 0.0f;
    // Forced, because _MoveDown may already be false and the call would then return before it
    // switches the emission off.
    SetMoveParticles(false, true);
    SetSpeed(0.0f, 0.0f, true);
    SetAnimate(0.0f);

    // A knife that gets Init while the game is already running is started here.
    if (::Game* game = GameController::Game(); game && game->IsRunning()) StartGame();
    return this;
}

void Blade::SetAnimate(float value) {
    if (!animRenderer) return;
    if (auto m = animRenderer->GetMaterial()) m->SetFloat("_Animate", value);
}

void Blade::StartGame() {
    if (soundAmbient) soundAmbient->Play();
    SetAnimate(1.0f);
}

void Blade::StopGame() {
    SetAnimate(0.0f);
    if (soundAmbient) soundAmbient->Stop();
    // Zeroed before SetSpeed, because the lightsaber keeps a fifth of the present volume on each
    // call and the chainsaw leaves the loop's volume alone.
    if (audioSourceLoop) audioSourceLoop->SetVolume(0.0f);
    SetSpeed(0.0f, 0.0f, false);
    SetMoveParticles(false, true);
}

void Blade::StartCutting() {
    if (!audioSourceLoop) return;
    audioSourceLoop->SetVolume(0.0f);
    audioSourceLoop->SetPitch(1.0f);
    // With sound off the loop stays stopped; Game::OnSettingsChanged starts it if sound comes back
    // during the cut.
    if (SoundOn()) audioSourceLoop->Play();
}

void Blade::EndCutting() {
    if (audioSourceLoop) audioSourceLoop->Stop();
}

void Blade::BoardHit() {
    if (!audioSourceFx) return;
    std::shared_ptr<AudioClip> clip = soundCuttingEnd;
    if (!clip) {
        if (::Game* game = GameController::Game()) clip = game->defaultSoundEnd;
    }
    if (clip) audioSourceFx->PlayOneShot(clip);
}

void Blade::SetMoveParticles(bool emit, bool force) {
    if (emit == _MoveDown && !force) return;
    _MoveDown = emit;
    Emit(particlesMove, emit);
}

void Blade::SetSpeed(float moveSpeed, float cutSpeedPercent, bool smooth) {
    SetMoveParticles(moveSpeed < 0.0f, false);
    // A smoothed call goes six tenths of the way to the new value: a jump from 0 to 1 gives 0.6,
    // then 0.84, then 0.936.
    speedSmooth = smooth ? speedSmooth * 0.4f + cutSpeedPercent * 0.6f : cutSpeedPercent;
    Emit(particles, speedSmooth > 0.1f);

    float c = cutSpeedPercent > 0.0f ? 1.0f : 0.0f;
    switch (type) {
    case BladeType::SAW:
        if (audioSourceLoop) {
            audioSourceLoop->SetVolume(Volume(std::pow(speedSmooth, 0.7f)));
            // The exponent below one makes the pitch rise early: an intensity of 0.25 already
            // gives about 1.35, against 1.9 at full speed.
            audioSourceLoop->SetPitch(Pitch(0.6f + 1.3f * std::pow(speedSmooth, 0.4f)));
        }
        break;
    case BladeType::LIGHTSABER: {
        // Cutting pulls the volume towards 1 (from 0 to 0.8, then 0.96); otherwise each call
        // leaves a fifth of it.
        if (audioSourceLoop) audioSourceLoop->SetVolume(Volume(c * 0.8f + 0.2f * audioSourceLoop->Volume()));
        float speedMax = data && data->Def ? data->Def->SpeedMax : 1.0f;
        if (soundAmbient && speedMax != 0.0f) {
            soundAmbient->SetVolume(Volume(std::fabs(moveSpeed * 3.0f / speedMax) + 0.4f));
        }
        break;
    }
    case BladeType::CHAINSAW:
        // Without a loop source the chainsaw changes nothing at all.
        if (audioSourceLoop && soundAmbient) {
            // Feeding the present values back lets them glide: volume settles at 1.0 while cutting
            // and 0.5 idle, pitch at 1.2 and 0.8.
            soundAmbient->SetVolume(Volume((c > 0.0f ? 0.8f : 0.4f) + 0.2f * soundAmbient->Volume()));
            soundAmbient->SetPitch(Pitch((c > 0.0f ? 0.6f : 0.4f) + 0.5f * soundAmbient->Pitch()));
        }
        break;
    case BladeType::DEFAULT:
    default:
        if (audioSourceLoop) audioSourceLoop->SetVolume(Volume(cutSpeedPercent > 0.0f ? cutSpeedPercent : 0.0f));
        break;
    }
}

void Blade::Update() {
    if (type != BladeType::SAW) return;
    // The speed scales the growth of the phase, not the sine itself, so the saw slows and stops
    // where it is instead of jumping back to the middle.
    time += Time::DeltaTime() * speed * std::pow(std::fabs(speedSmooth), 0.4f);
    GetTransform().SetLocalPosition(OffsetOf(data) + glm::vec3(0.0f, 0.0f, std::sin(time) * amplitude));
}

void Blade::ApplyTilt(float bladeHeight, float objectTop) {
    if (!rotator) return;
    float rangeZ = data && data->Def ? data->Def->Range.z : 0.0f;
    float rotate = data && data->Def ? data->Def->Rotate : 0.0f;
    // Full tilt at Range.z or more above the object's top, none at or below it; with a range of 2,
    // a knife 1 above gets half of Rotate.
    float t = rangeZ > 0.0f ? std::clamp((bladeHeight - objectTop) / rangeZ, 0.0f, 1.0f) : 0.0f;
    rotator->SetLocalEulerAngles({t * rotate, 0.0f, 0.0f});
}

void Blade::OnSettingsChanged() {
    ApplyMute();
}

void Blade::OnPauseChanged(bool) {
    ApplyMute();
}

void Blade::ApplyMute() {
    if (!soundAmbient) return;
    GameModel* model = GameController::Model();
    bool paused = model && model->IsPaused();
    soundAmbient->SetMute(!SoundOn() || paused);
}

void Blade::Destroy() {
    if (audioSourceLoop) audioSourceLoop->SetClip(nullptr);
    audioSourceLoop = nullptr;
    data.reset();
    StopListening();
    Poolable::Destroy();
}

void Blade::OnDestroy() {
    StopListening();
}

void Blade::StopListening() {
    if (!listening) return;
    if (ControllerModel* app = Controller::Model()) app->Settings().OnSettingsChanged.RemoveAll(this);
    if (GameModel* model = GameController::Model()) model->OnPauseChanged.RemoveAll(this);
    listening = false;
}
