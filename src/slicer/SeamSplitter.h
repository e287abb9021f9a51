#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "slicer/Triangle.h"

// Where a cap's outline crosses itself, the cap gets a vertex at the crossing; the side's seam
// edge through that point must get it too, or the cap's border and the side's meet in a
// T-junction and the piece is open. This splits the side triangle that owns such an edge.
class SeamSplitter {
public:
    // A point to add on the seam edge between the side vertices fromId and toId (the ends of a
    // cut edge, as the cut made them), at parameter t from the fromId end.
    struct Split {
        int32_t fromId;
        int32_t toId;
        float t;
        glm::vec3 pos;
    };

    // Replaces each triangle owning a split edge by the fan of pieces between its split points
    // and its opposite corner, in place and in the triangle's winding; the pieces get fresh ids
    // after maxVertexId in the order of `splits`, their attributes interpolated on the edge, and
    // their signed volumes. Returns the highest id in use. A split whose edge no triangle owns
    // is left out (and counted in `missed` when given).
    static int32_t Apply(std::vector<Triangle>& side, std::span<const Split> splits, int32_t maxVertexId,
                         int32_t vertexData, size_t* missed = nullptr);
};
