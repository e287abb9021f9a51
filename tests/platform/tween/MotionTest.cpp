/*
 * Runs rotations, punches, shakes and sequences on real transforms and checks the path as well as
 * the end. Tests step the engine frame by frame; `TotalTurn` sums the signed turn between frames
 * and `Follow` records the furthest swing each way, since a final pose alone can't tell a full
 * spin from no turn. Table-driven tests that build a transform per case reset the engine first, so
 * that no tween of one case runs on into the next. Frame counts often go one past the nominal
 * length, which leaves room for rounding in the summed frame times.
 */
#include "platform/core/SceneObject.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class MotionTest : public EngineFixture {
protected:
    Transform& NewTransform() { return SceneObject::Create("o")->GetTransform(); }
};

// The signed turn about `axis` from one orientation to the next, in degrees (a frame turns less
// than half a turn).
float TurnAbout(const glm::quat& from, const glm::quat& to, const glm::vec3& axis) {
    // `d` is the rotation that takes `from` to `to`. A quaternion and its negative are the same
    // rotation, so the sign is flipped to make w non-negative, which keeps the angle below within
    // 0 to 180 degrees.
    glm::quat d = to * glm::inverse(from);
    if (d.w < 0) d = -d;
    float angle = glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), d.w));
    // The vector part points along the turn's own axis; if that opposes `axis`, the turn counts as
    // negative.
    return glm::dot(glm::vec3(d.x, d.y, d.z), axis) < 0 ? -angle : angle;
}

// Steps `frames` frames and adds up how far the transform turned about `axis`.
float TotalTurn(Transform& t, int frames, const glm::vec3& axis) {
    float total = 0.0f;
    // Each frame is measured against the one before, so turns beyond 180 degrees add up instead of
    // wrapping: 720 degrees over 60 frames is 12 a frame.
    glm::quat last = t.LocalRotation();
    for (int i = 0; i < frames; ++i) {
        Engine::Step(1.0f / 60.0f);
        total += TurnAbout(last, t.LocalRotation(), axis);
        last = t.LocalRotation();
    }
    return total;
}

TEST_F(MotionTest, RotationsBeyondAFullTurnSpinAndShortestOnesDoNot) {
    struct Case {
        glm::vec3 start, end;
        RotateMode mode;
        bool relative;
        glm::vec3 axis;
        float turned;
    };
    // `turned` is the path, not the final pose. A target of 720 is the same orientation as 0, so
    // FAST turns by nothing while FAST_BEYOND_360 makes two full turns. The relative case starts
    // at 30, turns back 720 and ends at 30 again. The last case sums to 1440 + 135 + 30 = 1605
    // degrees.
    const Case cases[] = {
        {{0, 0, 0}, {0, 720, 0}, RotateMode::FAST_BEYOND_360, false, {0, 1, 0}, 720.0f},
        {{0, 0, 0}, {0, 720, 0}, RotateMode::FAST, false, {0, 1, 0}, 0.0f},
        {{0, 0, 30}, {0, 0, -720}, RotateMode::FAST_BEYOND_360, true, {0, 0, 1}, -720.0f},
        // 350 to 10 the short way passes 0, twenty degrees forward.
        {{0, 0, 350}, {0, 0, 10}, RotateMode::FAST, false, {0, 0, 1}, 20.0f},
        {{0, 0, 0}, {0, 0, 1440 + 45 * 3 + 30}, RotateMode::FAST_BEYOND_360, false, {0, 0, 1}, 1440 + 45 * 3 + 30},
    };
    for (const Case& c : cases) {
        // Must come before `NewTransform`, so that the transform under test belongs to the fresh
        // engine state.
        Engine::Reset();
        Transform& t = NewTransform();
        t.SetLocalEulerAngles(c.start);
        glm::quat start = t.LocalRotation();
        Tweens::RotateLocal(t, c.end, 1.0f, c.mode).SetEase(Ease::LINEAR).SetRelative(c.relative);
        EXPECT_NEAR(TotalTurn(t, 61, c.axis), c.turned, 0.05f);
        glm::quat expected = c.relative ? start * Euler::ToQuat(c.end) : Euler::ToQuat(c.end);
        // The absolute value is needed because q and -q are the same orientation, with dot
        // products of 1 and -1 against the expected one.
        EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), expected)), 1.0f, 1e-5f);
    }
}

TEST_F(MotionTest, WorldRotationAndQuaternionTargets) {
    auto* parent = SceneObject::Create("p");
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    Transform& t = SceneObject::Create("c", parent)->GetTransform();
    // The target is in world space. Under a parent turned by 90 degrees, a world angle of 180
    // leaves a local angle of 90, and both are checked below.
    Tweens::Rotate(t, {0, 180, 0}, 0.5f);
    Transform& q = NewTransform();
    glm::quat end = glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0));
    Tweens::RotateLocal(q, end, 0.5f);
    Frames(31);
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), Euler::ToQuat({0, 180, 0}))), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(t.LocalRotation(), Euler::ToQuat({0, 90, 0}))), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(q.LocalRotation(), end)), 1.0f, 1e-6f);
}

struct Track {
    // Both start beyond any real value, on the wrong side, so the first sample replaces them.
    float maxAlong = -1e9f, minAlong = 1e9f;
    glm::vec3 last{0.0f};
};

// Steps `frames` short frames (fine enough to catch each swing's peak) and records how far
// `read()` strayed from `start` along `direction`, in fractions of `direction`.
template <typename Read>
Track Follow(int frames, const glm::vec3& start, const glm::vec3& direction, Read read) {
    Track track;
    for (int i = 0; i < frames; ++i) {
        Engine::Step(1.0f / 1200.0f);
        // Projects the offset on the direction and divides by its length, so 1 is the full punch
        // and -1 the same distance the other way. For a punch of (0, -0.03, 0), an offset of (0,
        // -0.015, 0) gives 0.5.
        float along = glm::dot(read() - start, glm::normalize(direction)) / glm::length(direction);
        track.maxAlong = std::max(track.maxAlong, along);
        track.minAlong = std::min(track.minAlong, along);
    }
    track.last = read();
    return track;
}

TEST_F(MotionTest, PunchesComeBackExactlyToTheirStart) {
    struct Case {
        bool scale;
        glm::vec3 start, punch;
        int vibrato;
        float elasticity;
    };
    const Case cases[] = {
        {false, {1, 2, 3}, {0, -0.03f, 0}, 3, 1.0f},  // the tray's bucket
        {true, {1, 1, 1}, {0.2f, 0.2f, 0.2f}, 10, 1.0f}, {true, {1, 1, 1}, {0.3f, 0.3f, 0.3f}, 6, 1.0f},
        {false, {0, 0, 0}, {5, 0, 0}, 1, 0.0f},          {false, {0, 0, 0}, {0, 0, 2}, 4, 0.0f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Transform& t = NewTransform();
        if (c.scale) {
            t.SetLocalScale(c.start);
            Tweens::PunchScale(t, c.punch, 0.5f, c.vibrato, c.elasticity);
        } else {
            t.SetLocalPosition(c.start);
            Tweens::PunchPosition(t, c.punch, 0.5f, c.vibrato, c.elasticity);
        }
        auto read = [&] { return c.scale ? t.LocalScale() : t.LocalPosition(); };
        // 700 steps of 1/1200 s are about 0.58 s, enough to outlast the 0.5 s punch, so
        // `track.last` is the value after its end.
        Track track = Follow(700, c.start, c.punch, read);
        // It reaches the punch, never goes beyond it, and swings to the far side only with
        // elasticity.
        EXPECT_GT(track.maxAlong, 0.99f);
        EXPECT_LE(track.maxAlong, 1.0f + 1e-4f);
        if (c.elasticity == 0.0f) {
            EXPECT_GE(track.minAlong, -1e-4f);
        } else if (c.vibrato > 1) {
            EXPECT_LT(track.minAlong, -0.3f);
        }
        // Exact on purpose: leftovers of repeated punches would otherwise add up to a drift.
        EXPECT_EQ(track.last, c.start);
    }
}

TEST_F(MotionTest, APunchStoppedHalfwayWithCompleteIsBackAtItsStart) {
    Transform& t = NewTransform();
    auto punch = Tweens::PunchScale(t, glm::vec3(0.2f), 0.5f, 10, 1.0f);
    Frames(4);
    // Makes sure the punch has really moved the scale; without this the check after the kill would
    // pass even if nothing had run.
    EXPECT_NE(t.LocalScale(), glm::vec3(1.0f));
    punch.Kill(true);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}

TEST_F(MotionTest, PunchWaveIsZeroAtBothEndsForAnyVibrato) {
    // Zero is included, so a wave without any vibrato must still give finite values and end at 0.
    for (int vibrato : {0, 1, 2, 3, 7, 10, 25}) {
        EXPECT_EQ(PunchTween::Wave(0.0f, vibrato, 1.0f), 0.0f);
        EXPECT_EQ(PunchTween::Wave(1.0f, vibrato, 1.0f), 0.0f);
        EXPECT_NEAR(PunchTween::Wave(0.9999f, vibrato, 1.0f), 0.0f, 1e-3f);
    }
}

TEST_F(MotionTest, ShakesStayWithinTheirStrengthAndEndAtTheirStart) {
    struct Case {
        glm::vec3 strength;
        int vibrato;
        float randomness;
        bool snapping;
    };
    const Case cases[] = {
        {{5, 5, 0}, 20, 90.0f, false},  // the settings icon: a flat shake
        {{0.3f, 0.3f, 0.3f}, 10, 90.0f, false},
        {{0, 2, 0}, 8, 0.0f, false},
        {{40, 40, 0}, 20, 180.0f, true},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Transform& t = NewTransform();
        glm::vec3 start(10, 20, 30);
        t.SetLocalPosition(start);
        Tweens::ShakePosition(t, 1.5f, c.strength, c.vibrato, c.randomness, c.snapping, true);
        float early = 0.0f, late = 0.0f;
        // 1.5 s are 90 frames; the extra one makes sure the shake has ended before the exact
        // comparison after the loop.
        for (int i = 0; i < 91; ++i) {
            Engine::Step(1.0f / 60.0f);
            glm::vec3 offset = t.LocalPosition() - start;
            for (int axis = 0; axis < 3; ++axis) {
                // The bound holds for each axis alone, so an axis with zero strength may not move.
                // Rounding to whole units can add up to 0.5.
                EXPECT_LE(std::abs(offset[axis]), c.strength[axis] + 1e-4f + (c.snapping ? 0.5f : 0.0f));
            }
            if (c.snapping) {
                // The position itself is whole, not just the offset; `start` is whole as well, so
                // both agree here.
                EXPECT_EQ(t.LocalPosition(), glm::round(t.LocalPosition()));
            }
            float size = glm::length(offset);
            // Compares the peak of the first 18 frames with that of frames 73 to 89. The last
            // frame is left out because the shake is over by then.
            if (i < 18) early = std::max(early, size);
            if (i > 72 && i < 90) late = std::max(late, size);
        }
        EXPECT_GT(early, 0.3f * glm::length(c.strength));
        EXPECT_LT(late, early);  // fading out
        EXPECT_EQ(t.LocalPosition(), start);
    }
}

TEST_F(MotionTest, ASequenceRunsItsPartsInOrderFromWhereThePreviousEnded) {
    Transform& t = NewTransform();
    std::vector<std::string> journal;
    auto seq = Tweens::CreateSequence();
    auto first = Tweens::MoveLocal(t, {1, 0, 0}, 1.0f).SetEase(Ease::LINEAR);
    seq.Append(first)
        .AppendCallback([&] { journal.push_back("between"); })
        .Append(Tweens::MoveLocal(t, {3, 0, 0}, 1.0f).SetEase(Ease::LINEAR))
        .Join(Tweens::Scale(t, 2.0f, 0.5f).SetEase(Ease::LINEAR))
        .AppendInterval(0.5f)
        .Insert(0.5f, Tweens::DelayedCall(0.0f, [&] { journal.push_back("inserted"); }));
    seq.OnComplete([&] { journal.push_back("done"); });
    // Two moves of 1 s and the 0.5 s interval. The joined scale runs beside the second move and
    // the inserted call sits at 0.5 s, so neither makes the sequence longer.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    Frames(30);
    // The second move is already in the sequence, yet it must not write to the position before its
    // turn.
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(journal, (std::vector<std::string>{"inserted"}));
    Frames(60);  // 1.5 s: the second move began at x = 1
    // Halfway from 1 to 3. Had the second move taken its start when it was created, at x = 0, this
    // would be 1.5. The scale, joined at 1 s for 0.5 s, has just ended.
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"inserted", "between"}));
    Frames(30);
    EXPECT_EQ(t.LocalPosition().x, 3.0f);
    EXPECT_TRUE(seq.IsActive());  // the closing interval
    Frames(30);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"inserted", "between", "done"}));
}

TEST_F(MotionTest, TheWheelSpinsPastItsSlotAndRollsBackTheShortWay) {
    Transform& wheel = NewTransform();
    const int slot = 3;
    const float r = 45.0f;
    bool rewarded = false;
    auto seq = Tweens::CreateSequence();
    // With slot 3 the wheel turns 45 + 1440 + 135 = 1620 degrees, four and a half turns, and stops
    // at 180. The second part aims at 37 + 135 = 172, so the short way is 8 degrees back. Undoing
    // the whole spin would turn the wheel by -1448 instead.
    seq.Append(Tweens::RotateLocal(wheel, {0, 0, r + 1440 + slot * 45}, 6.0f, RotateMode::FAST_BEYOND_360)
                   .SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1)));
    seq.Append(Tweens::RotateLocal(wheel, {0, 0, 37 + slot * 45}, 2.5f).SetEase(Ease::IN_OUT_SINE));
    seq.OnComplete([&] { rewarded = true; });
    glm::vec3 axis(0, 0, 1);
    // 361 frames cover the 6 s spin. The one frame that runs into the roll back turns the wheel
    // very little, because IN_OUT_SINE starts slowly, so the sum stays within 0.1.
    float spin = TotalTurn(wheel, 361, axis);
    EXPECT_NEAR(spin, r + 1440 + slot * 45, 0.1f);
    float rollBack = TotalTurn(wheel, 151, axis);
    EXPECT_NEAR(rollBack, -8.0f, 0.05f);
    EXPECT_TRUE(rewarded);
    EXPECT_NEAR(wheel.LocalEulerAngles().z, 37 + slot * 45, 1e-3f);
}

TEST_F(MotionTest, KillingASequenceStopsEveryPart) {
    Transform& t = NewTransform();
    int calls = 0;
    auto move = Tweens::MoveLocal(t, {1, 0, 0}, 1.0f);
    auto seq = Tweens::CreateSequence().Append(move).AppendCallback([&] { ++calls; });
    seq.SetTag(&t);
    Frames(10);
    glm::vec3 held = t.LocalPosition();
    // The sequence counts as one; the move inside it ends too but isn't counted.
    EXPECT_EQ(Tweens::Kill(&t), 1);
    EXPECT_FALSE(move.IsActive());
    Frames(90);
    EXPECT_EQ(t.LocalPosition(), held);
    EXPECT_EQ(calls, 0);
    // Completing runs the rest at once, callbacks included.
    auto again =
        Tweens::CreateSequence().Append(Tweens::MoveLocal(t, {5, 0, 0}, 1.0f)).AppendCallback([&] { ++calls; });
    // No frame has run yet, so the move has to take its start and reach its end within this call,
    // and the callback after it still runs.
    again.Kill(true);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(MotionTest, ARunningTweenCannotJoinASequence) {
    Transform& t = NewTransform();
    auto running = Tweens::MoveLocal(t, {1, 0, 0}, 1.0f);
    Frames(1);
    auto seq = Tweens::CreateSequence().Append(running);
    // The append is refused: the sequence stays empty and the tween keeps running on its own,
    // reaching its end below.
    EXPECT_EQ(seq.Duration(), 0.0f);
    Frames(60);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 0, 0));
}

}  // namespace
