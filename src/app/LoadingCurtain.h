#pragma once
#include "platform/core/Component.h"

class CanvasGroup;

// Keeps the loading screen over the game scene while that scene sets its first level up (behind
// it the scene is still an empty frame), then fades it out and removes it. It lives in the scene
// that survives loads, so the switch itself shows no empty frame either.
class LoadingCurtain : public Component {
public:
    static constexpr float FADE_SECONDS = 0.3f;
    // Gone after this long in the game scene even if the level never reports ready.
    static constexpr float MAX_HOLD_SECONDS = 10.0f;

    CanvasGroup* group = nullptr;

    // Whether the game scene is up and its level ready to play (what the curtain waits for).
    static bool GameReady();

    void Update() override;

private:
    float held = 0.0f;
    float faded = 0.0f;
    bool fading = false;
};
