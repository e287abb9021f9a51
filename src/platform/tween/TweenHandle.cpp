/*
 * Forwards calls to a tween held by a weak pointer. Each call locks it first, and the resulting
 * shared pointer keeps the tween alive until the call returns, even if a callback makes its owner
 * let go of it.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

bool TweenHandle::IsActive() const {
    auto t = tween.lock();
    return t && t->IsActive();
}

bool TweenHandle::IsPlaying() const {
    auto t = tween.lock();
    return t && t->IsPlaying();
}

float TweenHandle::Duration() const {
    auto t = tween.lock();
    // Zero can also be the duration of a live tween, so IsActive is the way to tell whether it
    // still runs.
    return t ? t->Duration() : 0.0f;
}

float TweenHandle::Elapsed() const {
    auto t = tween.lock();
    return t ? t->Elapsed() : 0.0f;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // Also resets an overshoot set earlier to the default.
    return SetEase(ease, Easing::DEFAULT_OVERSHOOT);
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshoot) {
    if (auto t = tween.lock()) t->SetEase(ease, overshoot);
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (auto t = tween.lock()) t->SetEase(curve);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The delay is read only while the tween waits, and a sequence reads it once on placing the
    // tween, so set it before either.
    if (auto t = tween.lock()) t->SetDelay(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (auto t = tween.lock()) t->SetRealTime(realTime);
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (auto t = tween.lock()) t->SetRelative(relative);
    return *this;
}

TweenHandle& TweenHandle::From(const TweenValue& value, bool applyNow) {
    if (auto t = tween.lock()) t->SetFrom(value, applyNow);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* object) {
    // Null clears the target, after which only a guarded object can end the tween by disappearing.
    if (auto t = tween.lock()) t->SetTarget(object);
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (auto t = tween.lock()) t->OnStart(std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto t = tween.lock()) t->OnUpdate(std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto t = tween.lock()) t->OnComplete(std::move(callback));
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto t = tween.lock()) t->Kill(complete);
}

void TweenHandle::Complete() {
    if (auto t = tween.lock()) t->Complete();
}

void TweenHandle::Pause() {
    // A paused tween counts neither delay nor elapsed time, but Complete and Kill still work on
    // it.
    if (auto t = tween.lock()) t->SetPaused(true);
}

void TweenHandle::Play() {
    if (auto t = tween.lock()) t->SetPaused(false);
}

const void* TweenHandle::TransformKey(const Transform* transform) {
    // Keys are compared as plain addresses, so the cast to Object must match the one in KeyOf. A
    // null key matches no tween.
    return transform ? static_cast<const Object*>(&transform->GetSceneObject()) : nullptr;
}
