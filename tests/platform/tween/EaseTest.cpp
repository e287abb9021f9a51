/*
 * Checks the easing functions by sampling them, first directly through `Easing::Evaluate` and then
 * through running tweens. The direct tests pin the end values, a few hand-computed points, and how
 * far the back and elastic eases stray outside [0, 1], for which `Extreme` scans the curve. The
 * last test steps the engine and reads the eased values that the tweens write into local
 * variables.
 */
#include "platform/tween/Ease.h"
#include "platform/core/AnimationCurve.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < Easing::COUNT; ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(ease));
        // Compared exactly, not within a tolerance: a rounding error at either end fails the test.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        // Outside the tween's span the ends hold.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
        // No jump at the ends: a step inside stays close to them.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-4f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand: IN_OUT_QUAD at 0.25 is 2 * 0.25^2 = 0.125 and at 0.75 it is 1 - 2 * 0.25^2 =
    // 0.875; IN_EXPO at 0.5 is 2^-5 = 0.03125; OUT_CUBIC at 0.5 is 1 - 0.5^3 = 0.875.
    const Case cases[] = {
        {Ease::LINEAR, 0.3f, 0.3f},
        {Ease::IN_QUAD, 0.5f, 0.25f},
        {Ease::OUT_QUAD, 0.5f, 0.75f},
        {Ease::IN_OUT_QUAD, 0.25f, 0.125f},
        {Ease::IN_OUT_QUAD, 0.75f, 0.875f},
        {Ease::IN_OUT_SINE, 0.5f, 0.5f},
        {Ease::IN_OUT_SINE, 0.25f, 0.5f * (1.0f - std::cos(3.14159265f / 4.0f))},
        {Ease::IN_EXPO, 0.5f, 0.03125f},
        {Ease::OUT_CUBIC, 0.5f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Scans 999 inner points, 0.001 to 0.999, and returns the largest or smallest value found. The
// ends are left out, so a result of 1 or 0 can't come merely from sampling them.
float Extreme(Ease ease, float overshoot, bool max) {
    float best = max ? -1e9f : 1e9f;
    for (int i = 1; i < 1000; ++i) {
        float v = Easing::Evaluate(ease, i / 1000.0f, overshoot);
        best = max ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

TEST(EaseTest, BackEasesSwingPastTheEndsByTheirOvershoot) {
    float s = Easing::DEFAULT_OVERSHOOT;
    // The default swings about 10 % past the end.
    EXPECT_NEAR(Extreme(Ease::OUT_BACK, s, true), 1.1f, 0.01f);
    EXPECT_NEAR(Extreme(Ease::IN_BACK, s, false), -0.1f, 0.01f);
    EXPECT_GT(Extreme(Ease::IN_OUT_BACK, s, true), 1.05f);
    EXPECT_LT(Extreme(Ease::IN_OUT_BACK, s, false), -0.05f);
    EXPECT_GT(Extreme(Ease::OUT_BACK, 10.0f, true), Extreme(Ease::OUT_BACK, s, true) + 0.3f);
    // Without overshoot there is no swing at all.
    EXPECT_LE(Extreme(Ease::OUT_BACK, 0.0f, true), 1.0f);
}

TEST(EaseTest, OutElasticRingsAroundTheEnd) {
    int crossings = 0;
    float previous = 0.0f;
    // An odd step count, so no sample lands exactly on a crossing.
    for (int i = 1; i < 997; ++i) {
        float v = Easing::Evaluate(Ease::OUT_ELASTIC, i / 997.0f);
        // The product is negative only when the two samples lie on opposite sides of 1. `previous`
        // starts at 0, so the first rise through 1 counts too.
        if ((previous - 1.0f) * (v - 1.0f) < 0.0f) ++crossings;
        previous = v;
    }
    EXPECT_GE(crossings, 4);
    EXPECT_GT(Extreme(Ease::OUT_ELASTIC, 0.0f, true), 1.2f);
}

class EasedTweenTest : public EngineFixture {};

TEST_F(EasedTweenTest, TweensUseOutQuadUnlessToldOtherwiseAndCanFollowACurve) {
    float plain = 0.0f, linear = 0.0f, curved = 0.0f;
    Tweens::To<float>([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1.0f);
    Tweens::To<float>([&] { return linear; }, [&](float v) { linear = v; }, 1.0f, 1.0f).SetEase(Ease::LINEAR);
    // A curve may leave [0, 1]; the value follows it.
    Tweens::To<float>([&] { return curved; }, [&](float v) { curved = v; }, 1.0f, 1.0f)
        .SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    // Half of the one-second tweens: OUT_QUAD gives 1 - 0.5^2 = 0.75, LINEAR 0.5, and the curve
    // from 0 to 2 gives 1.
    Frames(30);
    EXPECT_NEAR(plain, 0.75f, 1e-4f);
    EXPECT_NEAR(linear, 0.5f, 1e-4f);
    EXPECT_NEAR(curved, 1.0f, 1e-4f);
    Frames(30);
    EXPECT_FLOAT_EQ(curved, 2.0f);
}

}  // namespace
