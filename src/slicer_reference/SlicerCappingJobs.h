#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/jobs/NativeList.h"
#include "slicer/Edge.h"
#include "slicer/TextureRegion.h"
#include "slicer/Triangle.h"
#include "slicer/UVMap.h"

// Cap builder of the parallel slicer (see CapBuilder): appends a submesh's cap to a native
// triangle list. Runs on the calling thread once the cutting jobs are done.
class SlicerCappingJobs {
public:
    // Returns the highest vertex id in use after the cap's vertices; may flip edges of
    // edgeList in place; overwrites uvMap's local range when a contour is found.
    static int32_t MonotoneChain(std::vector<Edge>& edgeList, NativeList<Triangle>& triangles, int32_t maxVertexId,
                                 const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap);
};
