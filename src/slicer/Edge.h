#pragma once
#include <cstdint>
#include <utility>

#include "slicer/Vertex.h"

// One segment of a cut outline. The cap builder re-orients edges as it chains them; `along`
// says which way the kept triangle that made the edge runs over it, which is the way the cap's
// border must not run.
struct Edge {
    Vertex vA;
    Vertex vB;
    // +1: the kept triangle runs from vA to vB; -1: from vB to vA; 0: not known.
    int32_t along = 0;

    Edge() = default;
    Edge(const Vertex& a, const Vertex& b, int32_t direction = 0) : vA(a), vB(b), along(direction) {}

    // Swaps the ends of this edge and returns it.
    Edge Flip() {
        std::swap(vA, vB);
        along = -along;
        return *this;
    }
};
