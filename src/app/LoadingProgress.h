#pragma once
#include "platform/core/Component.h"

class RectTransform;

// The loading screen's bar: it follows the start-up steps (the publisher SDK up, the service
// wrapper ready, each of the three tables answered, the content read, the game scene asked for,
// its first level ready)
// and glides towards the share done, never back.
class LoadingProgress : public Component {
public:
    struct Steps {
        bool sdkUp = false;
        bool wrapperReady = false;
        int tablesReceived = 0;  // 0 to 3
        bool dataLoaded = false;
        bool sceneRequested = false;
        bool levelReady = false;
    };
    static constexpr int STEP_COUNT = 8;
    // What the bar shows before any step is done, so it reads as a bar from the first frame.
    static constexpr float START = 0.04f;

    // Scene-set: the fill, whose right anchor is the share shown.
    RectTransform* fill = nullptr;

    // The share of the steps done, START to 1.
    static float Fraction(const Steps& steps);
    // The steps as start-up stands now.
    static Steps Current();

    float Shown() const { return shown; }
    // Moves the bar `dt` seconds towards `target` (also what Update does with the real steps).
    void Advance(float target, float dt);

    void Update() override;

private:
    void Apply();
    float shown = START;
};
