/*
 * Builds the cap over a cut's edges by handing everything to CapBuilder and returning its result
 * unchanged.
 */
#include "slicer/SlicerCapping.h"

#include "slicer/CapBuilder.h"

int32_t SlicerCapping::MonotoneChain(std::vector<Edge>& edgeList, std::vector<Triangle>& triangles, int32_t maxVertexId,
                                     const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap) {
    return CapBuilder::Build(edgeList, triangles, maxVertexId, normal, texRegion, uvMap);
}
