/*
 * Finds the pairs of segments that cross at a point inside both, by sweeping along x. Segments
 * sorted by left end are compared only while their x ranges overlap, then filtered by y range and
 * by orientation signs. Shared ends, touches and collinear overlaps give a zero orientation and
 * are not reported.
 */
#include "slicer/OutlineCrossings.h"

#include <algorithm>
#include <numeric>

namespace {

struct Point {
    double x;
    double y;
};

// Twice the signed area of (a, b, c), in double precision: float outline points convert
// exactly, and the sign holds well below the join tolerance.
double Orient(const Point& a, const Point& b, const Point& c) {
    // Positive when c lies left of the direction a to b: (0,0), (2,0), (1,3) gives 6.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Testing the signs avoids a product, which could underflow to zero for tiny values.
bool Opposite(double s, double t) {
    return (s > 0.0 && t < 0.0) || (s < 0.0 && t > 0.0);
}

}  // namespace

std::vector<OutlineCrossings::Crossing> OutlineCrossings::Find(const std::vector<Segment>& segments) {
    const size_t n = segments.size();
    std::vector<Point> from(n);
    std::vector<Point> to(n);
    std::vector<double> minX(n);
    std::vector<double> maxX(n);
    for (size_t i = 0; i < n; ++i) {
        from[i] = {segments[i].from.x, segments[i].from.y};
        to[i] = {segments[i].to.x, segments[i].to.y};
        minX[i] = std::min(from[i].x, to[i].x);
        maxX[i] = std::max(from[i].x, to[i].x);
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return minX[a] < minX[b] || (minX[a] == minX[b] && a < b); });

    std::vector<Crossing> found;
    for (size_t oi = 0; oi < n; ++oi) {
        const size_t i = order[oi];
        const double lowY = std::min(from[i].y, to[i].y);
        const double highY = std::max(from[i].y, to[i].y);
        // Left ends ascend, so the first one past maxX[i] ends the scan; earlier segments have
        // already been compared with i.
        for (size_t oj = oi + 1; oj < n && minX[order[oj]] <= maxX[i]; ++oj) {
            const size_t j = order[oj];
            if (std::max(from[j].y, to[j].y) < lowY || std::min(from[j].y, to[j].y) > highY) continue;
            const double a = Orient(from[i], to[i], from[j]);
            const double b = Orient(from[i], to[i], to[j]);
            if (!Opposite(a, b)) continue;
            const double c = Orient(from[j], to[j], from[i]);
            const double d = Orient(from[j], to[j], to[i]);
            if (!Opposite(c, d)) continue;
            // Where the line of j splits i's ends, and i's line splits j's.
            const double ti = c / (c - d);
            // Orient changes linearly along j, so a = 2 and b = -6 put the crossing at 2 / 8 =
            // 0.25 from j's start. Opposite signs keep the divisor nonzero.
            const double tj = a / (a - b);
            if (i < j) {
                found.push_back({i, j, ti, tj});
            } else {
                // The fractions swap with the indices, so each stays with its own segment.
                found.push_back({j, i, tj, ti});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const Crossing& x, const Crossing& y) {
        return x.first < y.first || (x.first == y.first && x.second < y.second);
    });
    return found;
}
