/*
 * Turns one object's colliders and optional RigidBody into a single Bullet body and keeps its pose
 * in step with the Transform. Changes only set a stale flag; Rebuild, reached from BeforeStep or
 * Body(), then makes the Bullet body and its shapes anew. Around a step, BeforeStep carries
 * outside Transform moves into Bullet, AfterStep applies drag and WriteTransform brings the
 * simulated pose back. Both directions compare against lastPosition and lastRotation to tell
 * whether anything moved.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace {
// Bullet's defaults (0.8 units/s, 1 rad/s) would put small objects to sleep while still sliding.
constexpr float kLinearSleepThreshold = 0.1f;
constexpr float kAngularSleepThreshold = 0.15f;
// Colliders without volume (a flat hull) still weigh in the centre of mass, a little.
constexpr float kMinPartWeight = 1e-9f;
constexpr float kDefaultFriction = 0.6f;
}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& inWorld, SceneObject& owner) : world(inWorld), object(owner) {}

// Bullet's world holds a raw pointer to the body, so it has to leave the world before the members
// are freed.
PhysicsBody::~PhysicsBody() {
    if (body) world.Bullet().removeRigidBody(body.get());
}

void PhysicsBody::AddCollider(Collider& collider) {
    if (std::find(colliders.begin(), colliders.end(), &collider) == colliders.end()) colliders.push_back(&collider);
    stale = true;
}

void PhysicsBody::RemoveCollider(Collider& collider) {
    std::erase(colliders, &collider);
    stale = true;
}

void PhysicsBody::SetRigidBody(RigidBody* value) {
    rigidBody = value;
    stale = true;
}

btRigidBody* PhysicsBody::Body() {
    if (stale && !Unused()) Rebuild();
    return body.get();
}

// Bullet puts a body's origin at its centre of mass, so the object's position is shifted by the
// rotated offset. Unrotated, with centerOfMass (0, 1, 0), an object at height 2 gets a body at
// height 3; WriteTransform subtracts the same offset.
btTransform PhysicsBody::BodyPose(const glm::vec3& position, const glm::quat& rotation) const {
    return ToBt(position + rotation * centerOfMass, rotation);
}

void PhysicsBody::Rebuild() {
    stale = false;
    btDiscreteDynamicsWorld& bullet = world.Bullet();

    glm::vec3 linear{0.0f}, angular{0.0f};
    bool hadDynamicBody = body && dynamic;
    if (hadDynamicBody) {
        linear = ToGlm(body->getLinearVelocity());
        angular = ToGlm(body->getAngularVelocity());
    }
    // The world points to the body, the body to the root shape and the compound to its children,
    // so each is dropped before what it points to.
    if (body) bullet.removeRigidBody(body.get());
    body.reset();
    rootShape.reset();
    shapes.clear();

    kinematic = rigidBody && rigidBody->IsKinematic();
    dynamic = rigidBody && !kinematic;
    // Pending velocities are used up only when the body turns dynamic; one that already was keeps
    // the live velocities read above.
    if (dynamic && !hadDynamicBody) {
        linear = rigidBody->pendingVelocity;
        angular = rigidBody->pendingAngularVelocity;
        rigidBody->pendingVelocity = rigidBody->pendingAngularVelocity = glm::vec3(0.0f);
    }

    Transform& t = object.GetTransform();
    lastScale = t.LossyScale();
    std::vector<Collider::ShapePart> parts;
    for (Collider* c : colliders) {
        Collider::ShapePart part;
        if (c->BuildShape(lastScale, part) && part.shape) parts.push_back(std::move(part));
    }

    centerOfMass = glm::vec3(0.0f);
    if (dynamic && !parts.empty()) {
        glm::vec3 sum{0.0f};
        float total = 0.0f;
        // Volumes 1 and 3 with centroids at x = 0 and x = 4 give 12 / 4 = 3. The weight floor
        // keeps the total above zero when every part is flat.
        for (auto& p : parts) {
            float w = std::max(p.volume, kMinPartWeight);
            sum += p.centroid * w;
            total += w;
        }
        centerOfMass = sum / total;
    }

    if (parts.empty()) {
        rootShape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (auto& p : parts) {
            btTransform local;
            local.setIdentity();
            local.setOrigin(ToBt(p.offset - centerOfMass));
            compound->addChildShape(local, p.shape.get());
            // Moving the unique_ptr leaves the shape at its address, so the raw pointer just given
            // to the compound stays valid.
            shapes.push_back(std::move(p.shape));
        }
        rootShape = std::move(compound);
    }

    float mass = dynamic ? rigidBody->Mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        // btEmptyShape asserts when asked for an inertia, so a RigidBody without colliders gets
        // one directly. Left at zero, it would never turn under a torque.
        if (shapes.empty()) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
        } else {
            rootShape->calculateLocalInertia(mass, inertia);
        }
    }

    lastPosition = t.Position();
    lastRotation = t.Rotation();
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rootShape.get(), inertia);
    info.m_startWorldTransform = BodyPose(lastPosition, lastRotation);
    info.m_friction = colliders.empty() ? kDefaultFriction : colliders.front()->Friction();
    info.m_restitution = colliders.empty() ? 0.0f : colliders.front()->Bounciness();
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(this);

    if (kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    if (dynamic) {
        body->setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
        if (!rigidBody->UseGravity()) {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    // The flags have to be set by now: adding the body picks its collision group by whether it is
    // static or kinematic, and gives it the world's gravity unless BT_DISABLE_WORLD_GRAVITY is
    // set.
    bullet.addRigidBody(body.get());
    if (dynamic) {
        body->setLinearVelocity(ToBt(linear));
        body->setAngularVelocity(ToBt(angular));
    }
}

void PhysicsBody::BeforeStep() {
    if (Unused()) return;
    Transform& t = object.GetTransform();
    if (stale || t.LossyScale() != lastScale) {
        Rebuild();
        return;  // built at the Transform's pose
    }
    glm::vec3 p = t.Position();
    glm::quat r = t.Rotation();
    // Exact comparison works because WriteTransform stores what the Transform reads back, so a
    // pose written by physics does not count as an outside move.
    if (p == lastPosition && r == lastRotation) return;
    lastPosition = p;
    lastRotation = r;
    btVector3 oldMin, oldMax;
    body->getAabb(oldMin, oldMax);
    btTransform pose = BodyPose(p, r);
    body->setWorldTransform(pose);
    if (kinematic) {
        // Bullet derives the velocity it pushes with from the move since the last step.
        body->activate(true);
        return;
    }
    // Comes after the kinematic return because Bullet measures a kinematic body's velocity from
    // its interpolation transform to its world transform; setting both would make it push with no
    // velocity.
    body->setInterpolationWorldTransform(pose);
    if (dynamic) {
        body->activate(true);
    } else {
        world.Bullet().updateSingleAabb(body.get());
        // What rested on it where it was, and what it now touches where it is.
        btVector3 newMin, newMax;
        body->getAabb(newMin, newMax);
        newMin.setMin(oldMin);
        newMax.setMax(oldMax);
        world.WakeBodiesNear(*this, ToGlm(newMin), ToGlm(newMax));
    }
}

void PhysicsBody::AfterStep(float dt) {
    if (!dynamic || !body || !body->isActive()) return;
    // Drag 0.5 over a step of 1/60 s keeps about 0.9917 of the velocity. The clamp stops the body
    // dead, rather than reversing it, once drag times dt exceeds 1.
    float linear = std::max(0.0f, 1.0f - rigidBody->Drag() * dt);
    float angular = std::max(0.0f, 1.0f - rigidBody->AngularDrag() * dt);
    body->setLinearVelocity(body->getLinearVelocity() * linear);
    body->setAngularVelocity(body->getAngularVelocity() * angular);
}

void PhysicsBody::WriteTransform() {
    if (!dynamic || !body || stale) return;
    const btTransform& pose = body->getWorldTransform();
    glm::quat r = ToGlm(pose.getRotation());
    glm::vec3 p = ToGlm(pose.getOrigin()) - r * centerOfMass;
    Transform& t = object.GetTransform();
    if (p == lastPosition && r == lastRotation) return;
    t.SetPosition(p);
    t.SetRotation(r);
    // Read back: the parent chain rounds, and the next step must see these exact values as ours.
    lastPosition = t.Position();
    lastRotation = t.Rotation();
}

void PhysicsBody::OnWorldGravityChanged() {
    if (!body || !dynamic || !rigidBody->UseGravity()) return;
    body->setGravity(world.Bullet().getGravity());
    // Bullet does not integrate sleeping bodies, so without this one would stay put under the new
    // gravity.
    body->activate(true);
}
