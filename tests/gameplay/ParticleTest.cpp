/*
 * Checks the curve a particle follows, then whole flights stepped frame by frame at 60 frames a
 * second. A flight maps its timer through one curve to a place on the Bezier path and through
 * another to a scale. On arrival it calls back, pulses its target and destroys its own object, so
 * the tests watch the object through a reference rather than a raw pointer. The last test drives
 * the target's pulse by itself.
 */
#include "util/Particle.h"
#include "platform/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "util/ParticleTarget.h"

#include <gtest/gtest.h>

namespace {

using Quillfen::Utils::Particle;
using Quillfen::Utils::ParticleTarget;

TEST(ParticleBezierTest, EndsTangentsAndClamp) {
    Particle::Bezier b{{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 0, 0}};
    EXPECT_EQ(b.GetPoint(0.0f), glm::vec3(0, 0, 0));
    EXPECT_EQ(b.GetPoint(1.0f), glm::vec3(2, 0, 0));
    EXPECT_EQ(b.GetPoint(-3.0f), b.GetPoint(0.0f));
    EXPECT_EQ(b.GetPoint(1.7f), b.GetPoint(1.0f));
    glm::vec3 mid = b.GetPoint(0.5f);  // 0.125*p0 + 0.375*p1 + 0.375*p2 + 0.125*p3
    // The terms are the shares of p1, p2 and p3, 1.375 in all; p0 is the origin and adds nothing.
    EXPECT_NEAR(mid.x, 0.375f + 0.75f + 0.25f, 1e-6f);
    EXPECT_NEAR(mid.y, -0.375f, 1e-6f);
}

class ParticleFlight : public EngineFixture {
protected:
    SceneObject* Spawn() { return SceneObject::Create("piece"); }
};

TEST_F(ParticleFlight, FliesOnceThenCallsBackPulsesAndDestroysItself) {
    SceneObject* targetObject = SceneObject::Create("target");
    auto* target = targetObject->AddComponent<ParticleTarget>();
    SceneObject* piece = Spawn();
    Ref<SceneObject> pieceRef(piece);
    auto* p = piece->AddComponent<Particle>();
    int calls = 0;
    p->Init(
        0.3f, AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Linear(0, 1, 1, 0.5f), {0, 0, 0}, {0, 3, 0},
        [&] { ++calls; }, target);
    EXPECT_EQ(p->Path().p1, glm::vec3(1, 0, 0));
    EXPECT_EQ(p->Path().p2, glm::vec3(0, 2, 0));

    // The delay, then a flight of a little over 1.2 s accelerating from 0.2/s by 1/s^2.
    int frames = 0;
    // The 600-frame cap, 10 s, turns a flight that never ends into a failure instead of a hang.
    while (pieceRef && frames < 600) {
        Frames(1);
        ++frames;
        // p dies with the piece, so it may be read only while the reference holds. Frame 30 is 0.5
        // s, past the 0.3 s delay but before arrival.
        if (pieceRef && frames == 30) {
            EXPECT_GT(p->Timer(), 0.0f);
            EXPECT_EQ(calls, 0);
        }
    }
    EXPECT_FALSE(pieceRef);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(target->BlinkCount(), 1);
    float seconds = frames / 60.0f;
    // Solving 0.2t + t²/2 = 1 gives t of about 1.23 s, so with the delay about 1.53 s.
    EXPECT_GT(seconds, 0.3f + 1.2f);
    EXPECT_LT(seconds, 0.3f + 1.35f);
}

TEST_F(ParticleFlight, DestroyedBeforeArrivalNeverCallsBack) {
    SceneObject* piece = Spawn();
    int calls = 0;
    piece->AddComponent<Particle>()->Init(
        0.0f, AnimationCurve::Linear(0, 0, 1, 1), AnimationCurve::Constant(0, 1, 1), {0, 0, 0}, {1, 1, 0},
        [&] { ++calls; }, nullptr);
    Frames(10);
    SceneObject::Destroy(piece);
    // Over 3 s, longer than the whole flight would have taken, so a late callback would show.
    Frames(200);
    EXPECT_EQ(calls, 0);
}

TEST_F(ParticleFlight, OvershootingPathCurveStaysAtTargetAndScaleIsUnclamped) {
    SceneObject* piece = Spawn();
    auto* p = piece->AddComponent<Particle>();
    // Time runs 0..1; the path parameter reaches 1 at t=0.5 and then climbs to 2.
    p->Init(0.0f, AnimationCurve::Linear(0, 0, 0.5f, 1.0f), AnimationCurve::Linear(0, 1, 1, 3), {0, 0, 0}, {2, 2, 0},
            nullptr, nullptr);
    p->speedMax = 0.2f;                       // steady: 0.2 per second
    for (int i = 0; i < 240; ++i) Frames(1);  // t ~ 0.8
    ASSERT_GT(p->Timer(), 0.6f);
    ASSERT_LT(p->Timer(), 1.0f);
    EXPECT_EQ(piece->GetTransform().Position(), glm::vec3(2, 2, 0));
    // At t = 0.8 the scale curve gives 1 + 2 * 0.8 = 2.6, while the path parameter of 1.6 is held
    // at the end point.
    EXPECT_GT(piece->GetTransform().LocalScale().x, 2.0f);
}

TEST_F(ParticleFlight, TargetSwellsAndSettlesOnlyWhenBlinkIsEnabled) {
    auto* t = SceneObject::Create("t")->AddComponent<ParticleTarget>();
    t->GetTransform().SetLocalScale(glm::vec3(0.5f));
    t->Blink();
    // Starting at 1, the peak records only a swell beyond the size the pulse settles at, which is
    // 1 and not the 0.5 set before it.
    float peak = 1.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, t->GetTransform().LocalScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(t->GetTransform().LocalScale().x, 1.0f, 1e-4f);

    t->enableBlink = false;
    t->GetTransform().SetLocalScale(glm::vec3(0.5f));
    t->Blink();
    Frames(10);
    EXPECT_EQ(t->GetTransform().LocalScale().x, 0.5f);
    // Still 1 from the first pulse: a disabled Blink neither touches the scale nor counts.
    EXPECT_EQ(t->BlinkCount(), 1);
}

}  // namespace
