/*
 * Spins a wheel of eight 45-degree slots frame by frame and checks where the disc stops, when it
 * rolls back and how many ticks it counts. A slot has to be chosen with Init before Spin, whose
 * argument says how many degrees past the slot the disc first runs. The frames then advance the
 * motion until Spinning turns false. A small table of percentages by level is checked at the end.
 */
#include "ui/Wheel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"
#include "ui/DialogBeat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class WheelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SceneObject* root = SceneObject::Create("Wheel");
        wheel = root->AddComponent<Wheel>();
        wheel->wheel = &SceneObject::Create("disc", root)->GetTransform();
        wheel->wedge = &SceneObject::Create("pointer", root)->GetTransform();
        // The curve's keys cover both spin values used below: 0 at 30 and -32 at 45.
        wheel->dialCurve = AnimationCurve::Linear(0.0f, 0.0f, 30.0f, 0.0f);
        wheel->dialCurve.AddKey(45.0f, -32.0f);
    }
    // The disc's angle in [0, 360).
    float Angle() const {
        // fmod keeps the sign of its input, so -10 stays -10 and has to be shifted to 350.
        float z = std::fmod(wheel->wheel->LocalEulerAngles().z, 360.0f);
        return z < 0.0f ? z + 360.0f : z;
    }
    Wheel* wheel = nullptr;
};

TEST_F(WheelTest, SlotIsClampedAndStoredFromOne) {
    // The stored slot is the given one plus 1, held within 1 to 8: 7 gives 8, 12 gives 13 and is
    // cut to 8, -3 gives -2 and is raised to 1.
    const std::pair<int, int> cases[] = {{12, 8}, {-3, 1}, {0, 1}, {7, 8}, {3, 4}};
    for (auto [given, stored] : cases) EXPECT_EQ(wheel->Init(given)->SlotToWin(), stored) << given;
}

TEST_F(WheelTest, SpinLandsOnTheSlotAndRollsBackOnlyAfterAnOvershoot) {
    // r = 30: straight to 1440 + 45 * slot + 30.
    wheel->Init(2);
    wheel->Spin(30.0f);
    EXPECT_TRUE(wheel->Spinning());
    Frames(60 * 6 + 10);
    EXPECT_FALSE(wheel->Spinning());
    // Init(2) stores slot 3, so the disc stops at 1440 + 135 + 30 = 1605, which is 165 after whole
    // turns.
    EXPECT_NEAR(Angle(), std::fmod(1440.0f + 45.0f * 3 + 30.0f, 360.0f), 0.1f);

    // r = 45: first to 45 past the slot, then back to 37 past it over 2.5 s.
    wheel->Init(4);
    // The disc starts from where the first spin left it, yet the expected angles are absolute: 270
    // at the overshoot, 262 after the roll-back.
    wheel->Spin(45.0f);
    Frames(60 * 6 + 2);
    EXPECT_TRUE(wheel->Spinning());
    EXPECT_NEAR(Angle(), std::fmod(1440.0f + 45.0f * 5 + 45.0f, 360.0f), 1.0f);
    Frames(60 * 3);
    EXPECT_FALSE(wheel->Spinning());
    EXPECT_NEAR(Angle(), std::fmod(37.0f + 45.0f * 5, 360.0f), 0.1f);
}

TEST_F(WheelTest, OneTickPerSegmentPassedAndNoRestartWhileSpinning) {
    wheel->Init(0);
    wheel->Spin(30.0f);
    Frames(10);
    wheel->Spin(45.0f);  // ignored: the first spin goes on
    Frames(60 * 6);
    EXPECT_FALSE(wheel->Spinning());
    // 1440 + 45 + 30 degrees from 0: the disc enters 33 new segments; the first one it starts in
    // gives no tick.
    EXPECT_EQ(wheel->Ticks(), static_cast<int>((1440.0f + 45.0f + 30.0f) / 45.0f));
    // 1515 degrees leave 75. Had the second call taken over, the disc would have rolled back to 45
    // + 37 = 82.
    EXPECT_NEAR(Angle(), std::fmod(1440.0f + 45.0f + 30.0f, 360.0f), 0.1f);
}

TEST(DialogBeatTable, KnownLevelsOnly) {
    // Level 10 has no entry although 9 does: an unknown level gives -1, not a neighbour's value.
    EXPECT_EQ(DialogBeat::GetPercentBeat(10), -1);
    EXPECT_EQ(DialogBeat::GetPercentBeat(299), 98);
    EXPECT_EQ(DialogBeat::GetPercentBeat(9), 15);
    EXPECT_EQ(DialogBeat::GetPercentBeat(0), -1);
}

}  // namespace
