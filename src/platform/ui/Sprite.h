#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

class Texture2D;

// A picture on an atlas page: where it sits (texture coordinates, y up), its nine-slice borders
// and how many pixels make one canvas unit.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    glm::vec2 sizePixels{0.0f};
    glm::vec4 borderPixels{0.0f};   // left, bottom, right, top
    glm::vec4 outerUV{0, 0, 1, 1};  // u0, v0, u1, v1
    glm::vec4 innerUV{0, 0, 1, 1};  // inside the borders
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = 1.0f;

    // Natural size in canvas units.
    glm::vec2 Size() const { return sizePixels / pixelsPerUnit; }
    // Borders in canvas units.
    glm::vec4 Border() const { return borderPixels / pixelsPerUnit; }
    bool HasBorder() const { return borderPixels != glm::vec4(0.0f); }
    // Alpha (0..1) at a point given as a fraction of the sprite (0..1 on both axes, y up), read
    // bilinearly from the page; 1 when the page has no pixels on the CPU.
    float AlphaAt(glm::vec2 fraction) const;
};
