#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

// Triangulates a cap outline of simple contours that neither cross nor touch, covering what the
// even-odd rule covers (nested contours are holes), in O(n log n): a sweep splits the region
// into monotone pieces, each triangulated along its two chains. The general tessellator costs
// several times more per point, and far more on spirals and many holes, whose sweep keeps
// many edges open.
//
// Anything it cannot vouch for (points that coincide, a point on another contour's edge, a
// contour of no area, a result whose triangles do not add up to the region) makes it refuse, so
// that the caller can hand the outline to the general tessellator; crossings it does not look
// for (the caller does).
class SweepTriangulator {
public:
    // `points` holds the contours one after another, `contourSizes` their lengths (each at
    // least 3). On success `corners` gets three point indices per triangle, counter-clockwise.
    static bool Triangulate(const std::vector<glm::vec2>& points, const std::vector<size_t>& contourSizes,
                            std::vector<int>& corners);
};
