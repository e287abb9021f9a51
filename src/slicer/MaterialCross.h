#pragma once
#include <memory>
#include <vector>

class Material;

// A cut-face material rule: cuts that fall within [from, to] of the object's length (fractions,
// both ends included) get these cut-face materials, one per submesh.
struct MaterialCross {
    std::vector<std::shared_ptr<Material>> materials;
    float from = 0.0f;
    float to = 1.0f;
    // The rule applies to one cut only (consumed when the body of that cut takes it).
    bool oneTimeUse = false;
};
