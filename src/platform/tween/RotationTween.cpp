/*
 * Rotates a transform by blending either orientations or Euler angles. Begin settles start and end
 * in both forms, preferring a start given through SetFrom to the transform's current one, and
 * Apply then uses the form that the mode calls for.
 */
#include "platform/tween/RotationTween.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

RotationTween::RotationTween(Transform& transform, bool world, const glm::vec3& endEuler, RotateMode mode,
                             float duration)
    : Tween(duration), transform(&transform), world(world), mode(mode), endEuler(endEuler) {
    Guard(&transform.GetSceneObject());
}

// A quaternion cannot express extra turns, so the mode is FAST.
RotationTween::RotationTween(Transform& transform, bool world, const glm::quat& end, float duration)
    : Tween(duration), transform(&transform), world(world), mode(RotateMode::FAST), endRotation(end), endIsQuat(true) {
    Guard(&transform.GetSceneObject());
}

glm::vec3 RotationTween::CurrentEuler() const {
    return world ? transform->EulerAngles() : transform->LocalEulerAngles();
}

glm::quat RotationTween::CurrentRotation() const { return world ? transform->Rotation() : transform->LocalRotation(); }

void RotationTween::Write(const glm::quat& q) {
    if (world) {
        transform->SetRotation(q);
    } else {
        transform->SetLocalRotation(q);
    }
}

// Values other than a vec3 are refused and change nothing.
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
        // Multiplying on the right applies the relative turn about the start orientation's own
        // axes.
        toRotation = Relative() ? fromRotation * endRotation : endRotation;
        toEuler = Euler::FromQuat(toRotation);
    } else {
        toEuler = Relative() ? fromEuler + endEuler : endEuler;
        toRotation = Euler::ToQuat(toEuler);
    }
}

void RotationTween::Apply(float t) {
    float e = Eased(t);
    // The stored end is written without interpolation rounding, but only if the eased value is
    // also exactly 1.
    bool end = t >= 1.0f && e == 1.0f;
    // From 0 to 720, halfway is 360 here; as orientations both ends are equal, and slerp would not
    // turn at all.
    if (mode == RotateMode::FAST_BEYOND_360) {
        Write(Euler::ToQuat(end ? toEuler : fromEuler + (toEuler - fromEuler) * e));
    } else {
        Write(end ? toRotation : glm::slerp(fromRotation, toRotation, e));
    }
}
