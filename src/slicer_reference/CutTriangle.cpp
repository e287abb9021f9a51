/*
 * Cuts each triangle by the plane as CutTable classifies it; `out` and `edgeOut` start at small
 * scratch arrays and come back one past the last item written, which bounds what is appended.
 */
#include "slicer_reference/CutTriangle.h"

#include "slicer/CutTable.h"

int32_t CutTriangle::Execute(int32_t indexCounter, std::vector<Edge>& Edges,
                             std::vector<Triangle>& ResultTriangles) const {
    Triangle pieces[3];
    Edge edge[1];
    for (const Triangle& t : Triangles) {
        CutTable::Code code = CutTable::Classify(t, plane);
        Triangle* out = pieces;
        Edge* edgeOut = edge;
        CutTable::Cut(t, plane, code, VertexData, doSlice, indexCounter, out, edgeOut);
        Edges.insert(Edges.end(), edge, edgeOut);
        ResultTriangles.insert(ResultTriangles.end(), pieces, out);
    }
    return indexCounter;
}
