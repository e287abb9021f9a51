#pragma once
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

#include <memory>

class PhysicsBody;
class btCollisionShape;

// Base of the collision shapes. A collider on an object without a RigidBody is static (it still
// follows its Transform when moved, waking bodies resting on it); with a RigidBody it is part of
// that body. Shapes follow the object's scale at the time the body is built, and again whenever
// the scale changes.
class Collider : public Component {
public:
    ~Collider() override;

    glm::vec3 Center() const { return center; }
    void SetCenter(const glm::vec3& value);
    // Coulomb friction and restitution of the body; a body with several colliders uses its first's.
    float Friction() const { return friction; }
    void SetFriction(float value);
    float Bounciness() const { return bounciness; }
    void SetBounciness(float value);

    void OnEnable() override;
    void OnDisable() override;

    struct ShapePart {
        std::unique_ptr<btCollisionShape> shape;
        glm::vec3 offset{0.0f};    // where the shape's origin sits in the object's scaled axes
        glm::vec3 centroid{0.0f};  // in the same axes
        float volume = 0.0f;
    };

protected:
    // Tells the body to rebuild with the new shape.
    void ShapeChanged();

private:
    friend class PhysicsBody;
    // False when the collider has nothing to collide with; it then says why in the log (once).
    virtual bool BuildShape(const glm::vec3& scale, ShapePart& part) = 0;
    void Detach();

    PhysicsBody* body = nullptr;
    glm::vec3 center{0.0f};
    float friction = 0.6f;
    float bounciness = 0.0f;
};
