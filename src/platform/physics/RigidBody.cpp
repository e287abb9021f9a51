/*
 * Ties a scene object's mass, gravity and motion settings to a Bullet body held by a PhysicsBody,
 * which OnEnable gets from the physics world and Detach gives back. Changes to mass, gravity or
 * the kinematic flag only mark that PhysicsBody stale, while velocities, forces and sleep act
 * directly on the Bullet body when there is one and it is dynamic. `body` is null until OnEnable
 * claims it and after Detach, so the methods check it before use. Velocities set without a dynamic
 * body are stored as pending, and the getters then return those.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

RigidBody::~RigidBody() {
    Detach();
}

void RigidBody::SetMass(float value) {
    // The negated comparison also catches NaN, for which `value > 0` is false; isfinite then turns
    // away infinity.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        Log::Warning("#RigidBody# Mass " + std::to_string(value) + " on '" + GetSceneObject().Name() +
                     "' is not a positive number; kept " + std::to_string(mass));
        return;
    }
    mass = value;
    Changed();
}

void RigidBody::SetUseGravity(bool value) {
    useGravity = value;
    Changed();
}

void RigidBody::SetDrag(float value) {
    // Negative, NaN and infinite values all become 0, which means no drag. Unlike mass, a new drag
    // does not mark the body stale.
    drag = std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

void RigidBody::SetAngularDrag(float value) {
    angularDrag = std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

void RigidBody::SetIsKinematic(bool value) {
    isKinematic = value;
    Changed();
}

glm::vec3 RigidBody::Velocity() const {
    btRigidBody* b = body ? body->Body() : nullptr;
    return b && body->IsDynamic() ? ToGlm(b->getLinearVelocity()) : pendingVelocity;
}

void RigidBody::SetVelocity(const glm::vec3& value) {
    if (!Finite(value)) return;
    btRigidBody* b = body ? body->Body() : nullptr;
    if (b && body->IsDynamic()) {
        b->setLinearVelocity(ToBt(value));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no visible effect.
        b->activate(true);
    } else {
        pendingVelocity = value;
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    btRigidBody* b = body ? body->Body() : nullptr;
    return b && body->IsDynamic() ? ToGlm(b->getAngularVelocity()) : pendingAngularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& value) {
    if (!Finite(value)) return;
    btRigidBody* b = body ? body->Body() : nullptr;
    if (b && body->IsDynamic()) {
        b->setAngularVelocity(ToBt(value));
        b->activate(true);
    } else {
        pendingAngularVelocity = value;
    }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!Finite(force)) {
        Log::Warning("#RigidBody# Force " + Describe(force) + " on '" + GetSceneObject().Name() + "' ignored");
        return;
    }
    btRigidBody* b = body ? body->Body() : nullptr;
    // Unlike a velocity, a force is not kept for later: without a dynamic body it is lost.
    if (!b || !body->IsDynamic()) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::FORCE:
        b->applyCentralForce(f);
        break;
    case ForceMode::ACCELERATION:
        // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration of
        // 3 on mass 2 applies a force of 6, which gives 3 again.
        b->applyCentralForce(f * mass);
        break;
    case ForceMode::IMPULSE:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VELOCITY_CHANGE:
        b->setLinearVelocity(b->getLinearVelocity() + f);
        break;
    }
    b->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!Finite(torque)) {
        Log::Warning("#RigidBody# Torque " + Describe(torque) + " on '" + GetSceneObject().Name() + "' ignored");
        return;
    }
    btRigidBody* b = body ? body->Body() : nullptr;
    if (!b || !body->IsDynamic()) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::FORCE:
        b->applyTorque(t);
        break;
    case ForceMode::IMPULSE:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VELOCITY_CHANGE:
        b->setAngularVelocity(b->getAngularVelocity() + t);
        break;
    case ForceMode::ACCELERATION: {
        // Torque that gives this angular acceleration: the world inertia tensor times it.
        btMatrix3x3 inv = b->getInvInertiaTensorWorld();
        // A tensor with a determinant near zero has no usable inverse, so no torque is applied
        // then. With 0.5 on the diagonal the determinant is 0.125, the inverse has 2 there, and an
        // acceleration of 3 becomes a torque of 6.
        if (std::abs(inv.determinant()) > 1e-12f) b->applyTorque(inv.inverse() * t);
        break;
    }
    }
    b->activate(true);
}

bool RigidBody::IsSleeping() const {
    btRigidBody* b = body ? body->Body() : nullptr;
    return b && body->IsDynamic() && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    btRigidBody* b = body ? body->Body() : nullptr;
    if (!b || !body->IsDynamic()) return;
    // Both velocities are cleared first, so the body does not resume its old motion when it is
    // woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    btRigidBody* b = body ? body->Body() : nullptr;
    if (b) b->activate(true);
}

glm::vec3 RigidBody::WorldCenterOfMass() const {
    const Transform& t = GetTransform();
    // Without a PhysicsBody the centre is taken as the local origin, and the result is the
    // transform's position. The offset is rotated and moved, but not scaled.
    glm::vec3 com = body ? body->CenterOfMass() : glm::vec3(0.0f);
    return t.Position() + t.Rotation() * com;
}

void RigidBody::OnEnable() {
    if (body) return;
    PhysicsBody& b = PhysicsWorld::Instance().Acquire(GetSceneObject());
    // One object has one PhysicsBody, and the first rigid body to claim it keeps it. A second one
    // leaves its own `body` null, so its forces are ignored and its velocities stay pending.
    if (b.GetRigidBody() && b.GetRigidBody() != this) {
        Log::Warning("#RigidBody# '" + GetSceneObject().Name() + "' already has a rigid body; this one does nothing");
        return;
    }
    body = &b;
    body->SetRigidBody(this);
}

void RigidBody::OnDisable() {
    Detach();
}

void RigidBody::Changed() {
    if (body) body->MarkStale();
}

// Both OnDisable and the destructor come here; the null check makes the second call do nothing.
// The field is cleared before the calls out, so a call back into this component already finds it
// detached. The link is cut before the world is asked whether the PhysicsBody is still used.
void RigidBody::Detach() {
    if (!body) return;
    PhysicsBody* b = body;
    body = nullptr;
    b->SetRigidBody(nullptr);
    PhysicsWorld::Instance().ReleaseIfUnused(*b);
}
