#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

struct Triangle;

// One vertex of a triangle. Input vertices keep their mesh index as id; vertices the slicer
// makes get fresh ids above the highest in use. Plain value, trivially copyable.
struct Vertex {
    int32_t id;
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec3 normal;
    glm::vec4 color;

    Vertex() = default;
    Vertex(int32_t vertexId, const glm::vec3& position)
        : id(vertexId), pos(position), uv(0.0f), normal(0.0f), color(0.0f) {}
    Vertex(int32_t vertexId, const glm::vec3& position, const glm::vec2& texCoord, const glm::vec3& normalDir,
           const glm::vec4& vertexColor)
        : id(vertexId), pos(position), uv(texCoord), normal(normalDir), color(vertexColor) {}
    // A vertex on the edge a -> b of `triangle`, at parameter splitPercent from a. The texture
    // coordinate and normal are barycentric in the whole triangle, the colour is linear along
    // the edge; calculationFields is a VertexData set (0: position only).
    Vertex(int32_t id, const glm::vec3& pos, float splitPercent, const Triangle& triangle, const Vertex& a,
           const Vertex& b, int32_t calculationFields);

    // Positions equal within POSITION_TOLERANCE per axis; other fields are ignored. This is how
    // the cap builder joins cut edges made independently by neighbouring triangles.
    bool operator==(const Vertex& other) const;
    static constexpr float POSITION_TOLERANCE = 0.0001f;

    // Exact equality of every field, consistent with GetHashCode.
    bool Equals(const Vertex& other) const;
    size_t GetHashCode() const;

private:
    static glm::vec3 Barycentric(const Triangle& triangle, const glm::vec3& p);
    static float TriArea2D(float x1, float y1, float x2, float y2, float x3, float y3);
};

template <>
struct std::hash<Vertex> {
    size_t operator()(const Vertex& v) const { return v.GetHashCode(); }
};
