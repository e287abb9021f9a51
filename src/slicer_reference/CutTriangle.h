#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "slicer/Edge.h"
#include "slicer/SlicePlane.h"
#include "slicer/Triangle.h"

// The single-threaded twin of CutTrianglesJob2: the same cases (CutTable) over a plain list.
class CutTriangle {
public:
    int32_t VertexData = 0;
    std::span<const Triangle> Triangles;
    SlicePlane plane;
    bool doSlice = true;

    // Cuts every triangle in list order, appending to the two lists; `indexCounter` is the
    // highest id in use, the result the highest after the new vertices.
    int32_t Execute(int32_t indexCounter, std::vector<Edge>& Edges, std::vector<Triangle>& ResultTriangles) const;
};
