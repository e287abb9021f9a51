#pragma once
#include "platform/physics/Collider.h"

#include <glm/vec3.hpp>

// An axis-aligned box in the object's own axes, `Size` across, centred on `Center`.
class BoxCollider : public Collider {
public:
    glm::vec3 Size() const { return size; }
    // Negative sizes count as their magnitude; non-finite ones are ignored.
    void SetSize(const glm::vec3& value);

private:
    bool BuildShape(const glm::vec3& scale, ShapePart& part) override;

    glm::vec3 size{1.0f};
};
