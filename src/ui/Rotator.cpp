/*
 * Turns the node each frame by its speed times the frame time.
 */
#include "ui/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

void Rotator::Update() {
    float degrees = angularSpeed * Time::DeltaTime();
    if (degrees == 0.0f) return;
    Transform& t = GetTransform();
    // Multiplying on the right makes the turn local; 90 degrees per second over 0.02 s adds 1.8.
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}
