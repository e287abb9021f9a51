/*
 * Maps tween progress to eased progress through a table of small functions indexed by Ease.
 * Evaluate pins both ends and then calls the table entry, so the functions see just values
 * strictly between 0 and 1 and need not be exact at the ends. They share one signature, and most
 * ignore the overshoot `s`.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

using EaseFunction = float (*)(float t, float s);
constexpr float PI = std::numbers::pi_v<float>;
// The elastic eases ring with this period (a fraction of the tween).
constexpr float ELASTIC_PERIOD = 0.3f;

float Linear(float t, float) {
    return t;
}
float InSine(float t, float) {
    return 1.0f - std::cos(t * PI * 0.5f);
}
float OutSine(float t, float) {
    return std::sin(t * PI * 0.5f);
}
float InOutSine(float t, float) {
    return 0.5f * (1.0f - std::cos(PI * t));
}
float InQuad(float t, float) {
    return t * t;
}
float OutQuad(float t, float) {
    return t * (2.0f - t);
}
// Two half parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
float InOutQuad(float t, float) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}
float InCubic(float t, float) {
    return t * t * t;
}
float OutCubic(float t, float) {
    float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float InOutCubic(float t, float) {
    if (t < 0.5f) return 4.0f * t * t * t;
    float u = 1.0f - t;
    return 1.0f - 4.0f * u * u * u;
}
// At 0 this would give 2^-10, about 0.001, which is why Evaluate pins the start.
float InExpo(float t, float) {
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}
float OutExpo(float t, float) {
    return 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t, float) {
    return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
}
// Negative while t is below s / (s + 1), which makes the pull back: with s = 1, t = 0.25 gives
// 0.0625 * -0.5 = -0.03125.
float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}
float OutBack(float t, float s) {
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float InOutBack(float t, float s) {
    // The halves are back eases scaled into each half, with the overshoot widened so the swing
    // past each end keeps the size it has in the single-sided eases.
    float k = s * 1.525f;
    if (t < 0.5f) {
        float u = 2.0f * t;
        return 0.5f * u * u * ((k + 1.0f) * u - k);
    }
    // Here `u` runs from -1 to 0, the mirror of the first half.
    float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
}
// The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0, then swings
// around 1 with shrinking size.
float OutElastic(float t, float) {
    return std::pow(2.0f, -10.0f * t) * std::sin((t - ELASTIC_PERIOD / 4.0f) * (2.0f * PI) / ELASTIC_PERIOD) + 1.0f;
}
float InElastic(float t, float s) {
    return 1.0f - OutElastic(1.0f - t, s);
}
struct Entry {
    EaseFunction function;
    const char* name;
};

// Indexed by Ease.
constexpr std::array<Entry, Easing::COUNT> TABLE{{
    {Linear, "Linear"},
    {InSine, "InSine"},
    {OutSine, "OutSine"},
    {InOutSine, "InOutSine"},
    {InQuad, "InQuad"},
    {OutQuad, "OutQuad"},
    {InOutQuad, "InOutQuad"},
    {InCubic, "InCubic"},
    {OutCubic, "OutCubic"},
    {InOutCubic, "InOutCubic"},
    {InExpo, "InExpo"},
    {OutExpo, "OutExpo"},
    {InOutExpo, "InOutExpo"},
    {InBack, "InBack"},
    {OutBack, "OutBack"},
    {InOutBack, "InOutBack"},
    {InElastic, "InElastic"},
    {OutElastic, "OutElastic"},
}};
// Missing table entries would be filled with null functions, so this catches an Ease added at the
// end without its row, at compile time. It does not check the order of the rows.
constexpr bool EveryEaseHasAFunction() {
    for (const Entry& e : TABLE) {
        if (!e.function) return false;
    }
    return true;
}
static_assert(EveryEaseHasAFunction(), "an Ease was added without its function");

}  // namespace

// The test for the lower end is written so that NaN also gives 0. A value outside the table falls
// back to linear progress.
float Easing::Evaluate(Ease ease, float t, float overshoot) {
    // The formulas only approach their ends (expo, elastic); pin them so endpoints are exact.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    auto index = static_cast<size_t>(ease);
    if (index >= TABLE.size()) return t;
    return TABLE[index].function(t, overshoot);
}

const char* Easing::Name(Ease ease) {
    auto index = static_cast<size_t>(ease);
    return index < TABLE.size() ? TABLE[index].name : "Unknown";
}
