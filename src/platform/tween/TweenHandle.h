#pragma once
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>
#include <type_traits>

class Transform;

// Observes and steers a tween without keeping it alive: once the tween has ended every query
// answers "not active" and every setter does nothing. Setters return the handle for chaining:
//   Tweens::MoveLocal(t, {0, 1, 0}, 0.5f).SetEase(Ease::OUT_BACK).SetDelay(0.4f).OnComplete(...);
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> target) : tween(std::move(target)) {}

    bool IsActive() const;
    bool IsPlaying() const;
    float Duration() const;
    float Elapsed() const;

    TweenHandle& SetEase(Ease ease);
    // Overshoot of the back eases (the default swings about 10 % past the end).
    TweenHandle& SetEase(Ease ease, float overshoot);
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    // Real time runs on while the game's time scale is 0.
    TweenHandle& SetRealTime(bool realTime = true);
    // The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    // Starts from `value` instead of the current value; by default shows it at once.
    TweenHandle& From(const TweenValue& value, bool applyNow = true);

    // The object the tween belongs to: destroying it ends the tween; Tweens::Kill(object) too.
    TweenHandle& SetTarget(const Object* object);
    // A tag to stop a group of tweens with Tweens::Kill(tag).
    template <typename T>
    TweenHandle& SetTag(const T* tag) {
        if (auto t = tween.lock()) t->SetTag(KeyOf(tag));
        return *this;
    }

    TweenHandle& OnStart(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    // Ends the tween where it is; with `complete` it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    // Forgets the tween (it runs on).
    void Reset() { tween.reset(); }

    std::shared_ptr<Tween> Lock() const { return tween.lock(); }

    // The key by which an object is known to Tweens::Kill: objects by their Object base (the
    // same address whichever of their classes the caller holds), transforms by their scene
    // object, anything else by its address.
    template <typename T>
    static const void* KeyOf(const T* key) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(key);
        } else if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
            return TransformKey(key);
        } else {
            return key;
        }
    }

private:
    static const void* TransformKey(const Transform* transform);

    std::weak_ptr<Tween> tween;
};
