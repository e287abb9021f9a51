#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/glm.hpp>

#include <functional>

namespace Quillfen::Utils {

class ParticleTarget;

// Flies its scene object from a world point to a point of the display along a cubic Bezier path,
// scaling it on the way; on arrival calls back once, pulses the target and destroys the object
// for good (particles are not pooled). An object destroyed before arrival never calls back.
class Particle : public Component {
public:
    struct Bezier {
        glm::vec3 p0{0.0f}, p1{0.0f}, p2{0.0f}, p3{0.0f};

        // t is clamped to [0, 1].
        glm::vec3 GetPoint(float t) const;
        // Shows the path in the debug-line view for `time` seconds of game time: the tangents
        // p0-p1 and p2-p3 in red, the curve in yellow as CURVE_SEGMENTS straight pieces.
        void DrawDebug(float time) const;

        static constexpr int CURVE_SEGMENTS = 100;
    };

    float TangentStrength = 1.0f;
    float speedMax = 3.0f;

    // origin and target are world positions; the flight starts after `delay` seconds of game time.
    Particle* Init(float delay, AnimationCurve positionCurve, AnimationCurve scaleCurve, glm::vec3 origin,
                   glm::vec3 target, std::function<void()> callback, ParticleTarget* particleTarget);
    void Play(float delay, float accel);
    void Destroy();

    float Timer() const { return timer; }
    float Speed() const { return speed; }
    const Bezier& Path() const { return bezier; }

private:
    Routine coPlay(float delay, float accel);

    float timer = 0.0f;
    Bezier bezier;
    float speed = 0.0f;
    Ref<ParticleTarget> particleTarget;
    std::function<void()> callback;
    AnimationCurve positionCurve;
    AnimationCurve scaleCurve;
    RoutineHandle routine;
};

}  // namespace Quillfen::Utils
