#pragma once
#include "platform/tween/Tween.h"

#include <functional>
#include <random>
#include <vector>

// Jolts a vector value around its start through `vibrato` random offsets and back to the start
// exactly at the end. `strength` is the largest offset per axis (an axis with 0 stays still);
// each new direction is the opposite of the last turned by up to `randomness` degrees; with
// `fadeOut` the offsets shrink towards the end; `snapping` rounds values to whole units.
// The tween's ease is not used.
class ShakeTween : public Tween {
public:
    ShakeTween(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, float duration,
               const glm::vec3& strength, int vibrato, float randomness, bool snapping, bool fadeOut);

protected:
    void Begin() override;
    void Apply(float t) override;

private:
    glm::vec3 RandomDirection();
    glm::vec3 Deviate(const glm::vec3& direction);
    glm::vec3 Mask(glm::vec3 v) const;

    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    glm::vec3 strength;
    int vibrato;
    float randomness;
    bool snapping;
    bool fadeOut;
    glm::vec3 start{0.0f};
    // Offsets from the start, evenly spaced in time, first and last zero.
    std::vector<glm::vec3> points;
    std::minstd_rand random;
};
