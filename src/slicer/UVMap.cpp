#include "slicer/UVMap.h"

namespace {

// The floor keeps a flat or empty cap from dividing by zero; written so NaN also gets it.
constexpr float MIN_DIFF = 0.001f;

float AtLeastMin(float d) {
    return d > MIN_DIFF ? d : MIN_DIFF;
}

}  // namespace

glm::vec2 UVMap::Diff() const {
    glm::vec2 mn = Min();
    glm::vec2 mx = Max();
    return {AtLeastMin(mx.x - mn.x), AtLeastMin(mx.y - mn.y)};
}
