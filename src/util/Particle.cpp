/*
 * Moves a scene object along a cubic curve with a coroutine that runs once per frame. Init stores
 * the flight's data and builds the path, then Play starts the coroutine, which speeds up, places
 * and scales the object until the timer passes 1 and then ends the flight through Destroy.
 */
#include "util/Particle.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/DebugDraw.h"
#include "util/ParticleTarget.h"

#include <algorithm>

namespace Quillfen::Utils {

glm::vec3 Particle::Bezier::GetPoint(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

void Particle::Bezier::DrawDebug(float time) const {
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f), yellow(1.0f, 1.0f, 0.0f, 1.0f);
    DebugDraw::Line(p0, p1, red, time);
    DebugDraw::Line(p2, p3, red, time);
    glm::vec3 previous = GetPoint(0.0f);
    for (int k = 1; k <= CURVE_SEGMENTS; ++k) {
        // k / N rather than k * 0.01: the last piece ends exactly at p3.
        glm::vec3 next = GetPoint(static_cast<float>(k) / CURVE_SEGMENTS);
        DebugDraw::Line(previous, next, yellow, time);
        previous = next;
    }
}

Particle* Particle::Init(float delay, AnimationCurve positionCurve_, AnimationCurve scaleCurve_, glm::vec3 origin,
                         glm::vec3 target, std::function<void()> callback_, ParticleTarget* particleTarget_) {
    particleTarget = particleTarget_;
    callback = std::move(callback_);
    GetTransform().SetPosition(origin);
    positionCurve = std::move(positionCurve_);
    scaleCurve = std::move(scaleCurve_);
    speed = 0.2f;
    timer = 0.0f;
    // Leaves the origin towards +x and arrives at the target moving up, from below it.
    bezier.p0 = origin;
    bezier.p1 = origin + glm::vec3(1, 0, 0) * TangentStrength;
    bezier.p2 = target + glm::vec3(0, -1, 0) * TangentStrength;
    bezier.p3 = target;
    Play(delay, 1.0f);
    return this;
}

void Particle::Play(float delay, float accel) {
    // Stops a flight already under way, so that two coroutines do not advance the same timer.
    // Timer and speed are not reset here, which is why Init sets them first.
    routine.Stop();
    routine = StartRoutine(coPlay(delay, accel));
}

Routine Particle::coPlay(float delay, float accel) {
    if (delay > 0.0f) co_await WaitSeconds{delay};
    while (timer < 1.0f) {
        float dt = Time::DeltaTime();
        // From speed 0.2 with accel 1 the timer reaches 1 after about 1.2 seconds (0.2t + t²/2 =
        // 1), before speed gets to the default cap of 3.
        if (speed < speedMax) speed += accel * dt;
        timer += speed * dt;
        // GetPoint clamps the eased value, so a position curve that overshoots 1 holds at the
        // target; the scale below is not clamped.
        GetTransform().SetPosition(bezier.GetPoint(positionCurve.Evaluate(timer)));
        GetTransform().SetLocalScale(glm::vec3(scaleCurve.Evaluate(timer)));
        if (timer > 1.0f) {
            // Moved out of the member before the call, so clearing callback in Destroy() cannot
            // wipe the function while it runs.
            if (auto cb = std::exchange(callback, nullptr)) cb();
            // Has to come before Destroy(), which resets particleTarget.
            if (ParticleTarget* target = particleTarget.Get()) target->Blink();
            Destroy();
            co_return;
        }
        co_await NextFrame{};
    }
}

void Particle::Destroy() {
    particleTarget.Reset();
    callback = nullptr;
    positionCurve = {};
    scaleCurve = {};
    routine.Stop();
    timer = 0.0f;
    SceneObject::Destroy(&GetSceneObject());
}

}  // namespace Quillfen::Utils
