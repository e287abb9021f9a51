// The knife's step after the finger, on a drive of its own (no scene, no level): held to the
// knife's speed inside a cut, to a fling's speed outside it, kept on its x and inside its box.
#include "gameplay/Game.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using Limits = GameDrive::KnifeLimits;

// One step of 0.1 s: where the knife stands, the finger's height, the bounds and where the knife
// must end up.
struct KnifeCase {
    std::string name;
    glm::vec2 knife;
    float fingerY;
    Limits limits;
    glm::vec2 expected;
};

// Found by GoogleTest by its name and signature; failures then show the case's name instead of raw
// bytes.
void PrintTo(const KnifeCase& c, std::ostream* os) {
    *os << c.name;
}

// In range, x and y bound the knife along x, and z is the head room above the object.
Limits Cutting(float cutPosition, float speedMax) {
    Limits l;
    l.cutting = true;
    l.cutPosition = cutPosition;
    l.speedMax = speedMax;
    l.range = {-1.0f, 1.0f, 0.1f};
    l.objectTop = 1.5f;
    return l;
}

Limits Free(float objectTop = 1.5f, float rangeZ = 0.1f) {
    Limits l;
    l.range = {-1.0f, 1.0f, rangeZ};
    l.objectTop = objectTop;
    return l;
}

class KnifeStep : public testing::TestWithParam<KnifeCase> {};

TEST_P(KnifeStep, FollowsTheFingerWithinItsBounds) {
    const KnifeCase& c = GetParam();
    Game game;
    GameDrive& drive = game.Drive();
    // The x is set before the knife is rested at its height, and the step only clamps it: 1.5
    // becomes 1.0.
    drive.SetKnifeX(c.knife.x);
    drive.RestKnifeAt(c.knife.y);
    // The finger stands far to the side: only its height ever moves the knife.
    drive.MoveKnife(0.1f, glm::vec2(3.0f, c.fingerY), c.limits);
    EXPECT_NEAR(drive.BladePosition().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(drive.BladePosition().y, c.expected.y, 1e-5f);
}

// In a cut 0.5 * 0.1 allows 0.05, so 1.0 goes to 0.95; outside it 8 * 0.1 allows 0.8, so 1.0 goes
// to 0.2. The speed limit holds downwards only: upwards the knife covers 2.5 in one step and stops
// at 3.0 + 0.5. A top of 0.5 + 0.1 is raised to 2.
INSTANTIATE_TEST_SUITE_P(
    Drive, KnifeStep,
    testing::Values(
        KnifeCase{"InACutNoFasterThanTheKnifesSpeed", {0.5f, 1.0f}, 0.0f, Cutting(1.0f, 0.5f), {0.5f, 0.95f}},
        KnifeCase{"AboveTheTornCutFreeToFollow", {0.5f, 1.0f}, 0.9f, Cutting(0.5f, 0.5f), {0.5f, 0.9f}},
        KnifeCase{"OffTheCutAFlingIsHeldToEightPerSecond", {0.0f, 1.0f}, -5.0f, Free(), {0.0f, 0.2f}},
        KnifeCase{"NeverBelowTheTray", {0.0f, 0.3f}, -5.0f, Free(), {0.0f, 0.0f}},
        KnifeCase{"NeverAboveItsRestOverTheObject", {0.0f, 1.0f}, 10.0f, Free(3.0f, 0.5f), {0.0f, 3.5f}},
        KnifeCase{"ALowObjectStillLeavesTwoOfHeadRoom", {0.0f, 1.0f}, 10.0f, Free(0.5f, 0.1f), {0.0f, 2.0f}},
        KnifeCase{"KeptInsideItsRangeAlongX", {1.5f, 1.0f}, 1.0f, Free(), {1.0f, 1.0f}}),
    [](const testing::TestParamInfo<KnifeCase>& tested) { return tested.param.name; });

TEST(KnifeStep, ReleasedItStandsAndItsSpeedDiesAway) {
    Game game;
    GameDrive& drive = game.Drive();
    drive.RestKnifeAt(1.0f);
    drive.MoveKnife(0.1f, glm::vec2(0.0f, 0.0f), Cutting(1.0f, 0.5f));
    const glm::vec2 knife = drive.BladePosition();
    const float pushed = drive.BladeSpeedPercent();
    ASSERT_NEAR(pushed, 0.5f, 1e-5f) << "half the knife's speed, downwards";

    int steps = 0;
    // The count ends the loop if the speed never reaches 0.
    while (drive.BladeSpeedPercent() > 0.0f && steps < 100) {
        // No finger: the position must stay exactly the same while the speed fades.
        drive.MoveKnife(0.1f, std::nullopt, Cutting(1.0f, 0.5f));
        ++steps;
        EXPECT_EQ(drive.BladePosition(), knife);
    }
    EXPECT_EQ(drive.BladeSpeedPercent(), 0.0f) << "snaps to rest instead of halving for ever";
    // Halving from 0.5 leaves about 0.008 after 6 steps and 0.0002 after 11, so the snap has to
    // happen between these.
    EXPECT_GT(steps, 5);
    EXPECT_LT(steps, 12);
}

}  // namespace
