/*
 * Appends quads to a mesh as four vertices and six indices, with the corner form expanding into
 * the vertex form.
 */
#include "platform/ui/UiMesh.h"

std::uint32_t UiMesh::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
    return AddQuad({{min.x, min.y}, {uvMin.x, uvMin.y}, color}, {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
                   {{max.x, max.y}, {uvMax.x, uvMax.y}, color}, {{max.x, min.y}, {uvMax.x, uvMin.y}, color});
}

std::uint32_t UiMesh::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // Two triangles sharing the diagonal from a to c: with four vertices already present, the
    // indices are 4, 5, 6 and 6, 7, 4.
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    return first;
}
