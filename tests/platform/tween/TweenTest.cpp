/*
 * Exercises the life of a tween through `Tweens` and its handles: start, delay, pause, completion,
 * and the ways it can be killed. Tweens read and write local variables or transforms through the
 * getters and setters they are given, and move on only when `Frames` steps the engine. A step is a
 * sixtieth of a second, so 30 frames are half a second. Expected values follow from that, and
 * counters in the callbacks show how often each one ran.
 */
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

class TweenTest : public EngineFixture {
protected:
    float value = 0.0f;
    // LINEAR makes the values at each point easy to work out by hand. All tweens made here write
    // to the same `value`, and it is read through `this`, so a test can change it between frames.
    TweenHandle ValueTo(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::LINEAR);
    }
};

// Adds nothing to `Component`; it only serves as a target that isn't a transform.
class Holder : public Component {};

TEST_F(TweenTest, ReachesItsEndExactlyAndCompletesOnce) {
    value = 2.0f;
    int updates = 0, completions = 0;
    auto tween = ValueTo(10.0f, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tween.IsActive());
    Frames(30);
    // Halfway from 2 to 10: 2 + 8 * 0.5 = 6.
    EXPECT_NEAR(value, 6.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    // One update a frame, the finishing frame included.
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(tween.IsActive());
    // A finished tween must no longer write, so a value set from outside has to stay.
    value = 3.0f;
    Frames(10);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, StartsAfterItsDelayFromTheValueFoundThen) {
    auto tween = ValueTo(1.0f, 0.5f).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(value, 0.0f);
    value = 0.5f;  // someone moved it during the delay
    // The first 15 frames use up the rest of the delay, the other 15 are half of the 0.5 s tween:
    // from 0.5 to 1 that gives 0.75. With the start read at creation it would be 0.5.
    Frames(15 + 15);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    Frames(15);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, FromShowsTheStartAtOnceAndRelativeEndsAreOffsets) {
    value = 7.0f;
    ValueTo(1.0f, 1.0f).From(0.0f).SetDelay(1.0f);
    EXPECT_EQ(value, 0.0f);
    float other = 5.0f;
    // The end is an offset here: 5 - 2 = 3.
    Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, -2.0f, 0.5f).SetRelative();
    Frames(120);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(other, 3.0f);
}

TEST_F(TweenTest, VectorsColoursAndTransformsReachTheirEnds) {
    auto* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto* child = SceneObject::Create("child", parent);
    Transform& t = child->GetTransform();
    glm::vec4 colour(1, 1, 1, 1);
    glm::vec2 anchored(0, 0);
    // `Move` works in world space. The parent sits at x = 10 with scale 2, so the local position
    // has to become (-5, 2.5, 0); that division and back is why the check below allows a small
    // distance.
    Tweens::Move(t, {0, 5, 0}, 0.5f);
    Tweens::Scale(t, 3.0f, 0.5f);
    Tweens::To<glm::vec4>([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, {1, 0, 0, 0.5f}, 0.5f);
    Tweens::To<glm::vec2>([&] { return anchored; }, [&](glm::vec2 v) { anchored = v; }, {0, -70}, 0.2f);
    Frames(31);
    EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(0, 5, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(3.0f));
    EXPECT_EQ(colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(anchored, glm::vec2(0, -70));

    auto* other = SceneObject::Create("other");
    // OUT_BACK passes its end on the way, yet the last write must be the end exactly.
    Tweens::MoveLocal(other->GetTransform(), {1, 2, 3}, 0.5f).SetEase(Ease::OUT_BACK);
    Frames(31);
    EXPECT_EQ(other->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(TweenTest, KillByOwnerStopsOnlyThatOwnersTweens) {
    int ownerA = 0, ownerB = 0;
    float a1 = 0, a2 = 0, b = 0;
    int completedA = 0, completedB = 0;
    // The lambdas keep a reference to the caller's variable, not to a copy, so `a1`, `a2` and `b`
    // must outlive their tweens.
    auto make = [](float& v) { return Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f); };
    make(a1).SetTag(&ownerA).OnComplete([&] { ++completedA; });
    make(a2).SetTag(&ownerA).OnComplete([&] { ++completedA; });
    make(b).SetTag(&ownerB).OnComplete([&] { ++completedB; });
    Frames(30);
    EXPECT_TRUE(Tweens::IsTweening(&ownerA));
    float stoppedAt = a1;
    // Returns how many tweens it ended; asking again further down gives 0.
    EXPECT_EQ(Tweens::Kill(&ownerA), 2);
    EXPECT_FALSE(Tweens::IsTweening(&ownerA));
    Frames(40);
    EXPECT_EQ(a1, stoppedAt);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completedB, 1);
    EXPECT_EQ(Tweens::Kill(&ownerA), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    auto tween = ValueTo(4.0f, 1.0f).SetDelay(2.0f).OnComplete([&] { ++completed; });
    Frames(5);
    // Comes during the 2 s delay, before the tween has moved at all; completing still writes the
    // end and calls back.
    tween.Kill(true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    // A handle may outlive its tween: killing through it again does nothing, so the count stays at
    // 1.
    tween.Kill(true);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetReachesTransformAndComponentTweens) {
    auto* o = SceneObject::Create("o");
    auto* holder = o->AddComponent<Holder>();
    auto move = Tweens::MoveLocal(o->GetTransform(), {1, 0, 0}, 1.0f);
    auto punch = Tweens::PunchScale(o->GetTransform(), glm::vec3(0.2f), 1.0f);
    auto owned = ValueTo(1.0f, 1.0f).SetTarget(holder);
    // A transform is known by its scene object; the component's tween is not its object's.
    EXPECT_EQ(Tweens::Kill(&o->GetTransform()), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_TRUE(owned.IsActive());
    // Through any of its classes, a component is the same key.
    const Object* asObject = holder;
    EXPECT_EQ(Tweens::Kill(asObject), 1);
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensSilently) {
    auto* o = SceneObject::Create("o");
    auto* holder = o->AddComponent<Holder>();
    int writes = 0, completed = 0;
    auto owned =
        Tweens::To<float>([] { return 0.0f; }, [&](float) { ++writes; }, 1.0f, 1.0f).SetTarget(holder).OnComplete([&] {
            ++completed;
        });
    auto move = Tweens::MoveLocal(o->GetTransform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Frames(10);
    // Destroying isn't immediate, so `writes` is only sampled after the next frame.
    SceneObject::Destroy(o);
    Frames(1);  // the object goes at the end of this frame, after the tween stage wrote once more
    int writesBefore = writes;
    Frames(60);
    EXPECT_EQ(writes, writesBefore);
    // Losing the target is not a completion: neither callback may run.
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunWhileTheTimeScaleIsZero) {
    float game = 0.0f, real = 0.0f;
    bool gameCall = false, realCall = false;
    Tweens::To<float>([&] { return game; }, [&](float v) { game = v; }, 1.0f, 0.5f);
    Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f).SetRealTime();
    Tweens::DelayedCall(0.5f, [&] { gameCall = true; });
    Tweens::DelayedCall(
        0.5f, [&] { realCall = true; }, true);
    // Set after the tweens are made, so the scale has to be read while they run, not stored at
    // creation.
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(game, 0.0f);
    EXPECT_FALSE(gameCall);
    EXPECT_EQ(real, 1.0f);
    EXPECT_TRUE(realCall);
    Time::SetTimeScale(1.0f);
    // The game-time tween and call have made no progress so far, so they need their full 30
    // frames, plus one for rounding.
    Frames(31);
    EXPECT_EQ(game, 1.0f);
    EXPECT_TRUE(gameCall);
}

TEST_F(TweenTest, PausedTweensHoldTheirPlace) {
    auto tween = ValueTo(1.0f, 1.0f);
    Frames(30);
    tween.Pause();
    float held = value;
    Frames(60);
    EXPECT_EQ(value, held);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // Only the remaining half second is needed; the 60 paused frames don't count.
    Frames(30);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, DelayedCallsRunOnceAndCanBeCancelled) {
    int calls = 0, cancelled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++calls; });
    auto pending = Tweens::DelayedCall(0.5f, [&] { ++cancelled; });
    // One frame short of half a second, so the call may not have run yet and `pending` can still
    // be cancelled.
    Frames(29);
    EXPECT_EQ(calls, 0);
    pending.Kill();
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelled, 0);
    // Zero seconds: at the next tween stage.
    Tweens::DelayedCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, CallbacksMayStartAndStopTweens) {
    float second = 0.0f;
    TweenHandle follower;
    TweenHandle victim = ValueTo(100.0f, 10.0f);
    int selfKills = 0;
    TweenHandle self;
    // `self` is captured by reference because it is assigned only after the lambda exists. The
    // call waits 0.1 s, so the handle is filled by the time the lambda reads it.
    self = Tweens::DelayedCall(0.1f, [&] {
        ++selfKills;
        self.Kill();  // ending a tween from its own completion is harmless
        victim.Kill();
        follower = Tweens::To<float>([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.1f);
    });
    Frames(6);
    EXPECT_EQ(selfKills, 1);
    EXPECT_FALSE(victim.IsActive());
    // Made inside the tween stage: it starts with the next frame.
    EXPECT_EQ(second, 0.0f);
    EXPECT_TRUE(follower.IsActive());
    Frames(6);
    EXPECT_EQ(second, 1.0f);
}

TEST_F(TweenTest, EngineResetDropsEveryTween) {
    int calls = 0;
    Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Tweens::DelayedCall(
        0.1f, [&] { ++calls; }, true);
    // Both calls are still pending, one in game time and one in real time; neither may survive.
    Engine::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(30);
    EXPECT_EQ(calls, 0);
    // The manager comes back with the next tween.
    Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Frames(7);
    EXPECT_EQ(calls, 1);
}

}  // namespace
