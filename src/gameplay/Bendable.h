#pragma once
#include "platform/core/Component.h"

#include <memory>
#include <vector>

class Material;

// The curl of a cut slice: hands the bend angle, radius and axis height to the slice's own
// material instances, whose shader rolls the part above the axis away from the body.
class Bendable : public Component {
public:
    // Gives every mesh renderer of the object and its children its own material instances
    // (owned here, released with the slice) and switches the bend on in each.
    void Init(float height, float angle);

    float Angle() const { return angle; }
    void SetAngle(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    // Height of the bend axis in the tray holder's space; stored relative to the slice's origin.
    void SetAxisPosition(float value);

    const std::vector<std::shared_ptr<Material>>& Materials() const { return materials; }

    void OnDestroy() override;

private:
    float height = 0.0f;
    float angle = 0.0f;
    std::vector<std::shared_ptr<Material>> materials;
};
