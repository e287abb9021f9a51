#pragma once
#include <string_view>
#include <vector>

// One-shot haptic patterns, named as phone haptics libraries name them.
enum class HapticType {
    SELECTION,
    SUCCESS,
    WARNING,
    FAILURE,
    LIGHT_IMPACT,
    MEDIUM_IMPACT,
    HEAVY_IMPACT,
    RIGID_IMPACT,
    SOFT_IMPACT,
    VIBRATE,  // a plain vibration, for devices without patterns
};

std::string_view HapticTypeName(HapticType type);

// What Haptics was asked to do, in order; tests read it.
struct HapticRecord {
    enum class Kind { EVENT, CONTINUOUS_START, CONTINUOUS_UPDATE, CONTINUOUS_STOP };
    double time = 0.0;  // real time of the engine's clock
    long frame = 0;
    Kind kind = Kind::EVENT;
    HapticType type = HapticType::VIBRATE;  // the event, or the continuous haptic's fallback
    float intensity = 0.0f;
    float sharpness = 0.0f;
    bool vibrateFallback = false;  // the event asked for a plain vibration where patterns are missing
};

// Haptic feedback: one-shot events and one continuous haptic at a time. Every request is
// recorded; when an SDL haptic device with rumble exists (a phone's vibrator, a game pad) it is
// played on it as well. Rumble has no sharpness: it is recorded, not played.
class Haptics {
public:
    // `defaultToRegularVibrate`: on a device without patterns, vibrate instead of doing nothing.
    // A rumble device plays every pattern as a rumble of the pattern's strength and length, so
    // here the flag is only recorded.
    static void Play(HapticType type, bool defaultToRegularVibrate = false);

    // Intensity and sharpness are clamped to 0..1. The haptic stops by itself after `duration`
    // seconds unless updated; `fallback` is what a device without continuous haptics plays.
    static void StartContinuous(float intensity, float sharpness, float duration,
                                HapticType fallback = HapticType::SOFT_IMPACT);
    // Updates a running continuous haptic and extends it by its duration; nothing when none runs.
    static void UpdateContinuous(float intensity, float sharpness);
    static void StopContinuous();
    static bool IsContinuousPlaying();

    static const std::vector<HapticRecord>& Records();
    static void ClearRecords();
    // Off: record only, never touch a device (tests that must not rumble a pad on the desk).
    static void SetDeviceEnabled(bool enabled);
    static bool HasDevice();

    // Stops everything, closes the device and clears the records (tests).
    static void Reset();
};
