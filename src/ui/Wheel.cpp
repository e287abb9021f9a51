/*
 * Turns a wheel to a chosen slot and moves a pointer against it. Init stores the slot, Spin builds
 * a tween sequence from it, and the sequence's completion clears the flag that blocks a second
 * Spin. Update works apart from this: it reads the wheel's current angle to play peg clicks and
 * set the pointer.
 */
#include "ui/Wheel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "util/Utilities.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Critically damped approach of `target` (a spring that never overshoots), carrying `velocity`
// between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): x = 1 gives about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

}  // namespace

Wheel* Wheel::Init(int slot) {
    spinning = false;
    slotToWin = std::clamp(slot, 0, 7) + 1;
    ticks = 0;
    return this;
}

void Wheel::Spin() {
    std::uniform_real_distribution<float> pick(25.0f, 52.0f);
    Spin(pick(Quillfen::Utils::Utilities::Random()));
}

void Wheel::Spin(float r) {
    if (spinning || !wheel) return;
    spinning = true;
    seq.Kill();
    seq = Tweens::CreateSequence();
    float slot = static_cast<float>(slotToWin) * SEGMENT;
    // Four full turns plus the slot's angle plus r: with r = 30 the target is 1470 degrees beyond
    // the slot's angle.
    TweenHandle spin =
        Tweens::RotateLocal(*wheel, {0.0f, 0.0f, r + 1440.0f + slot}, SPIN_TIME, RotateMode::FAST_BEYOND_360);
    if (spinCurve.Length() >= 2)
        spin.SetEase(spinCurve);
    else
        spin.SetEase(Ease::OUT_QUAD);
    seq.Append(spin);
    // A larger r is eased back to ROLL_BACK_FROM; the four turns can be left out because they end
    // at the same orientation.
    if (r > ROLL_BACK_FROM) {
        seq.Append(Tweens::RotateLocal(*wheel, {0.0f, 0.0f, ROLL_BACK_FROM + slot}, ROLL_BACK_TIME, RotateMode::FAST)
                       .SetEase(Ease::IN_OUT_SINE));
    }
    seq.SetTarget(this);
    seq.OnComplete([this] { GiveReward(); });
}

// The game grants nothing for a spin: it only ends it.
void Wheel::GiveReward() {
    spinning = false;
}

void Wheel::Update() {
    if (!wheel) return;
    float z = wheel->LocalEulerAngles().z;
    float t0 = dialCurve.Length() > 0 ? dialCurve.Keys().front().time : 0.0f;
    float m = std::fmod(z - t0, SEGMENT);
    float d = dialCurve.Length() > 0 ? dialCurve.Evaluate(t0 + m) : 0.0f;
    // While m climbs through a segment only the first rise clicks; the drop at the next segment's
    // start re-arms it.
    if (previousAngle < m && !sound) {
        if (audioSource && clipPeg) audioSource->PlayOneShot(clipPeg);
        ++ticks;
        sound = true;
    } else if (previousAngle > m && sound) {
        sound = false;
    }
    previousAngle = m;
    float dt = Time::DeltaTime();
    // The pointer falls to a lower dial value at once and is damped only on the way up, starting
    // from the speed of the fall.
    if (d < dialAngle) {
        angularSpeed = dt > 0.0f ? (d - dialAngle) / dt : 0.0f;
        dialAngle = d;
    } else {
        dialAngle = SmoothDamp(dialAngle, d, angularSpeed, POINTER_SMOOTHING, dt);
    }
    if (wedge) wedge->SetLocalEulerAngles({0.0f, 0.0f, dialAngle});
}

void Wheel::Destroy() {
    // The completion callback captures this wheel, so the sequence is stopped before the wheel can
    // return to its pool.
    seq.Kill();
    seq = {};
    spinning = false;
    // Embedded in a dialog's template, the wheel has no pool of its own to go back to.
    if (!PoolKey().empty()) Quillfen::Utils::Poolable::Destroy();
}
