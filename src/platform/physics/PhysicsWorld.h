#pragma once
#include <glm/vec3.hpp>

#include <memory>

class PhysicsBody;
class SceneObject;
class btDiscreteDynamicsWorld;

// The one physics scene (Bullet underneath). Bodies are made by RigidBody and collider components;
// the engine's PHYSICS stage advances the world by the frame's scaled time in fixed steps, so a
// paused time scale pauses physics and a test with a fixed frame time gets the same steps each run.
// Before each step, static and kinematic bodies take their pose from their Transform, and a
// dynamic body whose Transform was moved by anyone else (its own code, a moving parent) is moved
// there, keeping its velocity; after the frame's steps, dynamic bodies write their pose back.
class PhysicsWorld {
public:
    static constexpr float kDefaultFixedTimeStep = 1.0f / 60.0f;
    static constexpr int kDefaultMaxStepsPerFrame = 8;

    // Made on first use; it is never destroyed, so components torn down at exit can still leave it.
    static PhysicsWorld& Instance();

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);
    float FixedTimeStep() const { return fixedTimeStep; }
    // Values that are not positive and finite are logged and ignored.
    void SetFixedTimeStep(float seconds);
    // A long frame runs at most this many steps; the rest of its time is dropped (slow motion
    // instead of a spiral of ever longer frames).
    int MaxStepsPerFrame() const { return maxStepsPerFrame; }
    void SetMaxStepsPerFrame(int steps);

    // Advances by `seconds`: as many fixed steps as the accumulated time holds. Returns the steps run.
    int Step(float seconds);

    int BodyCount() const;
    // Back to default gravity and step, no time carried over (tests). Bodies stay with their components.
    void Reset();

private:
    friend class Collider;
    friend class RigidBody;
    friend class PhysicsBody;

    PhysicsWorld();
    ~PhysicsWorld();

    // The body of `object`, made when it has none.
    PhysicsBody& Acquire(SceneObject& object);
    // Drops `body` once neither a rigid body nor a collider uses it.
    void ReleaseIfUnused(PhysicsBody& body);
    btDiscreteDynamicsWorld& Bullet();
    // Wakes sleeping dynamic bodies within reach of the box [min, max] (world axes).
    void WakeBodiesNear(const PhysicsBody& moved, const glm::vec3& min, const glm::vec3& max);

    struct Impl;
    std::unique_ptr<Impl> impl;
    float fixedTimeStep = kDefaultFixedTimeStep;
    int maxStepsPerFrame = kDefaultMaxStepsPerFrame;
    double accumulator = 0.0;
};
