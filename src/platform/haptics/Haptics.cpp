/*
 * Turns haptic requests into entries in a bounded log and, where SDL offers a rumble device, into
 * rumble. The state lives in one function-local static, whose first use also registers an engine
 * system that expires continuous haptics and resets everything with the engine. The device is
 * opened on first need and the outcome of the probe is remembered. The end of a continuous haptic
 * is judged by the engine's real time, so calls that depend on one still running expire it first.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

struct Pattern {
    HapticType type;
    std::string_view name;
    float intensity;
    float sharpness;
    Uint32 milliseconds;
};

// Strengths of the one-shot patterns, for devices that can only rumble.
constexpr std::array<Pattern, 10> kPatterns{{
    {HapticType::SELECTION, "Selection", 0.3f, 1.0f, 20},
    {HapticType::SUCCESS, "Success", 0.7f, 0.6f, 120},
    {HapticType::WARNING, "Warning", 0.8f, 0.8f, 150},
    {HapticType::FAILURE, "Failure", 1.0f, 0.4f, 250},
    {HapticType::LIGHT_IMPACT, "LightImpact", 0.4f, 0.6f, 30},
    {HapticType::MEDIUM_IMPACT, "MediumImpact", 0.65f, 0.5f, 40},
    {HapticType::HEAVY_IMPACT, "HeavyImpact", 1.0f, 0.3f, 50},
    {HapticType::RIGID_IMPACT, "RigidImpact", 0.8f, 1.0f, 25},
    {HapticType::SOFT_IMPACT, "SoftImpact", 0.5f, 0.1f, 60},
    {HapticType::VIBRATE, "Vibrate", 1.0f, 0.5f, 400},
}};

constexpr size_t kMaxRecords = 4096;

const Pattern& PatternOf(HapticType type) {
    for (auto& p : kPatterns) {
        if (p.type == type) return p;
    }
    // A type without a table entry gets the last one, Vibrate, so that entry must stay last.
    return kPatterns.back();
}

float Unit(float v) {
    // std::clamp lets NaN through, so input that is not finite is turned into 0 first; infinity
    // becomes 0 as well, not 1.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

struct HapticState {
    std::vector<HapticRecord> records;
    bool deviceEnabled = true;
    // Set once a probe has run, whether or not it found a device, so a machine without one is not
    // searched again on each rumble.
    bool deviceProbed = false;
    SDL_Haptic* device = nullptr;
    bool continuous = false;
    // On the Time::RealTime clock. The duration is kept beside it so that each update can push the
    // end out by the same length.
    double continuousEnd = 0.0;
    float continuousDuration = 0.0f;
    float intensity = 0.0f;
    float sharpness = 0.0f;
    HapticType fallback = HapticType::SOFT_IMPACT;
};

void Expire();

HapticState& State() {
    static HapticState state;
    // Once a frame, so a continuous haptic that runs out is recorded as stopped in that frame.
    static bool registered = [] {
        // The static's initialiser makes this run once however often State is called. Reset
        // replaces the state's value and leaves the registration in place.
        Engine::AddSystem(
            FrameStage::INPUT, [] { Expire(); }, [] { Haptics::Reset(); });
        return true;
    }();
    (void)registered;
    return state;
}

SDL_Haptic* Device() {
    auto& s = State();
    if (!s.deviceEnabled) return nullptr;
    if (s.deviceProbed) return s.device;
    // Marked before the attempt, so the early return on a missing subsystem counts as probed too.
    s.deviceProbed = true;
    if (!SDL_WasInit(SDL_INIT_HAPTIC) && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("#Haptics# No haptics subsystem (") + SDL_GetError() + "); recording only");
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics() && !s.device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // SDL needs rumble initialised before it can play. A device that cannot do it is closed
        // and the search goes on, so the first one that works is kept.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            s.device = h;
            Log::Info(std::string("#Haptics# Rumbling on '") + (SDL_HapticName(i) ? SDL_HapticName(i) : "?") + "'");
        } else {
            SDL_HapticClose(h);
        }
    }
    if (!s.device) Log::Info("#Haptics# No haptic device with rumble; recording only");
    return s.device;
}

// The time can be passed in because Expire stamps a stop with the moment the haptic ran out, not
// the moment it was noticed. The frame number is the current one either way.
void Record(HapticRecord::Kind kind, HapticType type, float intensity, float sharpness, bool vibrateFallback = false,
            double time = Time::RealTime()) {
    auto& r = State().records;
    // At the cap the oldest entry makes room, so the log holds the latest 4096.
    if (r.size() >= kMaxRecords) r.erase(r.begin());
    r.push_back({time, Time::FrameCount(), kind, type, intensity, sharpness, vibrateFallback});
}

// A continuous haptic past its end has stopped on the device by itself; make the state say so.
void Expire() {
    auto& s = State();
    if (s.continuous && Time::RealTime() >= s.continuousEnd) {
        s.continuous = false;
        Record(HapticRecord::Kind::CONTINUOUS_STOP, s.fallback, 0.0f, 0.0f, false, s.continuousEnd);
    }
}

void Rumble(float strength, double seconds) {
    if (SDL_Haptic* h = Device()) {
        // SDL gets at least 1 ms, so a continuous haptic of zero length still asks for a brief
        // pulse.
        SDL_HapticRumblePlay(h, strength, static_cast<Uint32>(std::max(1.0, seconds * 1000.0)));
    }
}

}  // namespace

std::string_view HapticTypeName(HapticType type) {
    return PatternOf(type).name;
}

void Haptics::Play(HapticType type, bool defaultToRegularVibrate) {
    const Pattern& p = PatternOf(type);
    Record(HapticRecord::Kind::EVENT, type, p.intensity, p.sharpness, defaultToRegularVibrate);
    // A running continuous haptic owns the motor; the event would cut it short.
    Expire();
    if (!State().continuous) Rumble(p.intensity, p.milliseconds / 1000.0);
}

void Haptics::StartContinuous(float intensity, float sharpness, float duration, HapticType fallback) {
    auto& s = State();
    // Starting over a running haptic takes its place with no stop record in between.
    s.continuous = true;
    s.intensity = Unit(intensity);
    s.sharpness = Unit(sharpness);
    // A negative or non-finite duration becomes 0, and the haptic then expires at the next check.
    s.continuousDuration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    s.continuousEnd = Time::RealTime() + s.continuousDuration;
    s.fallback = fallback;
    Record(HapticRecord::Kind::CONTINUOUS_START, fallback, s.intensity, s.sharpness);
    Rumble(s.intensity, s.continuousDuration);
}

void Haptics::UpdateContinuous(float intensity, float sharpness) {
    auto& s = State();
    Expire();
    if (!s.continuous) return;
    s.intensity = Unit(intensity);
    s.sharpness = Unit(sharpness);
    // The full duration counts again from now: with 2 seconds, an update 1.5 seconds in moves the
    // end to 3.5 seconds after the start.
    s.continuousEnd = Time::RealTime() + s.continuousDuration;
    Record(HapticRecord::Kind::CONTINUOUS_UPDATE, s.fallback, s.intensity, s.sharpness);
    Rumble(s.intensity, s.continuousDuration);
}

void Haptics::StopContinuous() {
    auto& s = State();
    // A haptic that already ran out is logged here with its own end time, and the check below then
    // avoids a second stop record.
    Expire();
    if (!s.continuous) return;
    s.continuous = false;
    Record(HapticRecord::Kind::CONTINUOUS_STOP, s.fallback, 0.0f, 0.0f);
    if (SDL_Haptic* h = Device()) SDL_HapticRumbleStop(h);
}

bool Haptics::IsContinuousPlaying() {
    Expire();
    return State().continuous;
}

const std::vector<HapticRecord>& Haptics::Records() {
    // This is the live log, not a snapshot: the next request may reallocate or trim it, so copy
    // what must be kept.
    return State().records;
}

void Haptics::ClearRecords() {
    State().records.clear();
}

void Haptics::SetDeviceEnabled(bool enabled) {
    auto& s = State();
    s.deviceEnabled = enabled;
    if (!enabled && s.device) {
        SDL_HapticClose(s.device);
        s.device = nullptr;
        // Cleared along with the device, so enabling again later searches for one and opens it.
        s.deviceProbed = false;
    }
}

bool Haptics::HasDevice() {
    return Device() != nullptr;
}

void Haptics::Reset() {
    auto& s = State();
    if (s.device) {
        SDL_HapticRumbleStop(s.device);
        SDL_HapticClose(s.device);
    }
    // Saved across the wipe, so a test that turned the device off stays record-only after a reset.
    bool enabled = s.deviceEnabled;
    s = HapticState{};
    s.deviceEnabled = enabled;
}
