/*
 * Lays out a random path of offsets once, in Begin, and follows it in Apply with straight lines
 * between neighbouring points. The first direction is random and each later one is derived from
 * its predecessor. Every tween has its own generator seeded from a shared counter, so the path
 * depends on the order in which shakes are created.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

namespace {
// Tweens made one after the other shake differently, yet a run is repeatable.
unsigned nextSeed = 1;
}  // namespace

ShakeTween::ShakeTween(std::function<glm::vec3()> read, std::function<void(glm::vec3)> write, float seconds,
                       const glm::vec3& amount, int swings, float spreadDegrees, bool snapToWhole, bool fading)
    : Tween(seconds), getter(std::move(read)), setter(std::move(write)), strength(amount), vibrato(std::max(1, swings)),
      randomness(std::clamp(spreadDegrees, 0.0f, 180.0f)), snapping(snapToWhole), fadeOut(fading), random(nextSeed++) {}

// Clearing still axes before normalising keeps a direction's full length on the axes that move.
glm::vec3 ShakeTween::Mask(glm::vec3 v) const {
    for (int i = 0; i < 3; ++i) {
        if (strength[i] == 0.0f) v[i] = 0.0f;
    }
    return v;
}

glm::vec3 ShakeTween::RandomDirection() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Vectors too short to normalise are drawn again. If all strengths are 0, every draw fails and
    // the result is zero.
    for (int attempt = 0; attempt < 16; ++attempt) {
        glm::vec3 v = Mask({unit(random), unit(random), unit(random)});
        float length = glm::length(v);
        if (length > 1e-3f) return v / length;
    }
    return glm::vec3(0.0f);
}

glm::vec3 ShakeTween::Deviate(const glm::vec3& direction) {
    glm::vec3 back = -direction;
    // Turn the reversed direction about an axis across it, staying on the axes that shake.
    for (int attempt = 0; attempt < 16; ++attempt) {
        glm::vec3 r = RandomDirection();
        // Removing the part along `back` leaves a perpendicular vector, or nothing if only one
        // axis shakes.
        glm::vec3 across = r - back * glm::dot(r, back);
        float length = glm::length(across);
        if (length < 1e-3f) continue;
        across /= length;
        std::uniform_real_distribution<float> angle(-randomness, randomness);
        float a = glm::radians(angle(random));
        return glm::normalize(back * std::cos(a) + across * std::sin(a));
    }
    return back;  // a single shaking axis: plain back and forth
}

void ShakeTween::Begin() {
    start = getter();
    points.clear();
    points.push_back(glm::vec3(0.0f));
    glm::vec3 direction = RandomDirection();
    for (int i = 0; i < vibrato; ++i) {
        if (i > 0) direction = Deviate(direction);
        // With a vibrato of 4 the factors are 1, 0.75, 0.5 and 0.25.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(vibrato) : 1.0f;
        points.push_back(direction * strength * fade);
    }
    points.push_back(glm::vec3(0.0f));
}

void ShakeTween::Apply(float t) {
    if (t >= 1.0f || points.size() < 2) {
        setter(start);
        return;
    }
    // A vibrato of 4 gives 6 points and 5 segments, so t = 0.5 lands at 2.5, halfway between
    // points 2 and 3.
    float position = std::max(0.0f, t) * static_cast<float>(points.size() - 1);
    // The cap keeps i + 1 inside the list.
    size_t i = std::min(static_cast<size_t>(position), points.size() - 2);
    float f = position - static_cast<float>(i);
    glm::vec3 value = start + points[i] + (points[i + 1] - points[i]) * f;
    if (snapping) value = glm::round(value);
    setter(value);
}
