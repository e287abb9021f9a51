/*
 * Builds a cap through CapBuilder, turns its error text into an exception and otherwise appends
 * the cap to a native list.
 */
#include "slicer_reference/SlicerCappingJobs.h"

#include <stdexcept>
#include <string>

#include "slicer/CapBuilder.h"

int32_t SlicerCappingJobs::MonotoneChain(std::vector<Edge>& edgeList, NativeList<Triangle>& triangles,
                                         int32_t maxVertexId, const glm::vec3& normal, const TextureRegion& texRegion,
                                         UVMap& uvMap) {
    // Collecting the cap here first leaves `triangles` untouched when the build fails.
    std::vector<Triangle> cap;
    std::string error;
    int32_t result = CapBuilder::Build(edgeList, cap, maxVertexId, normal, texRegion, uvMap, error);
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
    triangles.AddRange(cap);
    return result;
}
