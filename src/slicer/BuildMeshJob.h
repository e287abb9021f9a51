#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Mesh.h"
#include "slicer/Triangle.h"

// Writes one submesh's triangles into the output mesh arrays: each corner's attributes into the
// vertex slot named by its id, its id into the index list.
//
// Several triangles write the same slot; every write to one slot carries the same values (a
// vertex id always names one vertex), and the writes are relaxed atomic stores, so the result
// does not depend on which thread writes last.
struct BuildMeshJob {
    static constexpr size_t BATCH_SIZE = 1024;

    std::span<const Triangle> Triangles;
    // 3 per triangle.
    uint32_t* ResultIndices = nullptr;
    glm::vec3* ResultNormals = nullptr;
    glm::vec4* ResultColors = nullptr;
    glm::vec3* ResultVertices = nullptr;
    glm::vec2* ResultUv = nullptr;
    // Slots in each result array; a corner id outside [0, vertexCount) is a broken record: it
    // asserts, and in release the corner is written as vertex 0.
    size_t vertexCount = 0;
    glm::vec3 offsetPivot{0.0f};
    bool hasUV = false;
    bool hasNormal = false;
    bool hasColor = false;

    void Execute(size_t index) const { Write(index, Triangles[index]); }
    // Execute for a triangle held elsewhere, written as triangle `index`.
    void Write(size_t index, const Triangle& t) const;
    // Write for `count` triangles held elsewhere, written as triangles firstIndex onwards;
    // grows `bounds` by their corners moved by offsetPivot, as Bounds::Encapsulate would.
    void WriteRange(size_t firstIndex, const Triangle* triangles, size_t count, Bounds& bounds) const;

    // Joins the bounds of a later run of triangles, axis by axis as Encapsulate of their
    // corners would, so bounds come out the same however the triangles were grouped (an axis
    // that only saw non-finite values does not hide the others).
    static void Merge(Bounds& into, const Bounds& later);

    // Runs several jobs (one per submesh) as one parallel pass; bounds per job.
    static std::vector<Bounds> RunAll(std::span<const BuildMeshJob> jobs, bool parallel);

    // Runs every triangle (on the job workers when parallel) and returns the bounds of the
    // written positions.
    Bounds Run(bool parallel) const;
};
