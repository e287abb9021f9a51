/*
 * Ties a collider to the PhysicsBody it shares with its object's other physics components.
 * Enabling joins that body; disabling or destruction leaves it. Setters only mark the body stale,
 * so a new value reaches Bullet at the next rebuild.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace {
float Finite(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}
}  // namespace

Collider::~Collider() {
    Detach();
}

void Collider::SetCenter(const glm::vec3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) return;
    center = value;
    ShapeChanged();
}

void Collider::SetFriction(float value) {
    friction = std::max(0.0f, Finite(value, friction));
    ShapeChanged();
}

void Collider::SetBounciness(float value) {
    bounciness = std::clamp(Finite(value, bounciness), 0.0f, 1.0f);
    ShapeChanged();
}

void Collider::OnEnable() {
    if (body) return;
    body = &PhysicsWorld::Instance().Acquire(GetSceneObject());
    body->AddCollider(*this);
}

void Collider::OnDisable() {
    Detach();
}

void Collider::ShapeChanged() {
    if (body) body->MarkStale();
}

void Collider::Detach() {
    if (!body) return;
    PhysicsBody* b = body;
    // Cleared first so that a second Detach, from the destructor after OnDisable, returns at once.
    // The release comes last because it may delete the body.
    body = nullptr;
    b->RemoveCollider(*this);
    PhysicsWorld::Instance().ReleaseIfUnused(*b);
}
