#pragma once
#include <memory>

#include "platform/render/Mesh.h"

// Closed, consistently wound meshes (counter-clockwise seen from outside, so their signed
// volume is positive) with every channel filled, for tests, benchmarks and placeholder objects.
// All are centred on the origin.
class ProceduralMeshes {
public:
    // 24 vertices (4 per face), 12 triangles, one submesh.
    static std::unique_ptr<Mesh> Cube(float size = 1.0f);
    // Subdivided icosahedron: 20 * 4^subdivisions triangles, vertices shared.
    static std::unique_ptr<Mesh> Icosphere(int subdivisions, float radius = 0.5f);
    // Ring around the y axis: 2 * segments * sides triangles.
    static std::unique_ptr<Mesh> Torus(int segments, int sides, float majorRadius = 0.35f, float minorRadius = 0.15f);
    // Three stacked closed cylinders along y, one per submesh (bottom, middle, top), each with
    // its own side and end discs: 3 * (2 * segments * rings + 2 * segments * (2 * discRings - 1))
    // triangles.
    static std::unique_ptr<Mesh> LayeredCylinder(int segments, int rings, int discRings, float radius = 0.5f,
                                                 float height = 1.0f);
};
