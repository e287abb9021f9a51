#pragma once
#include <glm/vec2.hpp>

// A rectangle of texture space that cap coordinates are mapped into; end < start on an axis
// mirrors that axis.
struct TextureRegion {
    glm::vec2 start{0.0f};
    glm::vec2 end{0.0f};

    TextureRegion() = default;
    TextureRegion(const glm::vec2& from, const glm::vec2& to) : start(from), end(to) {}

    glm::vec2 Map(const glm::vec2& uv) const {
        return {start.x + (end.x - start.x) * uv.x, start.y + (end.y - start.y) * uv.y};
    }
};
