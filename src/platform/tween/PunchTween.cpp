#include "platform/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PunchTween::PunchTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       const glm::vec3& punch, float duration, int vibrato, float elasticity)
    : Tween(duration),
      getter(std::move(getter)),
      setter(std::move(setter)),
      punch(punch),
      vibrato(std::max(1, vibrato)),
      elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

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

void PunchTween::Begin() { start = getter(); }

void PunchTween::Apply(float t) { setter(t >= 1.0f ? start : start + punch * Wave(t, vibrato, elasticity)); }
