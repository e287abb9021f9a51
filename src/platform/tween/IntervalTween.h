#pragma once
#include "platform/tween/Tween.h"

// A tween that only takes time: the base of delayed calls and of gaps and callbacks in sequences.
class IntervalTween : public Tween {
public:
    explicit IntervalTween(float seconds) : Tween(seconds) {}

protected:
    void Apply(float) override {}
};
