#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

// A cutting plane. Sides are decided with `dist`, so always make a plane with the constructor.
// The normal is expected to be of unit length and is not normalised here.
struct SlicePlane {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    float dist = 0.0f;

    SlicePlane() = default;
    SlicePlane(const glm::vec3& pos, const glm::vec3& norm) : position(pos), normal(norm), dist(glm::dot(pos, norm)) {}
};
