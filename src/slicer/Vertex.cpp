/*
 * Builds the vertex a cut makes on a triangle's edge and gives vertices two kinds of equality plus
 * a hash. The constructor turns the position into barycentric weights, blends texture coordinate
 * and normal with them, and falls back to interpolation along the edge when the weights or the
 * blend are not finite. Tolerant comparison looks at positions alone, while exact comparison and
 * the hash cover every field.
 */
#include "slicer/Vertex.h"

#include <bit>
#include <cmath>

#include <glm/geometric.hpp>

#include "slicer/Triangle.h"
#include "slicer/VertexData.h"

namespace {

bool IsFinite(const glm::vec3& w) {
    return std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z);
}

size_t HashFloat(float f) {
    // 0.0 and -0.0 are equal, so they must hash alike.
    return f == 0.0f ? 0u : std::bit_cast<uint32_t>(f);
}

// Order matters: each step folds the running seed back in, so swapping two field values normally
// changes the hash.
void Mix(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

Vertex::Vertex(int32_t vertexId, const glm::vec3& position, float splitPercent, const Triangle& triangle,
               const Vertex& a, const Vertex& b, int32_t calculationFields)
    : id(vertexId), pos(position), uv(0.0f), normal(0.0f), color(0.0f) {
    // Position-only callers skip the barycentric work; the attributes stay zero.
    if (calculationFields == 0) {
        return;
    }
    glm::vec3 w = Barycentric(triangle, position);
    // A zero-area triangle has no barycentric frame (the weights come out infinite or NaN, or
    // so large that the sum overflows); its new vertex then takes its attributes along the
    // split edge instead, so finite input never gives non-finite output.
    bool frame = IsFinite(w);
    if (HasFlag(calculationFields, VertexData::UV)) {
        glm::vec2 value = w.x * triangle.uvA + w.y * triangle.uvB + w.z * triangle.uvC;
        uv = frame && std::isfinite(value.x) && std::isfinite(value.y) ? value : a.uv + (b.uv - a.uv) * splitPercent;
    }
    if (HasFlag(calculationFields, VertexData::NORMALS)) {
        glm::vec3 value = w.x * triangle.normalA + w.y * triangle.normalB + w.z * triangle.normalC;
        // The blend is not renormalized: halfway between (1,0,0) and (0,1,0) gives (0.5,0.5,0),
        // about 0.71 long.
        normal = frame && IsFinite(value) ? value : a.normal + (b.normal - a.normal) * splitPercent;
    }
    if (HasFlag(calculationFields, VertexData::COLOR)) {
        color = a.color + (b.color - a.color) * splitPercent;
    }
}

bool Vertex::operator==(const Vertex& other) const {
    // Not transitive: x values 0, 0.00008 and 0.00016 match pairwise in sequence, but the first
    // and last differ.
    return std::fabs(pos.x - other.pos.x) <= POSITION_TOLERANCE &&
           std::fabs(pos.y - other.pos.y) <= POSITION_TOLERANCE && std::fabs(pos.z - other.pos.z) <= POSITION_TOLERANCE;
}

bool Vertex::Equals(const Vertex& other) const {
    return id == other.id && pos == other.pos && uv == other.uv && normal == other.normal && color == other.color;
}

size_t Vertex::GetHashCode() const {
    // Going through uint32_t keeps a negative id from sign-extending into the upper half of a
    // 64-bit seed.
    size_t seed = static_cast<size_t>(static_cast<uint32_t>(id));
    const float fields[] = {pos.x,    pos.y,    pos.z,   uv.x,    uv.y,    normal.x,
                            normal.y, normal.z, color.x, color.y, color.z, color.w};
    for (float f : fields) {
        Mix(seed, HashFloat(f));
    }
    return seed;
}

// Returns the weights of A, B and C, which sum to 1. For A(0,0,0), B(1,0,0), C(0,1,0) and
// p(0.25,0.5,0), m is (0,0,1), nu and nv are both 0.25, and the result is (0.25,0.25,0.5).
glm::vec3 Vertex::Barycentric(const Triangle& triangle, const glm::vec3& p) {
    const glm::vec3& a = triangle.posA;
    const glm::vec3& b = triangle.posB;
    const glm::vec3& c = triangle.posC;
    glm::vec3 m = glm::cross(b - a, c - a);
    float nu;
    float nv;
    float ood;
    float x = std::fabs(m.x);
    float y = std::fabs(m.y);
    float z = std::fabs(m.z);
    // Project onto the coordinate plane where the triangle is largest; ties go to the earlier.
    if (x >= y && x >= z) {
        nu = TriArea2D(p.y, p.z, b.y, b.z, c.y, c.z);
        nv = TriArea2D(p.y, p.z, c.y, c.z, a.y, a.z);
        ood = 1.0f / m.x;
    } else if (y >= x && y >= z) {
        nu = TriArea2D(p.x, p.z, b.x, b.z, c.x, c.z);
        nv = TriArea2D(p.x, p.z, c.x, c.z, a.x, a.z);
        // Taking the axes as (x, z) reverses the winding, so the sign of m.y flips to match nu and
        // nv.
        ood = 1.0f / -m.y;
    } else {
        nu = TriArea2D(p.x, p.y, b.x, b.y, c.x, c.y);
        nv = TriArea2D(p.x, p.y, c.x, c.y, a.x, a.y);
        ood = 1.0f / m.z;
    }
    float u = nu * ood;
    float v = nv * ood;
    return {u, v, 1.0f - u - v};
}

float Vertex::TriArea2D(float x1, float y1, float x2, float y2, float x3, float y3) {
    return (x1 - x2) * (y2 - y3) - (x2 - x3) * (y1 - y2);
}
