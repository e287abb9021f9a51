/*
 * Flattens three vertices into one triangle record and computes its signed volume from the corner
 * positions; corners (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping two negates it.
 */
#include "slicer/Triangle.h"

#include <glm/geometric.hpp>

namespace {

// The float nearest 1/6.
constexpr float ONE_SIXTH = 0.16666667f;

} // namespace

Triangle::Triangle(const Vertex& a, const Vertex& b, const Vertex& c)
    : volume(0.0f),
      idA(a.id), posA(a.pos), uvA(a.uv), normalA(a.normal), colorA(a.color),
      idB(b.id), posB(b.pos), uvB(b.uv), normalB(b.normal), colorB(b.color),
      idC(c.id), posC(c.pos), uvC(c.uv), normalC(c.normal), colorC(c.color)
{
}

void Triangle::CalculateSignedVolume()
{
    volume = glm::dot(posA, glm::cross(posB, posC)) * ONE_SIXTH;
}
