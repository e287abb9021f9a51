#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/haptics/Haptics.h"

class Game;

// One-shot haptic events and the continuous haptic that runs while the knife cuts, scaled by the
// current knife's strength. Follows the player's haptics option.
class GameHapticManager : public Component {
public:
    void Init(::Game* game);
    void Destroy();

    // Nothing while haptics are off in the settings.
    void PlayEvent(HapticType type, bool defauiltToRegularVibrate);
    // Called every cutting frame with the cutting intensity (0 while the knife is lifted).
    void SetIntensity(float intensity, bool instant);
    void Stop();
    void OnSettingsChanged();

    bool IsPlaying() const { return hapticPlaying; }
    float Intensity() const { return hapticIntensity; }

private:
    bool hapticPlaying = false;
    float hapticIntensity = 0.0f;
    Ref<::Game> game;
};
