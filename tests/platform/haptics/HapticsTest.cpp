/*
 * Checks the haptics through the records they leave, with the device switched off. Tests start,
 * update or play haptics, step frames of 1/60 second and then compare the kind, strength, frame
 * and time of each record. A continuous haptic is followed through its whole life, including the
 * end that comes by itself when its duration has passed.
 */
#include "platform/haptics/Haptics.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Kind = HapticRecord::Kind;

class HapticsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Haptics::SetDeviceEnabled(false);  // a pad on the desk must not rumble during tests
    }
};

TEST_F(HapticsTest, EventsAreRecordedWithTheirTimeAndStrength) {
    Frames(3);
    Haptics::Play(HapticType::SUCCESS);
    Frames(2);
    Haptics::Play(HapticType::HEAVY_IMPACT, true);
    const auto& r = Haptics::Records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, Kind::EVENT);
    EXPECT_EQ(r[0].type, HapticType::SUCCESS);
    EXPECT_EQ(r[0].frame, 3);
    // Time follows the stepped frames and not the wall clock: three frames make 3/60 = 0.05
    // seconds.
    EXPECT_NEAR(r[0].time, 3.0 / 60, 1e-6);
    EXPECT_FALSE(r[0].vibrateFallback);
    EXPECT_EQ(r[1].type, HapticType::HEAVY_IMPACT);
    EXPECT_NEAR(r[1].time, 5.0 / 60, 1e-6);
    EXPECT_TRUE(r[1].vibrateFallback);
    // A heavy impact is stronger than a success.
    EXPECT_GT(r[1].intensity, r[0].intensity);
    EXPECT_EQ(HapticTypeName(HapticType::HEAVY_IMPACT), "HeavyImpact");
}

TEST_F(HapticsTest, ContinuousHapticStartsUpdatesAndStops) {
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    Haptics::UpdateContinuous(0.5f, 0.5f);  // nothing runs: nothing to update
    Haptics::StopContinuous();
    EXPECT_TRUE(Haptics::Records().empty());

    Haptics::StartContinuous(0.4f, 0.7f, 30.0f, HapticType::SOFT_IMPACT);
    EXPECT_TRUE(Haptics::IsContinuousPlaying());
    Frames(1);
    // The intensity of 2 is recorded as 1, and the sharpness, which is not a number, as 0.
    Haptics::UpdateContinuous(2.0f, std::nanf(""));  // out of range: clamped, not passed on
    Frames(1);
    Haptics::StopContinuous();
    // The second stop finds nothing running and leaves no record, so the total stays at three.
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::IsContinuousPlaying());

    const auto& r = Haptics::Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, Kind::CONTINUOUS_START);
    EXPECT_EQ(r[0].type, HapticType::SOFT_IMPACT);
    EXPECT_FLOAT_EQ(r[0].intensity, 0.4f);
    EXPECT_FLOAT_EQ(r[0].sharpness, 0.7f);
    EXPECT_EQ(r[1].kind, Kind::CONTINUOUS_UPDATE);
    EXPECT_FLOAT_EQ(r[1].intensity, 1.0f);
    EXPECT_FLOAT_EQ(r[1].sharpness, 0.0f);
    EXPECT_EQ(r[2].kind, Kind::CONTINUOUS_STOP);
    EXPECT_EQ(r[2].frame, 2);
}

TEST_F(HapticsTest, ContinuousHapticRunsOutUnlessUpdated) {
    // Half a second is 30 frames. The update at frame 20 moves the end to 20/60 + 0.5 = 0.833
    // seconds, or frame 50, so the haptic still plays at frame 40 and is over at frame 60.
    Haptics::StartContinuous(0.5f, 0.5f, 0.5f);
    Frames(20);
    Haptics::UpdateContinuous(0.6f, 0.5f);  // extends it by its duration from now
    Frames(20);
    EXPECT_TRUE(Haptics::IsContinuousPlaying());
    Frames(20);
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    const auto& r = Haptics::Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].kind, Kind::CONTINUOUS_STOP);
    EXPECT_NEAR(r[2].time, 20.0 / 60 + 0.5, 1e-4);  // when it ran out, not when someone looked
    // Running out is noticed by the frame, without anybody asking.
    Haptics::ClearRecords();
    Haptics::StartContinuous(0.5f, 0.5f, 0.1f);
    Frames(10);
    // Looks at the records without first calling IsContinuousPlaying, so the stop must have come
    // from stepping the frames. Ten frames are about 0.167 seconds, past the duration of 0.1.
    ASSERT_EQ(Haptics::Records().size(), 2u);
    EXPECT_EQ(Haptics::Records()[1].kind, Kind::CONTINUOUS_STOP);
}

TEST_F(HapticsTest, EngineResetClearsRecordsAndStopsTheHaptic) {
    // The long duration rules out that the haptic ended by itself, since no frame is stepped
    // before the check.
    Haptics::StartContinuous(0.5f, 0.5f, 30.0f);
    Haptics::Play(HapticType::FAILURE);
    Engine::Reset();
    EXPECT_TRUE(Haptics::Records().empty());
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
}

}  // namespace
