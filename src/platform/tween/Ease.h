#pragma once

// Easing functions: map a tween's progress t in [0, 1] to the fraction of the way between its
// start and end value. Every function returns exactly 0 at t = 0 and exactly 1 at t = 1; the back
// and elastic families leave [0, 1] in between.
enum class Ease {
    LINEAR,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_EXPO,
    OUT_EXPO,
    IN_OUT_EXPO,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    IN_ELASTIC,
    OUT_ELASTIC,
};

class Easing {
public:
    static constexpr Ease DEFAULT = Ease::OUT_QUAD;
    // How far the back eases swing past their ends: about 10 % of the distance.
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;

    // `overshoot` is read by the back eases only; others ignore it. t is clamped to [0, 1].
    static float Evaluate(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);
    static const char* Name(Ease ease);
    static constexpr int COUNT = static_cast<int>(Ease::OUT_ELASTIC) + 1;
};
