#pragma once
#include "platform/core/AnimationCurve.h"
#include "platform/tween/SequenceHandle.h"
#include "util/Poolable.h"

#include <memory>

class AudioClip;
class AudioSource;
class Transform;

// A prize wheel of eight 45-degree slots whose spin lands on a chosen slot, with a pointer that
// pegs knock aside (one tick per slot passed) and that springs back.
class Wheel : public Quillfen::Utils::Poolable {
public:
    static constexpr float SEGMENT = 45.0f;
    static constexpr float SPIN_TIME = 6.0f;
    static constexpr float ROLL_BACK_TIME = 2.5f;
    static constexpr float ROLL_BACK_FROM = 37.0f;  // an overshoot past this rolls back to it
    static constexpr float POINTER_SMOOTHING = 0.17f;

    // Template-set.
    AnimationCurve dialCurve;    // pointer deflection by the angle within a segment, from its first key time
    AnimationCurve spinCurve;    // easing of the main spin
    Transform* wedge = nullptr;  // the pointer
    Transform* wheel = nullptr;  // the turning disc
    AudioSource* audioSource = nullptr;
    std::shared_ptr<AudioClip> clipPeg;

    // Slots are stored 1..8: clamp(slotToWin, 0, 7) + 1.
    Wheel* Init(int slotToWin);
    // Ignored while spinning; r is drawn from [25, 52).
    void Spin();
    // The same with a chosen overshoot r (degrees past the slot's start).
    void Spin(float r);
    void GiveReward();
    void Destroy() override;
    void Update() override;

    bool Spinning() const { return spinning; }
    int SlotToWin() const { return slotToWin; }
    float DialAngle() const { return dialAngle; }
    // Pointer ticks since Init.
    int Ticks() const { return ticks; }

private:
    bool spinning = false;
    float dialAngle = 0.0f;
    float angularSpeed = 0.0f;
    int slotToWin = 1;
    float previousAngle = 0.0f;
    bool sound = true;
    int ticks = 0;
    SequenceHandle seq;
};
