/*
 * Advances the shared Bullet world in fixed steps and owns the PhysicsBody of each object that
 * takes part. Step banks frame time and, for every whole step it holds, lets bodies take up
 * Transform changes, simulates, then applies drag; poses are written back once, after the last
 * step. A component gets its body from Acquire and later offers it to ReleaseIfUnused. The first
 * Instance() call also registers Step and Reset with the engine.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// Bodies resting within this distance of a moved static collider are woken so they notice it.
constexpr float kWakeDistance = 0.05f;
}  // namespace

// Member order matters: the world is built from the four members above it, and the bodies,
// declared last, are destroyed first because their destructors still use the world.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
};

PhysicsWorld& PhysicsWorld::Instance() {
    // Deliberately immortal: scene objects may be torn down after static destructors have run.
    static PhysicsWorld* instance = [] {
        auto* w = new PhysicsWorld();
        Engine::AddSystem(
            FrameStage::PHYSICS, [] { PhysicsWorld::Instance().Step(Time::DeltaTime()); },
            [] { PhysicsWorld::Instance().Reset(); });
        return w;
    }();
    return *instance;
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {
    impl->world.setGravity(ToBt(kDefaultGravity));
}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    impl->world.setGravity(ToBt(gravity));
    // Bullet copies the world's gravity into each body only when it is added.
    for (auto& b : impl->bodies) b->OnWorldGravityChanged();
}

void PhysicsWorld::SetFixedTimeStep(float seconds) {
    // Negating the comparison also catches NaN, which fails every ordering test.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("#PhysicsWorld# Fixed time step " + std::to_string(seconds) + " is not a positive number; kept " +
                     std::to_string(fixedTimeStep));
        return;
    }
    fixedTimeStep = seconds;
}

void PhysicsWorld::SetMaxStepsPerFrame(int steps) {
    maxStepsPerFrame = std::max(1, steps);
}

int PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return 0;
    accumulator += seconds;
    // Frame times that are whole multiples of the step must not lose a step to rounding.
    const double tolerance = fixedTimeStep * 1e-4;
    int steps = 0;
    while (accumulator + tolerance >= fixedTimeStep && steps < maxStepsPerFrame) {
        for (auto& b : impl->bodies) b->BeforeStep();
        // Zero substeps makes Bullet advance by exactly this time in one go, leaving the
        // accumulator here as the only one.
        impl->world.stepSimulation(fixedTimeStep, 0);
        for (auto& b : impl->bodies) b->AfterStep(fixedTimeStep);
        accumulator -= fixedTimeStep;
        ++steps;
    }
    // At the defaults a 0.2 s frame holds 12 steps: 8 run and the time of the other 4 is
    // discarded. A remainder shorter than a step is kept.
    if (accumulator >= fixedTimeStep) accumulator = 0.0;  // time beyond the cap is dropped
    // The tolerance can start a step slightly early, which leaves a tiny negative remainder.
    accumulator = std::max(0.0, accumulator);
    if (steps > 0) {
        for (auto& b : impl->bodies) b->WriteTransform();
    }
    return steps;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl->bodies.size());
}

void PhysicsWorld::Reset() {
    SetGravity(kDefaultGravity);
    fixedTimeStep = kDefaultFixedTimeStep;
    maxStepsPerFrame = kDefaultMaxStepsPerFrame;
    accumulator = 0.0;
}

PhysicsBody& PhysicsWorld::Acquire(SceneObject& object) {
    for (auto& b : impl->bodies) {
        if (&b->Object() == &object) return *b;
    }
    impl->bodies.push_back(std::make_unique<PhysicsBody>(*this, object));
    return *impl->bodies.back();
}

void PhysicsWorld::ReleaseIfUnused(PhysicsBody& body) {
    if (!body.Unused()) return;
    // Destroying the body also takes it out of the Bullet world; the caller's reference is
    // dangling afterwards.
    std::erase_if(impl->bodies, [&](const std::unique_ptr<PhysicsBody>& b) { return b.get() == &body; });
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return impl->world;
}

void PhysicsWorld::WakeBodiesNear(const PhysicsBody& moved, const glm::vec3& boxMin, const glm::vec3& boxMax) {
    btVector3 pad(kWakeDistance, kWakeDistance, kWakeDistance);
    btVector3 min = ToBt(boxMin) - pad;
    btVector3 max = ToBt(boxMax) + pad;
    for (auto& b : impl->bodies) {
        btRigidBody* other = b->BulletBody();
        // BulletBody() is used because Body() could rebuild a stale body in the middle of the
        // BeforeStep pass.
        if (b.get() == &moved || !other || !b->IsDynamic() || other->isActive()) continue;
        btVector3 omin, omax;
        other->getAabb(omin, omax);
        if (TestAabbAgainstAabb2(min, max, omin, omax)) other->activate(true);
    }
}
