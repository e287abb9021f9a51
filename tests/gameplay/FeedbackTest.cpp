// Knife-independent feedback pieces: the tray's bucket jolt, the continuous haptic and the app-wide
// sound player.
#include "GameplayTestSupport.h"
#include "content/BoardDef.h"
#include "gameplay/Audio.h"
#include "gameplay/Board.h"
#include "gameplay/GameHapticManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/haptics/Haptics.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using gameplay_test::AppModel;
using gameplay_test::LevelTable;

// The haptics state is static, so it is reset on both sides of a test. With the device switched
// off the calls are still recorded, and the tests read those records.
class Feedback : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Haptics::Reset();
        Haptics::SetDeviceEnabled(false);
    }
    void TearDown() override {
        Haptics::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(Feedback, BoardPlacesItselfAndJoltsItsBucketFromRest) {
    SceneObject* tray = SceneObject::Create("tray");
    SceneObject* bucketObject = SceneObject::Create("bucket", tray);
    // A rest position that is not zero, so a jolt that returned to the origin would be noticed.
    bucketObject->GetTransform().SetLocalPosition({1.0f, 0.2f, 0.0f});
    auto* board = tray->AddComponent<Board>();
    board->bucket = &bucketObject->GetTransform();
    BoardDef def;
    def.Offset = {0.0f, -0.1f, 0.0f};
    board->Init(def);
    EXPECT_EQ(tray->GetTransform().LocalPosition(), def.Offset);

    board->DropObject();
    // The two frame counts lie on either side of the delay: after 30 the bucket still rests, after
    // 50 it is already below 0.2.
    Frames(30);  // the jolt waits 0.7 s
    EXPECT_EQ(bucketObject->GetTransform().LocalPosition(), glm::vec3(1.0f, 0.2f, 0.0f));
    Frames(20);
    float low = bucketObject->GetTransform().LocalPosition().y;
    EXPECT_LT(low, 0.2f);
    // A second drop during the jolt starts again from the rest position.
    board->DropObject();
    // Checked without running a frame: DropObject itself puts the bucket back. Starting from the
    // lowered height would let the rest position sink with repeated drops.
    EXPECT_EQ(bucketObject->GetTransform().LocalPosition(), glm::vec3(1.0f, 0.2f, 0.0f));
    Frames(120);
    EXPECT_NEAR(bucketObject->GetTransform().LocalPosition().y, 0.2f, 1e-5f);

    // A tray without a bucket simply has no jolt.
    auto* plain = SceneObject::Create("plain")->AddComponent<Board>();
    plain->Init(def);
    plain->DropObject();
    Frames(60);
}

TEST_F(Feedback, ContinuousHapticSmoothsStopsAndFollowsTheSetting) {
    // Lives on the stack and is gone before the fixture's TearDown, so the manager that follows
    // its settings is destroyed by hand at the end of the test.
    AppModel app(LevelTable({{1}}));
    auto* haptics = SceneObject::Create("h")->AddComponent<GameHapticManager>();
    haptics->Init(nullptr);

    haptics->SetIntensity(1.0f, false);  // 0.3 * 0 + 0.7 * 1
    EXPECT_TRUE(haptics->IsPlaying());
    EXPECT_FLOAT_EQ(haptics->Intensity(), 0.7f);
    // 0.3 * 0.7 + 0.7 * 1 = 0.91: the value creeps up to the target over several calls.
    haptics->SetIntensity(1.0f, false);
    EXPECT_FLOAT_EQ(haptics->Intensity(), 0.91f);
    // With true the smoothing is skipped and the value is taken as it is.
    haptics->SetIntensity(0.2f, true);
    EXPECT_FLOAT_EQ(haptics->Intensity(), 0.2f);
    ASSERT_FALSE(Haptics::Records().empty());
    EXPECT_EQ(Haptics::Records().front().kind, HapticRecord::Kind::CONTINUOUS_START);
    EXPECT_EQ(Haptics::Records().front().type, HapticType::SOFT_IMPACT);
    EXPECT_FLOAT_EQ(Haptics::Records().back().intensity, 0.2f);

    // Small values stop it and keep it stopped.
    haptics->SetIntensity(0.005f, true);
    EXPECT_FALSE(haptics->IsPlaying());
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    // Counted after the stop, so further small values must add no record at all, not even another
    // stop.
    size_t records = Haptics::Records().size();
    haptics->SetIntensity(0.002f, false);
    haptics->SetIntensity(0.0f, false);
    EXPECT_EQ(Haptics::Records().size(), records);

    // Haptics switched off: a running haptic stops, and nothing new starts.
    haptics->SetIntensity(1.0f, true);
    ASSERT_TRUE(Haptics::IsContinuousPlaying());
    app.Model().Settings().SetHasHaptic(false);
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    // Counted anew because the stop itself may have added a record. Both the continuous haptic and
    // single events have to stay silent from here.
    records = Haptics::Records().size();
    haptics->SetIntensity(1.0f, true);
    haptics->PlayEvent(HapticType::SUCCESS, false);
    EXPECT_EQ(Haptics::Records().size(), records);

    app.Model().Settings().SetHasHaptic(true);
    // The second argument arrives in the record as vibrateFallback.
    haptics->PlayEvent(HapticType::FAILURE, true);
    EXPECT_EQ(Haptics::Records().back().type, HapticType::FAILURE);
    EXPECT_TRUE(Haptics::Records().back().vibrateFallback);
    haptics->Destroy();
}

TEST_F(Feedback, AudioFollowsTheSoundSetting) {
    AppModel app(LevelTable({{1}}));
    SceneObject* o = SceneObject::Create("audio");
    auto* audio = o->AddComponent<Audio>();
    audio->source = o->AddComponent<AudioSource>();
    audio->tap = AudioClip::FromSamples("tap", std::vector<std::int16_t>(441, 1000), 44100);
    audio->Init();
    EXPECT_EQ(audio->source->Volume(), 1.0f);
    AudioSource::ClearPlayHistory();
    audio->Tap();
    // A null clip is ignored and leaves no entry, so only the tap is counted.
    audio->PlayOneShot(nullptr);
    EXPECT_EQ(AudioSource::PlayHistory().size(), 1u);

    app.Model().Settings().SetHasSound(false);
    EXPECT_EQ(audio->source->Volume(), 0.0f);
    audio->Tap();
    audio->PlayOneShot(audio->tap);
    // Still the one play from before: with the sound off, neither way of playing reaches the
    // source, although its volume is 0 anyway.
    EXPECT_EQ(AudioSource::PlayHistory().size(), 1u);
    // The player follows the settings of the local app model, so it goes before that does.
    audio->Destroy();
}

}  // namespace
