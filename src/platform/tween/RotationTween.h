#pragma once
#include "platform/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>

class Transform;

enum class RotateMode {
    // The shortest way from the start to the end orientation (at most half a turn).
    FAST,
    // Euler angles move from the start angles to the given ones, so 0 to 720 turns twice.
    FAST_BEYOND_360,
};

// Turns a transform, in its local space or in the world.
class RotationTween : public Tween {
public:
    RotationTween(Transform& transform, bool world, const glm::vec3& endEuler, RotateMode mode, float duration);
    RotationTween(Transform& transform, bool world, const glm::quat& end, float duration);

    // Takes Euler angles in degrees (vec3).
    bool SetFrom(const TweenValue& value, bool applyNow) override;

protected:
    void Begin() override;
    void Apply(float t) override;

private:
    glm::vec3 CurrentEuler() const;
    glm::quat CurrentRotation() const;
    void Write(const glm::quat& q);

    Transform* transform;
    bool world;
    RotateMode mode;
    glm::vec3 endEuler{0.0f};
    glm::quat endRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool endIsQuat = false;
    glm::vec3 fromEuler{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasFrom = false;
    glm::vec3 toEuler{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
