/*
 * Passes one-shot events and a smoothed cutting intensity to the platform haptics while the
 * player's option allows it. Init must come first, as it subscribes to settings changes and stores
 * the game whose blade sets strength and sharpness; Destroy undoes both. The flag hapticPlaying
 * ties the calls together, deciding whether an update starts a continuous haptic or adjusts the
 * one running.
 */
#include "gameplay/GameHapticManager.h"

#include "content/BladeData.h"
#include "content/ControllerModel.h"
#include "gameplay/Controller.h"
#include "gameplay/Game.h"

namespace {

bool HapticsOn() {
    ControllerModel* app = Controller::Model();
    // Without an app model there is no option to read, and haptics count as on.
    return !app || app->Settings().HasHaptic();
}

}  // namespace

void GameHapticManager::Init(::Game* game_) {
    hapticPlaying = false;
    hapticIntensity = 0.0f;
    game = game_;
    if (ControllerModel* app = Controller::Model()) {
        app->Settings().OnSettingsChanged.Add(this, &GameHapticManager::OnSettingsChanged);
    }
}

void GameHapticManager::Destroy() {
    if (ControllerModel* app = Controller::Model()) app->Settings().OnSettingsChanged.RemoveAll(this);
    Stop();
    game.Reset();
}

void GameHapticManager::PlayEvent(HapticType type, bool defauiltToRegularVibrate) {
    if (!HapticsOn()) return;
    Haptics::Play(type, defauiltToRegularVibrate);
}

void GameHapticManager::SetIntensity(float intensity, bool instant) {
    if (!HapticsOn()) return;
    // Each call moves 70% of the way to the new value. From 1 with a target of 0 it gives 0.3,
    // 0.09, 0.027 and 0.0081, so the fourth call falls under 0.01 and stops the haptic.
    if (!instant) intensity = 0.3f * hapticIntensity + 0.7f * intensity;
    hapticIntensity = intensity;
    if (intensity < 0.01f) {
        hapticIntensity = 0.0f;
        Stop();
        return;
    }
    float strength = 1.0f;
    float sharpness = 0.5f;
    if (::Game* g = game.Get(); g && g->BladeData() && g->BladeData()->Def) {
        strength = g->BladeData()->Def->hapticIntensity;
        sharpness = g->BladeData()->Def->hapticSharpness;
    }
    float scaled = intensity * strength;
    // A haptic left without updates ends by itself after its duration; start it again then.
    if (hapticPlaying && Haptics::IsContinuousPlaying()) {
        Haptics::UpdateContinuous(scaled, sharpness);
    } else {
        Haptics::StartContinuous(scaled, sharpness, 30.0f, HapticType::SOFT_IMPACT);
        hapticPlaying = true;
    }
}

void GameHapticManager::Stop() {
    // StopContinuous is sent only for a haptic started here, so repeated calls do nothing.
    if (!hapticPlaying) return;
    Haptics::StopContinuous();
    hapticPlaying = false;
}

void GameHapticManager::OnSettingsChanged() {
    if (!HapticsOn() && hapticPlaying) Stop();
}
