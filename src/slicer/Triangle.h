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
    Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

    // Signed volume of the tetrahedron (origin, A, B, C); summed over a closed, consistently
    // wound mesh it is the enclosed volume.
    void CalculateSignedVolume();

    Vertex VertexA() const { return { idA, posA, uvA, normalA, colorA }; }
    Vertex VertexB() const { return { idB, posB, uvB, normalB, colorB }; }
    Vertex VertexC() const { return { idC, posC, uvC, normalC, colorC }; }
};

static_assert(sizeof(Vertex) == 52);
static_assert(sizeof(Triangle) == 160);
