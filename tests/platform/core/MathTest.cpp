/*
 * Checks transforms through a parent and child, conversion between Euler angles and quaternions,
 * and curve evaluation, against values that can be worked out by hand. Floating-point results are
 * compared with a small tolerance.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"

#include <glm/gtc/constants.hpp>

namespace {

using MathTest = EngineFixture;

TEST_F(MathTest, TransformPointRoundTripsThroughAHierarchy) {
    auto* a = SceneObject::Create("a");
    a->GetTransform().SetLocalPosition({1, 0, 0});
    a->GetTransform().SetLocalEulerAngles({0, 90, 0});
    a->GetTransform().SetLocalScale({2, 2, 2});
    auto* b = SceneObject::Create("b", a);
    b->GetTransform().SetLocalPosition({0, 1, 1});
    // The origin of b is (0, 1, 1) in a; scaled it is (0, 2, 2), turned (2, 2, 0), and moved by
    // a's position (3, 2, 0).
    glm::vec3 p = b->GetTransform().TransformPoint({0, 0, 0});
    // Scale 2, then a quarter turn about Y sends +Z to +X.
    EXPECT_NEAR(p.x, 1 + 2, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
    glm::vec3 back = b->GetTransform().InverseTransformPoint(p);
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-5f);
    glm::vec3 dir = a->GetTransform().TransformDirection({0, 0, 1});
    EXPECT_NEAR(dir.x, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-5f) << "directions ignore scale";
}

TEST_F(MathTest, EulerAnglesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 350), glm::vec3(300, 100, 5)}) {
        glm::vec3 back = Euler::FromQuat(Euler::ToQuat(e));
        glm::quat a = Euler::ToQuat(e), b = Euler::ToQuat(back);
        // Different angles can describe one rotation, so rotations are compared instead. The
        // absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(AnimationCurveTest, HermiteSegmentsAndClamping) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 2.0f);
    // Outside its keys a curve holds the nearest end value.
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 4.0f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With flat ends the curve is 3t^2 - 2t^3, which is 0.028 at 0.1.
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "flat tangents start slowly";
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
    // Halfway between keys of value 0 and 1 with flat tangents.
    EXPECT_FLOAT_EQ(bump.Evaluate(0.25f), 0.5f);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

}  // namespace
