#pragma once
#include "platform/core/Component.h"

// Spins its node about its own view axis (local z) at `angularSpeed` degrees per second of game
// time.
class Rotator : public Component {
public:
    float angularSpeed = 0.0f;

    void Update() override;
};
