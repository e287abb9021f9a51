/*
 * Forwards to CapBuilder and turns its error text into an exception, an empty text meaning
 * success. Slicer::SliceInternal catches it and marks that one cap as failed.
 */
#include "slicer_reference/SlicerCapping.h"

#include <stdexcept>
#include <string>

#include "slicer/CapBuilder.h"

int32_t SlicerCapping::MonotoneChain(std::vector<Edge>& edgeList, std::vector<Triangle>& triangles, int32_t maxVertexId,
                                     const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap,
                                     CapBuilder::Seam* seam) {
    std::string error;
    int32_t result = CapBuilder::Build(edgeList, triangles, maxVertexId, normal, texRegion, uvMap, error, seam);
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
    return result;
}
