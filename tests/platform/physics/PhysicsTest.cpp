/*
 * Checks the physics world from outside: scenes are built from SceneObjects with colliders and
 * rigid bodies, time is advanced with Frames, and Transforms, velocities and body counts are
 * compared with values worked out by hand. The expected numbers rest on a fixed step of 1/60 s,
 * which is also what one default frame lasts, so Frames(60) is one second. Tests that loop over
 * cases call Engine::Reset first in each pass, so that objects and leftover time of the case
 * before cannot disturb the next.
 */
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class PhysicsTest : public EngineFixture {};

// A box's corners plus a grid on every face, like the vertices of a subdivided slice mesh.
std::vector<glm::vec3> BoxPoints(glm::vec3 min, glm::vec3 max, int divisions = 4) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i <= divisions; ++i) {
        for (int j = 0; j <= divisions; ++j) {
            for (int k = 0; k <= divisions; ++k) {
                // Only points on the surface are kept. With 4 divisions that is 125 grid points
                // less the 27 inner ones, 98 in all; with 6 it is 343 less 125, 218.
                bool onFace = i == 0 || j == 0 || k == 0 || i == divisions || j == divisions || k == divisions;
                if (!onFace) continue;
                glm::vec3 t = glm::vec3(i, j, k) / static_cast<float>(divisions);
                pts.push_back(min + (max - min) * t);
            }
        }
    }
    return pts;
}

SceneObject* Ground(float topY = 0.0f) {
    SceneObject* g = SceneObject::Create("ground");
    // The box is 1 high and centred on its object, so the centre goes half a unit below the wanted
    // top: topY 0 gives a box from -1 to 0.
    g->GetTransform().SetPosition({0, topY - 0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    return g;
}

SceneObject* Hull(const std::string& name, std::vector<glm::vec3> points, glm::vec3 position) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    o->AddComponent<ConvexHullCollider>(std::move(points));
    o->AddComponent<RigidBody>();
    return o;
}

float TiltDegrees(const glm::quat& q) {
    // Only the lean of the local up axis counts; a turn about the vertical gives 0. The clamp is
    // needed because rounding can push up.y just past 1, where acos returns NaN.
    glm::vec3 up = q * glm::vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
}

TEST_F(PhysicsTest, HullsDroppedOnAStaticBoxRestOnItsTop) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        glm::vec3 scale;
        float restY;  // where the object's origin comes to rest
    };
    // restY is how far the lowest point lies below the origin, after scaling: the scaled block
    // reaches 0.1 * 1.5 = 0.15 down, while the corner pivot is itself the lowest point and rests
    // at 0.
    std::vector<Case> cases{
        {"centred block", BoxPoints({-0.2f, -0.1f, -0.15f}, {0.2f, 0.1f, 0.15f}), {1, 1, 1}, 0.1f},
        // A slice lying flat: thinner than two default collision margins.
        {"thin slice", BoxPoints({-0.3f, -0.015f, -0.25f}, {0.3f, 0.015f, 0.25f}, 6), {1, 1, 1}, 0.015f},
        // Origin at its bottom corner, as slices are pivoted: the centre of mass is not the origin.
        {"pivot at a corner", BoxPoints({0.0f, 0.0f, 0.0f}, {0.5f, 0.2f, 0.3f}), {1, 1, 1}, 0.0f},
        {"scaled", BoxPoints({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}), {2, 1.5f, 2}, 0.15f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Ground();
        SceneObject* o = SceneObject::Create(c.name);
        o->GetTransform().SetPosition({0.3f, 1.0f, -0.2f});
        o->GetTransform().SetLocalScale(c.scale);
        o->AddComponent<ConvexHullCollider>(c.points);
        auto* body = o->AddComponent<RigidBody>();
        // Four seconds; the fall from a height of 1 takes under half a second, and the rest is for
        // settling.
        Frames(240);
        glm::vec3 p = o->GetTransform().Position();
        // Default margins would leave it 0.04 high; a sunk or floating hull misses by more than this.
        EXPECT_NEAR(p.y, c.restY, 0.004f);
        EXPECT_NEAR(p.x, 0.3f, 0.01f);
        EXPECT_NEAR(p.z, -0.2f, 0.01f);
        EXPECT_LT(TiltDegrees(o->GetTransform().Rotation()), 1.0f);
        EXPECT_LT(glm::length(body->Velocity()), 0.05f);
        // Sleep is checked separately, three seconds later, because a body may be at rest well
        // before it is put to sleep.
        Frames(180);
        EXPECT_TRUE(body->IsSleeping());
    }
}

TEST_F(PhysicsTest, DragScalesVelocityEveryStep) {
    struct Case {
        float drag, angularDrag;
    };
    for (Case c : {Case{0, 0}, Case{2, 0.5f}, Case{10, 3}}) {
        SCOPED_TRACE(std::to_string(c.drag) + " / " + std::to_string(c.angularDrag));
        Engine::Reset();
        SceneObject* o = SceneObject::Create("free");
        o->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* body = o->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetDrag(c.drag);
        body->SetAngularDrag(c.angularDrag);
        body->SetVelocity({10, 0, 0});
        body->SetAngularVelocity({0, 0, 4});
        Frames(60);
        const float dt = 1.0f / 60.0f;
        // Drag is a factor of (1 - drag * dt) per step, not an exponential: drag 2 leaves 10 * (1
        // - 2/60)^60 = 1.308, where exp(-2) would give 1.353, far outside the tolerance.
        EXPECT_NEAR(body->Velocity().x, 10.0f * std::pow(1.0f - c.drag * dt, 60.0f), 1e-3f);
        EXPECT_NEAR(body->AngularVelocity().z, 4.0f * std::pow(1.0f - c.angularDrag * dt, 60.0f), 1e-3f);
        // Distance travelled is the sum of the damped per-step speeds.
        float expected = 0;
        // The exponent starts at 0, so the first step covers the undamped 10/60. Starting at 1
        // would shorten the path by about 0.145 for drag 2, and the check would fail.
        for (int i = 0; i < 60; ++i) expected += 10.0f * std::pow(1.0f - c.drag * dt, static_cast<float>(i)) * dt;
        EXPECT_NEAR(o->GetTransform().Position().x, expected, 2e-3f);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        glm::vec3 expected;  // velocity after the call and one fixed step, mass 2, no gravity
    };
    const glm::vec3 f{4, 0.8f, 0};
    const float dt = 1.0f / 60.0f;
    // Only IMPULSE and FORCE divide by the mass, and only FORCE and ACCELERATION are multiplied by
    // the step. For x that gives 2, 4, 2/60 = 0.033 and 4/60 = 0.067.
    std::vector<Case> cases{
        {ForceMode::IMPULSE, f / 2.0f},
        {ForceMode::VELOCITY_CHANGE, f},
        {ForceMode::FORCE, f / 2.0f * dt},
        {ForceMode::ACCELERATION, f * dt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine::Reset();
        SceneObject* o = SceneObject::Create("block");
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<RigidBody>();
        body->SetMass(2);
        body->SetUseGravity(false);
        body->AddForce(f, c.mode);
        Frames(1);
        glm::vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        // A force lasts one step; impulses never carry on.
        Frames(3);
        EXPECT_NEAR(body->Velocity().x, c.expected.x, 1e-4f);
    }
}

TEST_F(PhysicsTest, TorqueImpulseSpinsByTheInverseInertia) {
    SceneObject* o = SceneObject::Create("cube");
    o->AddComponent<BoxCollider>();  // unit cube: I = m (1 + 1) / 12
    auto* body = o->AddComponent<RigidBody>();
    body->SetMass(2);
    body->SetUseGravity(false);
    body->AddTorque({0, 0, -2}, ForceMode::IMPULSE);
    // Read before any frame has run: an impulse must change the spin at once. Here I = 2 * 2 / 12
    // = 1/3, so -2 / I = -6 rad/s.
    glm::vec3 w = body->AngularVelocity();
    EXPECT_NEAR(w.z, -2.0f / (2.0f * 2.0f / 12.0f), 1e-3f);
    EXPECT_NEAR(w.x, 0.0f, 1e-6f);
    // Five steps at -6 rad/s turn the cube by about -0.5 rad, which puts right.y near -0.48. Many
    // more steps would bring the axis round again and spoil the sign check.
    Frames(5);
    glm::vec3 right = o->GetTransform().Rotation() * glm::vec3(1, 0, 0);
    EXPECT_LT(right.y, -0.3f);  // turned clockwise about z
    EXPECT_NEAR(right.z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, StepsAtAFixedRateWhateverTheFrameTime) {
    struct Case {
        float frame;
        int frames;
    };
    // Each case adds up to one second. At 0.125 s a frame holds 7.5 steps, so the half step left
    // over must carry into the next frame for 8 frames to make 60 steps.
    for (Case c : {Case{1.0f / 60, 60}, Case{1.0f / 30, 30}, Case{1.0f / 120, 120}, Case{0.125f, 8}}) {
        SCOPED_TRACE(c.frame);
        Engine::Reset();
        SceneObject* o = SceneObject::Create("falling");
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<RigidBody>();
        Frames(c.frames, c.frame);
        // One second of free fall at 60 steps a second.
        EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    }
    Engine::Reset();
    auto& world = PhysicsWorld::Instance();
    // These calls depend on their order, as each starts from the time the one before left over:
    // 1/30 s is two whole steps, the first 1/120 s is only stored, and the second completes a
    // step. Ten seconds would be 600 steps and hits the cap.
    EXPECT_EQ(world.Step(1.0f / 30), 2);
    EXPECT_EQ(world.Step(1.0f / 120), 0);
    EXPECT_EQ(world.Step(1.0f / 120), 1);
    EXPECT_EQ(world.Step(10.0f), PhysicsWorld::kDefaultMaxStepsPerFrame);
    EXPECT_EQ(world.Step(1.0f / 60), 1);  // the dropped backlog does not come back
}

TEST_F(PhysicsTest, PausedTimeAndGravityOffLeaveABodyWhereItIs) {
    SceneObject* a = SceneObject::Create("paused");
    a->AddComponent<RigidBody>();
    SceneObject* b = SceneObject::Create("weightless");
    b->AddComponent<RigidBody>()->SetUseGravity(false);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(a->GetTransform().Position().y, 0.0f);
    Time::SetTimeScale(1);
    // Half a second of fall covers about 1.27, enough to pass the -1 check below.
    Frames(30);
    EXPECT_LT(a->GetTransform().Position().y, -1.0f);
    EXPECT_EQ(b->GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, StaticAndKinematicBodiesFollowTheirTransform) {
    SceneObject* ground = Ground(0.0f);
    SceneObject* block = Hull("block", BoxPoints({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}), {0, 0.5f, 0});
    auto* body = block->GetComponent<RigidBody>();
    Frames(400);
    // Fatal on purpose: with the block still awake, the move below would prove nothing about
    // waking.
    ASSERT_TRUE(body->IsSleeping());
    // Moving the floor away must wake what sleeps on it.
    ground->GetTransform().SetPosition({0, -1.5f, 0});
    Frames(120);
    // The floor's centre is now at -1.5 and its top at -1, so the block with its half height of
    // 0.1 rests at -0.9.
    EXPECT_NEAR(block->GetTransform().Position().y, -0.9f, 0.005f);

    // A kinematic paddle moved by its Transform pushes a resting body along.
    SceneObject* paddle = SceneObject::Create("paddle");
    paddle->GetTransform().SetPosition({-0.5f, -0.8f, 0});
    paddle->AddComponent<BoxCollider>()->SetSize({0.2f, 0.4f, 1.0f});
    paddle->AddComponent<RigidBody>()->SetIsKinematic(true);
    Frames(5);
    // The paddle's right face starts at -0.4 and the block's left face is at -0.1, so they meet
    // after about 15 of the 30 moves of 0.02. The face ends at 0.2, which leaves the block's
    // centre near 0.3.
    for (int i = 0; i < 30; ++i) {
        paddle->GetTransform().SetPosition(paddle->GetTransform().Position() + glm::vec3(0.02f, 0, 0));
        Frames(1);
    }
    EXPECT_GT(block->GetTransform().Position().x, 0.0f);
    EXPECT_NEAR(paddle->GetTransform().Position().x, 0.1f, 1e-4f);  // physics never moves a kinematic body
}

TEST_F(PhysicsTest, DynamicBodyMovedByItsTransformOrParentKeepsItsVelocity) {
    SceneObject* holder = SceneObject::Create("holder");
    SceneObject* o = SceneObject::Create("slice", holder);
    o->AddComponent<BoxCollider>();
    auto* body = o->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    // One step runs first, so that the position set next moves a body already in motion instead of
    // merely choosing where it starts.
    Frames(1);
    o->GetTransform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_NEAR(o->GetTransform().Position().x, 5.0f + 1.0f / 60, 1e-4f);
    // The parent carries its child along, as a tray carries what lies in its bucket.
    holder->GetTransform().SetPosition({0, 2, 0});
    // The holder was at the origin, so its move adds exactly 2 to the child's y, while x goes on
    // by another 1/60 from the body's own velocity.
    Frames(1);
    EXPECT_NEAR(o->GetTransform().Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(o->GetTransform().Position().x, 5.0f + 2.0f / 60, 1e-4f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, RemovingPiecesRemovesTheirBodies) {
    SceneObject* ground = Ground(0.0f);
    SceneObject* block = Hull("block", BoxPoints({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}), {0, 0.2f, 0});
    auto& world = PhysicsWorld::Instance();
    // The ground counts although it has no RigidBody: a collider alone makes a static body.
    EXPECT_EQ(world.BodyCount(), 2);
    Frames(60);

    // Without its rigid body the block's collider is static: it stays put.
    Component::Destroy(block->GetComponent<RigidBody>());
    Frames(1);
    EXPECT_EQ(world.BodyCount(), 2);
    ground->GetTransform().SetPosition({0, -3, 0});
    Frames(30);
    // The floor's top has dropped to -2.5. A block that was still dynamic would have followed it
    // down instead of staying at 0.1.
    EXPECT_NEAR(block->GetTransform().Position().y, 0.1f, 0.005f);

    // A new rigid body falls onto nothing once the ground object is gone.
    block->AddComponent<RigidBody>();
    SceneObject::Destroy(ground);
    Frames(1);
    EXPECT_EQ(world.BodyCount(), 1);
    Frames(60);
    // About one second of fall ends near -5. Had the ground's body survived, the block would have
    // stopped at -2.4, above this limit.
    EXPECT_LT(block->GetTransform().Position().y, -3.0f);

    SceneObject::Destroy(block);
    Frames(1);
    EXPECT_EQ(world.BodyCount(), 0);

    // Deactivating takes the body out as well; reactivating puts it back where the Transform is.
    SceneObject* again = Hull("again", BoxPoints({-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}), {0, 0, 0});
    again->SetActive(false);
    // No frame runs before this check: deactivating must take effect at once.
    EXPECT_EQ(world.BodyCount(), 0);
    again->GetTransform().SetPosition({0, 10, 0});
    again->SetActive(true);
    Frames(1);
    // The tolerance covers the single step of gravity, about 9.81 / 3600 = 0.003.
    EXPECT_NEAR(again->GetTransform().Position().y, 10.0f, 0.01f);
}

TEST_F(PhysicsTest, HullWithoutUsablePointsWarnsAndCollidesWithNothing) {
    Ground(0.0f);
    LogCapture log;
    const float nan = std::nanf("");
    // Each point has one NaN coordinate, so none is left to build a hull from. The capture above
    // starts first, to catch a warning given while the object is being set up.
    SceneObject* o = Hull("ghost", {{nan, 0, 0}, {0, nan, 1}}, {0, 0.5f, 0});
    Frames(60);
    // Exactly one over 60 frames: the warning must not repeat with every step.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "'ghost' has no usable points"), 1);
    EXPECT_LT(o->GetTransform().Position().y, -1.0f);
}

}  // namespace
