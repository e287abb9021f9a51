#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// A start value handed to a tween before it begins (TweenHandle::From).
using TweenValue = std::variant<float, glm::vec2, glm::vec3, glm::vec4>;

// One animation over time. The base keeps the clock (delay, elapsed time, completion, callbacks,
// target and tag); a subclass turns progress into values in Apply(t). Tweens are shared objects
// owned by the tween manager (Tweens) or by the sequence they were put in; callers hold a
// TweenHandle.
class Tween {
public:
    Tween() = default;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Advances this tween's clock by dt seconds. False once it has ended (completed or killed).
    // A tween whose target is gone ends here without touching anything.
    bool Step(float dt);
    // Jumps to the end: the end values are applied and the completion callback runs.
    void Complete();
    // Ends the tween where it is; no completion callback unless `complete`.
    void Kill(bool complete = false);

    bool IsActive() const { return state == State::WAITING || state == State::PLAYING; }
    bool IsPlaying() const { return IsActive() && !paused; }
    bool IsComplete() const { return state == State::COMPLETE; }
    bool HasStarted() const { return state != State::WAITING; }
    float Elapsed() const { return static_cast<float>(elapsed); }

    float Duration() const { return duration; }
    float Delay() const { return delay; }
    // The span a tween occupies inside a sequence.
    float TotalDuration() const { return delay + duration; }

    void SetDelay(float seconds) { delay = seconds > 0.0f ? seconds : 0.0f; }
    void SetEase(Ease value, float overshootValue = Easing::DEFAULT_OVERSHOOT);
    void SetEase(const AnimationCurve& value);
    void SetRealTime(bool value) { realTime = value; }
    bool RealTime() const { return realTime; }
    void SetPaused(bool value) { paused = value; }
    void SetRelative(bool value) { relative = value; }

    // The object the tween animates: when it is destroyed the tween dies with it.
    void SetTarget(const Object* object);
    const Object* Target() const { return target.Get(); }
    // An owner key for stopping groups of tweens together (Tweens::Kill).
    void SetTag(const void* value) { tag = value; }
    const void* Tag() const { return tag; }
    // Whether Tweens::Kill(key) reaches this tween.
    bool Matches(const void* key) const;

    // Objects the tween touches besides its target; if any is gone the tween ends untouched.
    void Guard(const Object* object);

    // Returns false when the value type does not fit this tween.
    virtual bool SetFrom(const TweenValue& value, bool applyNow);

    void OnStart(std::function<void()> callback) { onStart = std::move(callback); }
    void OnUpdate(std::function<void()> callback) { onUpdate = std::move(callback); }
    void OnComplete(std::function<void()> callback) { onComplete = std::move(callback); }

    // Set when a sequence took the tween over; the manager no longer steps it.
    bool Nested() const { return nested; }
    void SetNested() { nested = true; }

protected:
    explicit Tween(float seconds) : duration(seconds > 0.0f ? seconds : 0.0f) {}

    // Runs once when the delay is over, before the first Apply: capture start values here.
    virtual void Begin() {}
    // Shows progress t in [0, 1] of the duration (1 exactly on the last call).
    virtual void Apply(float t) = 0;
    virtual void OnKilled() {}

    // The ease applied to progress t.
    float Eased(float t) const;
    bool Relative() const { return relative; }
    bool TargetLost() const;
    void SetDuration(float seconds) { duration = seconds > 0.0f ? seconds : 0.0f; }

private:
    enum class State { WAITING, PLAYING, COMPLETE, KILLED };

    bool StartIfDue();
    void Finish();

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Easing::DEFAULT;
    float overshoot = Easing::DEFAULT_OVERSHOOT;
    std::optional<AnimationCurve> curve;
    bool realTime = false;
    bool paused = false;
    bool relative = false;
    bool nested = false;

    bool hasTarget = false;
    Ref<const Object> target;
    bool hasGuard = false;
    Ref<const Object> guard;
    const void* tag = nullptr;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    State state = State::WAITING;
    double delayElapsed = 0.0;
    double elapsed = 0.0;
};
