/*
 * Spins an object with Rotator for a known number of frames and measures the angle reached. The
 * expected angles rest on sixty frames making one second of game time.
 */
#include "ui/Rotator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using RotatorTest = EngineFixture;

// The signed turn about local z.
float TurnDegrees(const Transform& t) {
    // For a turn about z alone, z and w are the sine and cosine of half the angle, so atan2 gives
    // the signed half.
    glm::quat q = t.LocalRotation();
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

TEST_F(RotatorTest, SpinsAboutItsViewAxisAtItsSpeedOfGameTime) {
    SceneObject* o = SceneObject::Create("Spinner");
    o->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1)));
    auto* rotator = o->AddComponent<Rotator>();
    rotator->angularSpeed = 90.0f;
    Frames(30);
    // 10 degrees at the start plus 90 * 0.5 seconds.
    EXPECT_NEAR(TurnDegrees(o->GetTransform()), 55.0f, 1e-2f);
    // The axis stays the view axis.
    glm::quat q = o->GetTransform().LocalRotation();
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);

    // Frames still run at scale 0, but no game time passes.
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_NEAR(TurnDegrees(o->GetTransform()), 55.0f, 1e-2f);
    Time::SetTimeScale(1.0f);
    rotator->angularSpeed = -60.0f;
    Frames(60);
    // 55 - 60 * 1 second.
    EXPECT_NEAR(TurnDegrees(o->GetTransform()), -5.0f, 1e-2f);
}

}  // namespace
