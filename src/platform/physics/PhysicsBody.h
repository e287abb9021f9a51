#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

class Collider;
class PhysicsWorld;
class RigidBody;
class SceneObject;
class btCollisionShape;
class btRigidBody;
class btTransform;

// Engine-internal: the Bullet body of one scene object, shared by its RigidBody (at most one) and
// its colliders. Without a RigidBody the colliders form a static body; with a kinematic one, a
// body moved only by its Transform; otherwise a dynamic body whose centre of mass is the
// volume-weighted centroid of its colliders. Changes to either side mark it stale; it is rebuilt
// (keeping its velocity) before the next step or the next query that needs it.
class PhysicsBody {
public:
    PhysicsBody(PhysicsWorld& world, SceneObject& object);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    SceneObject& Object() const { return object; }

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void SetRigidBody(RigidBody* rigidBody);
    RigidBody* GetRigidBody() const { return rigidBody; }
    bool Unused() const { return !rigidBody && colliders.empty(); }
    void MarkStale() { stale = true; }

    // The Bullet body, rebuilt first when stale.
    btRigidBody* Body();
    // As it is now, possibly stale or absent.
    btRigidBody* BulletBody() const { return body.get(); }
    bool IsDynamic() const { return dynamic; }
    // In the object's own (scaled) axes.
    glm::vec3 CenterOfMass() const { return centerOfMass; }

    // Step hooks, called by PhysicsWorld in this order.
    void BeforeStep();
    void AfterStep(float dt);
    void WriteTransform();

    void OnWorldGravityChanged();

private:
    void Rebuild();
    btTransform BodyPose(const glm::vec3& position, const glm::quat& rotation) const;

    PhysicsWorld& world;
    SceneObject& object;
    RigidBody* rigidBody = nullptr;
    std::vector<Collider*> colliders;
    bool stale = true;
    bool dynamic = false;
    bool kinematic = false;
    glm::vec3 centerOfMass{0.0f};
    // The pose last taken from or written to the Transform; any other pose there was set by
    // someone else and moves the body.
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lastScale{1.0f};
    // Declared so that the body goes first, then the compound, then the shapes it points to.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> rootShape;
    std::unique_ptr<btRigidBody> body;
};
