/*
 * Declares the call by which the single-threaded slicer turns cut edges into cap triangles.
 */
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "slicer/CapBuilder.h"
#include "slicer/Edge.h"
#include "slicer/TextureRegion.h"
#include "slicer/Triangle.h"
#include "slicer/UVMap.h"

// Cap builder of the single-threaded slicer: SlicerCappingJobs into a plain list.
class SlicerCapping {
public:
    // Returns the highest vertex id afterwards and throws std::runtime_error on failure; the
    // caller then has to discard what triangles received.
    static int32_t MonotoneChain(std::vector<Edge>& edgeList, std::vector<Triangle>& triangles, int32_t maxVertexId,
                                 const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap,
                                 CapBuilder::Seam* seam = nullptr);
};
