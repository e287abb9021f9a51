/*
 * Tests a mesh for closedness by counting directed edges between welded positions. Each triangle
 * adds its three sides in winding order, and a second pass compares the count of each edge with
 * that of its reverse.
 */
#include "slicer_reference/ClosedSurface.h"

#include "platform/render/Mesh.h"
#include "slicer_reference/PositionWelder.h"

#include <map>
#include <utility>

std::string ClosedSurface::OpenEdges(const Mesh& mesh, const std::vector<int>& submeshes, bool allowPinches) {
    PositionWelder welder(mesh.GetVertices());
    std::map<std::pair<int, int>, int> directed;
    for (int s : submeshes) {
        const auto& idx = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            int w[3] = {welder.Id(idx[i]), welder.Id(idx[i + 1]), welder.Id(idx[i + 2])};
            if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) {
                continue;  // collapsed within the weld tolerance
            }
            // Triangle (4, 7, 9) adds 4->7, 7->9 and 9->4. A neighbour wound the same way supplies
            // 7->4 for the shared side, while a flipped one would count 4->7 twice.
            for (int k = 0; k < 3; ++k) {
                ++directed[{w[k], w[(k + 1) % 3]}];
            }
        }
    }
    std::string faults;
    int shown = 0;
    for (const auto& [edge, count] : directed) {
        auto back = directed.find({edge.second, edge.first});
        int opposite = back == directed.end() ? 0 : back->second;
        if (allowPinches ? count != opposite : (count != 1 || opposite != 1)) {
            // Every fault is counted but only five are spelled out; a faulty pair present in both
            // directions counts twice.
            if (shown++ < 5) {
                faults += "edge " + std::to_string(edge.first) + "->" + std::to_string(edge.second) + " x" +
                          std::to_string(count) + ", back x" + std::to_string(opposite) + "; ";
            }
        }
    }
    if (shown > 5) {
        faults += std::to_string(shown) + " faulty edges in all";
    }
    return faults;
}
