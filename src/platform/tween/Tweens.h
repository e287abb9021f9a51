#pragma once
#include "platform/tween/RotationTween.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <type_traits>

class Object;
class Transform;

// The tween manager and the ways to make tweens. Main thread only.
//
// Every live tween is stepped once a frame in the engine's TWEENS stage (after routines, before
// late updates), by game time or, with SetRealTime, by real time. The stage is added with the
// first tween and lives as long as the engine run: Engine::Reset drops it together with every
// tween, so no tween outlives the run that made it. A tween made during a frame before that stage
// is stepped in the same frame by the whole frame time; one made inside a tween callback starts
// with the next frame.
//
// A tween ends when it completes, when it is killed, or when its target (or the transform it
// moves) is destroyed; in the last case it just stops, without its completion callback.
// Tweens start from the value found when their delay is over, unless given From().
class Tweens {
public:
    // A value through a getter and a setter: float, vec2, vec3 or vec4 (colours are vec4).
    template <TweenableValue T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return Add(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
    }

    // Transforms. The tween's target is the transform's scene object.
    static TweenHandle Move(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle MoveLocal(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, const glm::vec3& end, float duration);
    static TweenHandle Scale(Transform& transform, float end, float duration);
    // Euler angles in degrees. FAST takes the shortest way; FAST_BEYOND_360 moves the angles, so
    // that 0 to 720 about one axis spins twice.
    static TweenHandle Rotate(Transform& transform, const glm::vec3& endEuler, float duration,
                              RotateMode mode = RotateMode::FAST);
    static TweenHandle RotateLocal(Transform& transform, const glm::vec3& endEuler, float duration,
                                   RotateMode mode = RotateMode::FAST);
    static TweenHandle RotateLocal(Transform& transform, const glm::quat& end, float duration);

    // Punch and shake of a vector value; they always come back to where they began.
    static TweenHandle Punch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                             const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
                             const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f,
                             bool snapping = false, bool fadeOut = true);
    // On the local position and scale of a transform.
    static TweenHandle PunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenHandle ShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                                     float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // Runs `action` once after `delay` seconds; Kill() on the handle cancels it.
    static TweenHandle DelayedCall(float delay, std::function<void()> action, bool realTime = false);
    static SequenceHandle CreateSequence();

    // Ends every running tween whose target or tag is `key` (see TweenHandle::KeyOf); with
    // `complete` they jump to their end first. Tweens inside sequences are reached through their
    // sequence. Returns how many were ended.
    template <typename T>
    static int Kill(const T* key, bool complete = false) {
        return KillKey(TweenHandle::KeyOf(key), complete);
    }
    static int KillAll(bool complete = false);
    template <typename T>
    static bool IsTweening(const T* key) {
        return IsTweeningKey(TweenHandle::KeyOf(key));
    }
    // Running tweens, sequences counting as one.
    static int ActiveCount();

    // Takes over a tween made by hand; the factories above call it.
    static TweenHandle Add(std::shared_ptr<Tween> tween);

private:
    static int KillKey(const void* key, bool complete);
    static bool IsTweeningKey(const void* key);
};
