#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "slicer/Edge.h"
#include "slicer/SeamSplitter.h"
#include "slicer/TextureRegion.h"
#include "slicer/Triangle.h"
#include "slicer/UVMap.h"
#include "slicer/Vertex.h"

// Closes the hole a cut leaves in one submesh: chains the loose cut edges into contours,
// projects them onto a frame in the plane, triangulates them under the even-odd rule (nested
// outlines become holes) and emits cap triangles facing -normal. Shared by SlicerCappingJobs
// and its single-threaded twin SlicerCapping. Runs on the calling thread.
//
// An outline that crosses itself, or runs round a region twice without crossing (a surface
// passing through itself), is capped by its winding instead: each region is covered as many
// times, and facing the way, the outline's winding round it gives (which way a contour runs
// comes from its edges' `along`; where they do not say, counter-clockwise), with a vertex at
// every crossing that the side's seam gains too (Seam).
class CapBuilder {
public:
    // At most this many chains are started per submesh; edges beyond them get no cap.
    static constexpr int MAX_CHAINS = 29;
    // A chain shorter than this encloses nothing and is dropped (its edges stay taken).
    static constexpr size_t MIN_CONTOUR_EDGES = 3;

    // A cap vertex with its position projected on the plane's frame.
    struct Mapped2D {
        Vertex vertex;
        glm::vec2 position;
    };

    // What the side a cap closes must gain where the outline crosses itself.
    struct Seam {
        // The points the side's seam edges must gain (SeamSplitter::Apply), and how many points
        // the outline crosses itself at (0 for an ordinary outline).
        std::vector<SeamSplitter::Split> splits;
        int crossings = 0;
    };

    // Appends the cap triangles to `triangles` and returns the highest id in use afterwards.
    // Ends of edges meet when their positions agree within Vertex::POSITION_TOLERANCE. With a
    // contour found, uvMap's local range is overwritten with the cap's extent. When the
    // tessellator fails, `error` gets its message, nothing is appended and maxVertexId comes
    // back unchanged; `error` is left alone otherwise. An outline that does not cross itself
    // gives the same cap with or without `seam`.
    static int32_t Build(std::vector<Edge>& edgeList, std::vector<Triangle>& triangles, int32_t maxVertexId,
                         const glm::vec3& normal, const TextureRegion& texRegion, UVMap& uvMap, std::string& error,
                         Seam* seam = nullptr);

    // Regions the winding covers more than this many times get this many layers.
    static constexpr int MAX_LAYERS = 8;

    // Chains edges into contours: seeds are taken from the free edge with the highest index,
    // each step takes the free edge with the end nearest the chain's end among those that meet
    // it (the lowest index on a tie, vA before vB; an edge met at vB is flipped in place in
    // allEdges); a chain closes where its end meets its start, unless a free edge's end lies
    // nearer.
    // Only chains of at least MIN_CONTOUR_EDGES are returned.
    static std::vector<std::vector<Edge>> SortEdges(std::vector<Edge>& allEdges);

    // Two frame axes on the plane: u along cross(normal, up) (falling back to forward, then
    // right), v = cross(u, normal). For a horizontal normal v is world up.
    static void Frame(const glm::vec3& normal, glm::vec3& u, glm::vec3& v);

    static float TriArea2D(float x1, float y1, float x2, float y2, float x3, float y3);
};
