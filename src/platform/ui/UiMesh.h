#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

class Texture;

// One vertex of an interface mesh: a point in its node's rectangle space (canvas units, y up,
// relative to the pivot), texture coordinates and colour.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// What a graphic draws: triangles over vertices. `texture` is null for glyphs of the shared text
// atlas (`glyphs` true) or for plain colour (`glyphs` false).
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    // A quad from `min` to `max` with texture corners `uvMin`..`uvMax`; returns its first vertex.
    std::uint32_t AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);
    // A quad of four given vertices in order bottom left, top left, top right, bottom right.
    std::uint32_t AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    std::uint32_t AddVertex(const UiVertex& v) {
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
};
