#include "platform/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PunchTween::PunchTween(std::function<glm::vec3()> read, std::function<void(glm::vec3)> write, const glm::vec3& amount,
                       float seconds, int swings, float bounce)
    : Tween(seconds), getter(std::move(read)), setter(std::move(write)), punch(amount), vibrato(std::max(1, swings)),
      elasticity(std::clamp(bounce, 0.0f, 1.0f)) {}

float PunchTween::Wave(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    int swings = std::max(1, vibrato);
    // `swings` half waves fit the duration exactly, so the wave is 0 at both ends.
    float s = std::sin(std::numbers::pi_v<float> * static_cast<float>(swings) * t);
    if (s < 0.0f) s *= elasticity;
    // Full strength up to the first peak, then a linear fade to nothing at the end.
    float peak = 0.5f / static_cast<float>(swings);
    float envelope = t <= peak ? 1.0f : (1.0f - t) / (1.0f - peak);
    return s * envelope;
}

void PunchTween::Begin() {
    start = getter();
}

void PunchTween::Apply(float t) {
    setter(t >= 1.0f ? start : start + punch * Wave(t, vibrato, elasticity));
}
