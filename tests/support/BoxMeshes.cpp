/*
 * Builds one mesh out of axis-aligned boxes, face by face. Each face appends its own four vertices
 * to arrays shared by all boxes, so corners are not shared and normals stay flat. Its two
 * triangles go to the index list that the caller's function picks, and the lists become submeshes
 * at the end.
 */
#include "support/BoxMeshes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

std::shared_ptr<Mesh> BoxMeshes(const std::vector<std::pair<glm::vec3, glm::vec3>>& boxes, int submeshes,
                                const std::function<int(size_t box, int axis)>& submeshOf, bool uvAndColours) {
    auto m = std::make_shared<Mesh>();
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> c;
    std::vector<std::vector<uint32_t>> subs(static_cast<size_t>(submeshes));
    for (size_t box = 0; box < boxes.size(); ++box) {
        const auto& [mn, mx] = boxes[box];
        for (int axis = 0; axis < 3; ++axis) {
            for (int side = 0; side < 2; ++side) {
                glm::vec3 normal(0.0f);
                normal[axis] = side ? 1.0f : -1.0f;
                // Taking the next two axes in cyclic order makes a1 x a2 point along +axis (for
                // axis 1, z x x = y). Corners 0 to 3 therefore run counter-clockwise seen from
                // that side, which the index lists below rely on.
                int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
                uint32_t base = static_cast<uint32_t>(v.size());
                for (int k = 0; k < 4; ++k) {
                    glm::vec3 p;
                    p[axis] = side ? mx[axis] : mn[axis];
                    p[a1] = (k == 1 || k == 2) ? mx[a1] : mn[a1];
                    p[a2] = k >= 2 ? mx[a2] : mn[a2];
                    v.push_back(p);
                    n.push_back(normal);
                    uv.push_back({(k == 1 || k == 2) ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
                    c.push_back(glm::vec4(1.0f));
                }
                // Outward winding: (b - a) x (c - a) along the normal.
                auto q = side ? std::vector<uint32_t>{0, 1, 2, 0, 2, 3} : std::vector<uint32_t>{0, 2, 1, 0, 3, 2};
                // The returned number must lie in 0..submeshes-1. A submesh that is never picked
                // still exists, with no indices.
                auto& list = subs[static_cast<size_t>(submeshOf(box, axis))];
                for (uint32_t i : q) list.push_back(base + i);
            }
        }
    }
    m->SetVertices(v);
    m->SetNormals(n);
    if (uvAndColours) {
        m->SetUV(uv);
        m->SetColors(c);
    }
    m->SetSubMeshCount(static_cast<int>(subs.size()));
    for (size_t i = 0; i < subs.size(); ++i) m->SetIndices(static_cast<int>(i), subs[i]);
    return m;
}
