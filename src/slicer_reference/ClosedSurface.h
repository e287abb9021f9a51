#pragma once
#include <string>
#include <vector>

class Mesh;

// Whether slicer output is a closed surface, for the checks that cut closed meshes.
class ClosedSurface {
public:
    // The surface made of the given submeshes is closed and consistently wound: after welding,
    // every edge (u, v) of a non-degenerate triangle is matched by exactly one (v, u) and no other
    // (u, v). With `allowPinches`, an edge may be used several times as long as it is used as often
    // each way (a surface that touches itself along it, as a cut through a saddle vertex makes).
    // Returns a description of the first faults, empty when closed.
    static std::string OpenEdges(const Mesh& mesh, const std::vector<int>& submeshes, bool allowPinches = false);
};
