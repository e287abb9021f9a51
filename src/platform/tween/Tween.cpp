/*
 * Runs the life of a tween from waiting through playing to complete or killed. Step and Complete
 * both start a waiting tween through StartIfDue, so Begin runs once and before the first Apply.
 * Callbacks and setters may end the tween, which is why its state is checked again after they
 * return.
 */
#include "platform/tween/Tween.h"

namespace {
// Frame times summed in floating point fall a hair short of a duration they should reach.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

void Tween::SetEase(Ease value, float overshootValue) {
    ease = value;
    overshoot = overshootValue;
    // Eased prefers a curve, so an old one has to go for the named ease to count.
    curve.reset();
}

void Tween::SetEase(const AnimationCurve& value) {
    curve = value;
}

void Tween::SetTarget(const Object* object) {
    target = Ref<const Object>(object);
    // The flag tells a tween that never had a target from one whose target is gone.
    hasTarget = object != nullptr;
}

void Tween::Guard(const Object* object) {
    guard = Ref<const Object>(object);
    hasGuard = object != nullptr;
}

bool Tween::Matches(const void* key) const {
    if (!key) return false;
    return tag == key || (hasTarget && static_cast<const void*>(target.Get()) == key);
}

bool Tween::SetFrom(const TweenValue&, bool) {
    return false;
}

float Tween::Eased(float t) const {
    if (curve) return curve->Evaluate(t);
    return Easing::Evaluate(ease, t, overshoot);
}

bool Tween::TargetLost() const {
    return (hasTarget && !target) || (hasGuard && !guard);
}

bool Tween::StartIfDue() {
    // Set first, so that a Complete called from the start callback does not begin the tween again.
    state = State::PLAYING;
    Begin();
    if (onStart) {
        // The copy keeps the running function alive if it replaces the stored callback.
        auto callback = onStart;
        callback();
    }
    if (!IsActive()) return false;
    if (TargetLost()) {
        Kill(false);
        return false;
    }
    return true;
}

bool Tween::Step(float dt) {
    if (!IsActive()) return false;
    if (TargetLost()) {
        Kill(false);
        return false;
    }
    if (paused) return true;
    if (dt < 0.0f) dt = 0.0f;
    if (state == State::WAITING) {
        // With a delay of 0.5 and 0.48 already waited, a frame of 0.05 leaves 0.03 for the
        // animation.
        delayElapsed += dt;
        if (delayElapsed + TIME_EPSILON < delay) return true;
        // The part of this frame left after the delay counts towards the animation.
        dt = static_cast<float>(delayElapsed > delay ? delayElapsed - delay : 0.0);
        if (!StartIfDue()) return false;
    }
    elapsed += dt;
    // A duration of 0 is done on the first step and applies 1 without dividing.
    bool done = elapsed + TIME_EPSILON >= duration;
    if (done) elapsed = duration;
    Apply(duration > 0.0f && !done ? static_cast<float>(elapsed / duration) : 1.0f);
    if (!IsActive()) return false;
    if (onUpdate) {
        auto callback = onUpdate;
        callback();
        if (!IsActive()) return false;
    }
    if (done) {
        Finish();
        return false;
    }
    return true;
}

void Tween::Complete() {
    if (!IsActive()) return;
    if (TargetLost()) {
        Kill(false);
        return;
    }
    // Completing early skips the remaining delay but still captures the start values.
    if (state == State::WAITING && !StartIfDue()) return;
    elapsed = duration;
    Apply(1.0f);
    if (IsActive()) Finish();
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        Complete();
        return;
    }
    state = State::KILLED;
    OnKilled();
}

void Tween::Finish() {
    // Set before the callback, so a Kill or Complete made from inside it does nothing.
    state = State::COMPLETE;
    if (onComplete) {
        auto callback = onComplete;
        callback();
    }
}
