#pragma once
#include "platform/tween/Tween.h"

#include <functional>

// Knocks a vector value towards `punch` and lets it swing back and forth around its start until
// it settles there exactly at the end. `vibrato` is the number of swings; `elasticity` (0..1)
// scales the swings to the far side of the start (0: it only ever moves out and back).
// The swing has its own envelope; the tween's ease is not used.
class PunchTween : public Tween {
public:
    PunchTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& punch,
               float duration, int vibrato, float elasticity);

    // The offset, as a fraction of `punch`, at progress t.
    static float Wave(float t, int vibrato, float elasticity);

protected:
    void Begin() override;
    void Apply(float t) override;

private:
    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    glm::vec3 punch;
    int vibrato;
    float elasticity;
    glm::vec3 start{0.0f};
};
