#pragma once
#include <utility>

#include "slicer/Vertex.h"

// One segment of a cut outline. Its direction means nothing; the cap builder re-orients edges
// as it chains them.
struct Edge {
    Vertex vA;
    Vertex vB;

    Edge() = default;
    Edge(const Vertex& a, const Vertex& b) : vA(a), vB(b) {}

    // Swaps the ends of this edge and returns it.
    Edge Flip() {
        std::swap(vA, vB);
        return *this;
    }
};
