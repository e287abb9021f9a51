/*
 * Generates a cube, a sphere, a torus and a three-layer cylinder from formulas. Each generator
 * adds vertices to a Builder, collects triangle indices in lists of its own, one list per submesh,
 * and ends with Finish, which moves everything into a Mesh. Vertices are shared where position,
 * normal and texture coordinate agree, and duplicated at hard edges such as cube edges and
 * cylinder rims. The order of indices matters throughout, since it decides which side of a
 * triangle faces out.
 */
#include "slicer_reference/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace {

struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;

    uint32_t Add(const glm::vec3& p, const glm::vec2& t, const glm::vec3& n) {
        positions.push_back(p);
        uv.push_back(t);
        normals.push_back(n);
        // Maps the normal from -1..1 to 0..1 per channel, so (0, 1, 0) becomes the colour (0.5, 1,
        // 0.5) with alpha 1.
        colors.push_back(glm::vec4(0.5f + 0.5f * n, 1.0f));
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // Moves the vertex arrays out, so a Builder can be finished once only.
    std::unique_ptr<Mesh> Finish(std::vector<std::vector<uint32_t>> submeshes) {
        auto mesh = std::make_unique<Mesh>();
        // The format has to be chosen before `positions` is moved away on the next line. With
        // 65535 vertices the highest index is 65534, which still fits 16 bits.
        mesh->SetIndexFormat(positions.size() > 65535 ? IndexFormat::UINT32 : IndexFormat::UINT16);
        mesh->SetVertices(std::move(positions));
        mesh->SetUV(std::move(uv));
        mesh->SetNormals(std::move(normals));
        mesh->SetColors(std::move(colors));
        mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
        for (size_t i = 0; i < submeshes.size(); ++i) {
            mesh->SetIndices(static_cast<int>(i), std::move(submeshes[i]), false);
        }
        mesh->RecalculateBounds();
        return mesh;
    }
};

// Splits the quad along its a-c diagonal. The corners must go round the outline counter-clockwise
// as seen from outside, because both triangles inherit that order.
void Quad(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

std::unique_ptr<Mesh> ProceduralMeshes::Cube(float size) {
    Builder b;
    std::vector<uint32_t> indices;
    const float h = size * 0.5f;
    // Each face: normal, and two in-plane axes s, t with cross(s, t) = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0];
        const glm::vec3 s = f[1];
        const glm::vec3 t = f[2];
        // n, s and t are unit axes at right angles, so each sum has components of 1 or -1 and
        // scaling by h lands on a cube corner. For size 1 the first face starts at (1, -1, 1) *
        // 0.5 = (0.5, -0.5, 0.5).
        uint32_t v0 = b.Add((n - s - t) * h, {0, 0}, n);
        uint32_t v1 = b.Add((n + s - t) * h, {1, 0}, n);
        uint32_t v2 = b.Add((n + s + t) * h, {1, 1}, n);
        uint32_t v3 = b.Add((n - s + t) * h, {0, 1}, n);
        Quad(indices, v0, v1, v2, v3);
    }
    return b.Finish({std::move(indices)});
}

std::unique_ptr<Mesh> ProceduralMeshes::Icosphere(int subdivisions, float radius) {
    // The golden ratio: the twelve points (±1, ±g, 0) and their cyclic permutations are the
    // corners of a regular icosahedron.
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points = {
        {-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
        {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1},
    };
    // On the unit sphere a point is also its own normal, which the midpoints below and the final
    // Add rely on.
    for (glm::vec3& p : points) {
        p = glm::normalize(p);
    }
    std::vector<uint32_t> faces = {
        0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
        3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1,
    };
    // Each pass splits every triangle into four. One pass turns 12 points and 20 triangles into 42
    // points, one more per edge, and 80 triangles.
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto mid = [&](uint32_t a, uint32_t b) {
            // Two neighbouring triangles walk their shared edge in opposite directions; ordering
            // the pair makes both find the same midpoint, so no duplicate vertex opens the mesh's
            // connectivity.
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) {
                return it->second;
            }
            points.push_back(glm::normalize(points[a] + points[b]));
            uint32_t index = static_cast<uint32_t>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<uint32_t> next;
        next.reserve(faces.size() * 4);
        for (size_t i = 0; i < faces.size(); i += 3) {
            uint32_t a = faces[i], b = faces[i + 1], c = faces[i + 2];
            uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, each in the winding of its parent.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces = std::move(next);
    }
    Builder b;
    for (const glm::vec3& n : points) {
        // Longitude and latitude scaled to 0..1: the normal (1, 0, 0) gives (0.5, 0.5), and the
        // pole (0, 1, 0) has v = 1.
        glm::vec2 t(0.5f + std::atan2(n.z, n.x) / (2.0f * std::numbers::pi_v<float>),
                    0.5f + std::asin(n.y) / std::numbers::pi_v<float>);
        b.Add(n * radius, t, n);
    }
    return b.Finish({std::move(faces)});
}

std::unique_ptr<Mesh> ProceduralMeshes::Torus(int segments, int sides, float majorRadius, float minorRadius) {
    Builder b;
    const float tau = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < segments; ++i) {
        float u = tau * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 centre(std::cos(u) * majorRadius, 0.0f, std::sin(u) * majorRadius);
        glm::vec3 out(std::cos(u), 0.0f, std::sin(u));
        for (int j = 0; j < sides; ++j) {
            float v = tau * static_cast<float>(j) / static_cast<float>(sides);
            // `out` and the y axis are perpendicular unit vectors, so n has unit length without
            // normalizing.
            glm::vec3 n = out * std::cos(v) + glm::vec3(0, 1, 0) * std::sin(v);
            b.Add(centre + n * minorRadius,
                  {static_cast<float>(i) / static_cast<float>(segments),
                   static_cast<float>(j) / static_cast<float>(sides)},
                  n);
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(segments) * static_cast<size_t>(sides) * 6);
    // Wraps both indices, so the last segment and side join the first without duplicate vertices.
    // With 4 segments and 3 sides, at(3, 2) is 11, the last vertex, and at(4, 3) is 0 again.
    auto at = [&](int i, int j) { return static_cast<uint32_t>((i % segments) * sides + (j % sides)); };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            // Seen from outside, +i runs one way around the ring and +j up over the tube.
            Quad(indices, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return b.Finish({std::move(indices)});
}

// Needs at least one ring on the side and on the discs for each layer to be closed. All layers
// index one common vertex array, hence the `base` and `discBase` offsets.
std::unique_ptr<Mesh> ProceduralMeshes::LayeredCylinder(int segments, int rings, int discRings, float radius,
                                                        float height) {
    Builder b;
    const float tau = 2.0f * std::numbers::pi_v<float>;
    auto dir = [&](int s) {
        // The wrap makes column `segments` yield exactly the direction of column 0, not a rounded
        // full turn.
        float a = tau * static_cast<float>(s % segments) / static_cast<float>(segments);
        return glm::vec3(std::cos(a), 0.0f, std::sin(a));
    };
    std::vector<std::vector<uint32_t>> submeshes(3);
    const float layer = height / 3.0f;
    for (int k = 0; k < 3; ++k) {
        std::vector<uint32_t>& out = submeshes[static_cast<size_t>(k)];
        const float y0 = -0.5f * height + layer * static_cast<float>(k);
        const float y1 = y0 + layer;
        // Side: rings + 1 rows of vertices.
        uint32_t base = static_cast<uint32_t>(b.positions.size());
        for (int r = 0; r <= rings; ++r) {
            // The last row takes y1 itself, as the top disc does, so that rounding cannot leave a
            // gap between side and disc.
            float y = r == rings ? y1 : y0 + layer * static_cast<float>(r) / static_cast<float>(rings);
            for (int s = 0; s < segments; ++s) {
                glm::vec3 d = dir(s);
                b.Add(d * radius + glm::vec3(0, y, 0),
                      {static_cast<float>(s) / static_cast<float>(segments), (y + 0.5f * height) / height}, d);
            }
        }
        auto side = [&](int r, int s) { return base + static_cast<uint32_t>(r * segments + (s % segments)); };
        for (int r = 0; r < rings; ++r) {
            for (int s = 0; s < segments; ++s) {
                // Angle grows from +x towards +z: seen from outside that is clockwise, so the
                // quad runs down the next column first.
                Quad(out, side(r, s), side(r + 1, s), side(r + 1, s + 1), side(r, s + 1));
            }
        }
        // End discs: discRings rings of vertices from the rim inwards, plus the centre.
        for (int end = 0; end < 2; ++end) {
            const bool top = end == 1;
            const float y = top ? y1 : y0;
            const glm::vec3 n(0.0f, top ? 1.0f : -1.0f, 0.0f);
            uint32_t discBase = static_cast<uint32_t>(b.positions.size());
            for (int r = 0; r < discRings; ++r) {
                // Radii step down evenly but never reach zero: radius 0.5 with two rings gives 0.5
                // and 0.25, and the centre vertex closes the rest.
                float rr = radius * static_cast<float>(discRings - r) / static_cast<float>(discRings);
                for (int s = 0; s < segments; ++s) {
                    glm::vec3 d = dir(s);
                    // The rim uses `radius` directly because rr may differ from it by rounding;
                    // its positions then equal those of the side's end row exactly.
                    glm::vec3 p = r == 0 ? d * radius + glm::vec3(0, y, 0) : d * rr + glm::vec3(0, y, 0);
                    b.Add(p, {0.5f + 0.5f * p.x / radius, 0.5f + 0.5f * p.z / radius}, n);
                }
            }
            uint32_t centre = b.Add({0.0f, y, 0.0f}, {0.5f, 0.5f}, n);
            auto disc = [&](int r, int s) { return discBase + static_cast<uint32_t>(r * segments + (s % segments)); };
            for (int r = 0; r < discRings; ++r) {
                for (int s = 0; s < segments; ++s) {
                    uint32_t o0 = disc(r, s), o1 = disc(r, s + 1);
                    // The innermost ring has no ring inside it and fans to the centre. A disc thus
                    // has discRings - 1 bands of quads and one fan, that is segments * (2 *
                    // discRings - 1) triangles.
                    if (r + 1 < discRings) {
                        uint32_t i0 = disc(r + 1, s), i1 = disc(r + 1, s + 1);
                        // The bottom disc faces down, so it runs through the same corners in
                        // reverse.
                        if (top) {
                            Quad(out, o0, i0, i1, o1);
                        } else {
                            Quad(out, o0, o1, i1, i0);
                        }
                    } else if (top) {
                        out.insert(out.end(), {o0, centre, o1});
                    } else {
                        out.insert(out.end(), {o0, o1, centre});
                    }
                }
            }
        }
    }
    return b.Finish(std::move(submeshes));
}
