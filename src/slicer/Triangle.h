#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "slicer/Vertex.h"

// A self-contained triangle: every corner carries its own attributes. Corner order A, B, C is
// the winding and is kept by every slicer operation. Each corner has the field layout of Vertex.
struct Triangle {
    float volume;
    int32_t idA;
    glm::vec3 posA;
    glm::vec2 uvA;
    glm::vec3 normalA;
    glm::vec4 colorA;
    int32_t idB;
    glm::vec3 posB;
    glm::vec2 uvB;
    glm::vec3 normalB;
    glm::vec4 colorB;
    int32_t idC;
    glm::vec3 posC;
    glm::vec2 uvC;
    glm::vec3 normalC;
    glm::vec4 colorC;

    Triangle() = default;
    // volume starts at 0.
    Triangle(const Vertex& a, const Vertex& b, const Vertex& c)
        : volume(0.0f), idA(a.id), posA(a.pos), uvA(a.uv), normalA(a.normal), colorA(a.color), idB(b.id), posB(b.pos),
          uvB(b.uv), normalB(b.normal), colorB(b.color), idC(c.id), posC(c.pos), uvC(c.uv), normalC(c.normal),
          colorC(c.color) {}

    // Signed volume of the tetrahedron (origin, A, B, C); summed over a closed, consistently
    // wound mesh it is the enclosed volume. 0.16666667f is the float nearest 1/6.
    void CalculateSignedVolume() {
        const glm::vec3 bc(posB.y * posC.z - posC.y * posB.z, posB.z * posC.x - posC.z * posB.x,
                           posB.x * posC.y - posC.x * posB.y);
        volume = (posA.x * bc.x + posA.y * bc.y + posA.z * bc.z) * 0.16666667f;
    }

    Vertex VertexA() const { return {idA, posA, uvA, normalA, colorA}; }
    Vertex VertexB() const { return {idB, posB, uvB, normalB, colorB}; }
    Vertex VertexC() const { return {idC, posC, uvC, normalC, colorC}; }
};

static_assert(sizeof(Vertex) == 52);
static_assert(sizeof(Triangle) == 160);
