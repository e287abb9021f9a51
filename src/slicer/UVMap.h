#pragma once
#include <glm/vec2.hpp>

// Range of projected cap coordinates mapped onto a TextureRegion. The caller sets the global
// pair for a whole object; the cap builder overwrites the local pair with each cap's extent.
struct UVMap {
    bool useGlobal = false;
    glm::vec2 minGlobal{0.0f};
    glm::vec2 maxGlobal{0.0f};
    glm::vec2 minLocal{0.0f};
    glm::vec2 maxLocal{0.0f};

    glm::vec2 Min() const { return useGlobal ? minGlobal : minLocal; }
    glm::vec2 Max() const { return useGlobal ? maxGlobal : maxLocal; }
    // Never below 0.001 per axis (nor NaN), so it can always divide.
    glm::vec2 Diff() const;
};
