/*
 * Builds a cap with CapBuilder in a temporary vector, then appends it to the caller's native list
 * and returns the builder's result.
 */
#include "slicer/SlicerCappingJobs.h"

#include "slicer/CapBuilder.h"

int32_t SlicerCappingJobs::MonotoneChain(std::vector<Edge>& edgeList, NativeList<Triangle>& triangles,
                                         int32_t maxVertexId, const glm::vec3& normal, const TextureRegion& texRegion,
                                         UVMap& uvMap) {
    std::vector<Triangle> cap;
    int32_t result = CapBuilder::Build(edgeList, cap, maxVertexId, normal, texRegion, uvMap);
    triangles.AddRange(cap);
    return result;
}
