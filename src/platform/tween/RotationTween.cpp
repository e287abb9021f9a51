/*
 * Turns a transform between two orientations, each held both as Euler angles and as a quaternion.
 * Begin settles the two ends once, and Apply then blends the angles or the quaternions, depending
 * on the mode. The transform is kept as a raw pointer, so both constructors guard its scene
 * object.
 */
#include "platform/tween/RotationTween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

RotationTween::RotationTween(Transform& turned, bool inWorld, const glm::vec3& endAngles, RotateMode rotateMode,
                             float seconds)
    : Tween(seconds), transform(&turned), world(inWorld), mode(rotateMode), endEuler(endAngles) {
    Guard(&turned.GetSceneObject());
}

RotationTween::RotationTween(Transform& turned, bool inWorld, const glm::quat& end, float seconds)
    : Tween(seconds), transform(&turned), world(inWorld), mode(RotateMode::FAST), endRotation(end), endIsQuat(true) {
    Guard(&turned.GetSceneObject());
}

glm::vec3 RotationTween::CurrentEuler() const {
    return world ? transform->EulerAngles() : transform->LocalEulerAngles();
}

glm::quat RotationTween::CurrentRotation() const {
    return world ? transform->Rotation() : transform->LocalRotation();
}

void RotationTween::Write(const glm::quat& q) {
    if (world) {
        transform->SetRotation(q);
    } else {
        transform->SetLocalRotation(q);
    }
}

bool RotationTween::SetFrom(const TweenValue& value, bool applyNow) {
    const glm::vec3* euler = std::get_if<glm::vec3>(&value);
    if (!euler) return false;
    fromEuler = *euler;
    fromRotation = Euler::ToQuat(*euler);
    hasFrom = true;
    if (applyNow && !TargetLost()) Write(fromRotation);
    return true;
}

void RotationTween::Begin() {
    if (!hasFrom) {
        fromEuler = CurrentEuler();
        fromRotation = CurrentRotation();
    }
    if (endIsQuat) {
        // Multiplying on the right turns about the start orientation's own axes. Relative Euler
        // angles are added per component instead.
        toRotation = Relative() ? fromRotation * endRotation : endRotation;
        toEuler = Euler::FromQuat(toRotation);
    } else {
        toEuler = Relative() ? fromEuler + endEuler : endEuler;
        toRotation = Euler::ToQuat(toEuler);
    }
}

void RotationTween::Apply(float t) {
    float e = Eased(t);
    // An animation curve may end at a value other than 1, and then that value is shown instead of
    // the exact end.
    bool end = t >= 1.0f && e == 1.0f;
    if (mode == RotateMode::FAST_BEYOND_360) {
        // Blending angles keeps whole turns: 0 to 720 at e = 0.5 gives 360, whereas the two
        // quaternions describe the same orientation.
        Write(Euler::ToQuat(end ? toEuler : fromEuler + (toEuler - fromEuler) * e));
    } else {
        Write(end ? toRotation : glm::slerp(fromRotation, toRotation, e));
    }
}
