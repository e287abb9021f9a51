#pragma once
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

class PhysicsBody;

// How AddForce and AddTorque apply their vector: FORCE over the next fixed step (newtons),
// IMPULSE at once (newton-seconds: velocity changes by J / mass), ACCELERATION over the next step
// ignoring mass, VELOCITY_CHANGE at once ignoring mass.
enum class ForceMode { FORCE, IMPULSE, ACCELERATION, VELOCITY_CHANGE };

// Puts the object under physics. Its colliders (on the same object) give it its shape, centre
// of mass and inertia; without colliders it falls but touches nothing.
//
// Drag is game-engine style, not Bullet's: after every fixed step of dt seconds the velocity is
// multiplied by max(0, 1 - drag * dt), and the angular velocity by max(0, 1 - angularDrag * dt).
// So drag 2 removes about 3.3 % of the speed per 1/60 s step.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    float Mass() const { return mass; }
    // Kilograms; values that are not positive and finite are logged and ignored.
    void SetMass(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    // A kinematic body is moved only through its Transform and pushes dynamic ones out of its way.
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);

    // World axes, units per second; the angular one in radians per second.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& value);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& value);

    // Non-finite vectors are logged and ignored; a kinematic or disabled body ignores forces.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::FORCE);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::FORCE);

    // A body at rest for a while sleeps until something touches or moves it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    glm::vec3 WorldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsBody;
    void Detach();
    void Changed();

    PhysicsBody* body = nullptr;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Velocities set while the body is not in the world; taken when it is built.
    glm::vec3 pendingVelocity{0.0f};
    glm::vec3 pendingAngularVelocity{0.0f};
};
