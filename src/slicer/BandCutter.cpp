#include "slicer/BandCutter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "slicer/CutTable.h"
#include "slicer/SortedPrefix.h"
#include "slicer/VertexData.h"

namespace {

bool PositionLess(const glm::vec3& x, const glm::vec3& y) {
    if (x.x != y.x) return x.x < y.x;
    if (x.y != y.y) return x.y < y.y;
    return x.z < y.z;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The point where `plane` crosses the edge x -> y (sx, sy: normal . position of the ends),
// computed from the lower end so both triangles on the edge get the same bits.
Vertex EdgeVertex(int32_t id, const SlicePlane& plane, const Vertex& x, float sx, const Vertex& y, float sy,
                  int32_t fields) {
    const bool flip = PositionLess(y.pos, x.pos);
    const Vertex& u = flip ? y : x;
    const Vertex& v = flip ? x : y;
    const float du = (flip ? sy : sx) - plane.dist;
    const float dv = (flip ? sx : sy) - plane.dist;
    float s = 0.0f;
    Vertex r(id, CutTable::EdgePoint(plane, u.pos, v.pos, du, dv, s, false));
    if (HasFlag(fields, VertexData::UV)) {
        r.uv = u.uv + (v.uv - u.uv) * s;
    }
    if (HasFlag(fields, VertexData::NORMALS)) {
        r.normal = u.normal + (v.normal - u.normal) * s;
    }
    if (HasFlag(fields, VertexData::COLOR)) {
        r.color = u.color + (v.color - u.color) * s;
    }
    return r;
}

}  // namespace

bool BandCutter::Applies(std::span<const SlicePlane> planes) {
    if (planes.empty() || !Finite(planes[0].normal)) {
        return false;
    }
    for (const SlicePlane& p : planes) {
        if (p.normal != planes[0].normal || !std::isfinite(p.dist)) {
            return false;
        }
    }
    return true;
}

BandCutter::BandCutter(std::span<const SlicePlane> row) {
    assert(Applies(row));
    if (row.empty()) {
        return;
    }
    normal = row[0].normal;
    std::vector<SlicePlane> sorted(row.begin(), row.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SlicePlane& a, const SlicePlane& b) { return a.dist < b.dist; });
    for (const SlicePlane& p : sorted) {
        // Farther apart than two bands: no corner is on two planes, so a strip's polygon has at
        // most MAX_CORNERS corners.
        if (dists.empty() || p.dist - dists.back() > 3.0f * CutTable::SIDE_TOLERANCE) {
            planes.push_back(p);
            dists.push_back(p.dist);
        }
    }
    const float span = dists.back() - dists.front();
    if (dists.size() > 1 && std::isfinite(span) && span > 0.0f) {
        inverseStep = static_cast<float>(dists.size() - 1) / span;
    }
}

template <typename Inside>
size_t BandCutter::PrefixLength(float s, Inside inside) const {
    return SortedPrefixLength(dists, inverseStep, s, inside);
}

void BandCutter::Locate(float s, int32_t& lo, int32_t& hi) const {
    // Along ascending dists a corner is UP, then ON, then DOWN (NaN is UP of every plane, as in
    // CutTable::Side).
    constexpr float tol = CutTable::SIDE_TOLERANCE;
    lo = static_cast<int32_t>(PrefixLength(s, [s](float d) { return !(s - d <= tol); }));
    hi = static_cast<int32_t>(PrefixLength(s, [s](float d) { return !(s - d < -tol); }));
}

BandCutter::Corners BandCutter::LocateCorners(const Triangle& t) const {
    Corners c;
    const glm::vec3* p[3] = {&t.posA, &t.posB, &t.posC};
    for (int k = 0; k < 3; ++k) {
        c.s[k] = normal.x * p[k]->x + normal.y * p[k]->y + normal.z * p[k]->z;
        Locate(c.s[k], c.lo[k], c.hi[k]);
    }
    return c;
}

namespace {

// Corners share a strip (max lo <= min hi) exactly when no plane has one corner strictly above
// it and another strictly below: then nothing cuts the triangle.
bool Crossed(const int32_t* lo, const int32_t* hi) {
    return std::max({lo[0], lo[1], lo[2]}) > std::min({hi[0], hi[1], hi[2]});
}

// Calls corner(k) for each corner and cross(k, j) for each plane j that crosses the edge from
// corner k to the next, in outline order.
template <typename CornerFn, typename CrossFn>
void WalkOutline(const int32_t* lo, const int32_t* hi, CornerFn&& corner, CrossFn&& cross) {
    for (int k = 0; k < 3; ++k) {
        const int x = k;
        const int y = (k + 1) % 3;
        corner(k);
        if (lo[x] > hi[y]) {
            // x lies above planes hi[y] .. lo[x] - 1, y below them: met from the top down.
            for (int32_t j = lo[x] - 1; j >= hi[y]; --j) {
                cross(k, j);
            }
        } else if (lo[y] > hi[x]) {
            for (int32_t j = hi[x]; j < lo[y]; ++j) {
                cross(k, j);
            }
        }
    }
}

}  // namespace

size_t BandCutter::Outline(const Corners& c, Scratch& scratch) const {
    scratch.points.clear();
    WalkOutline(
        c.lo, c.hi,
        [&](int k) {
            scratch.points.push_back({c.lo[k], c.hi[k]});
        },
        [&](int, int32_t j) {
            scratch.points.push_back({j, j + 1});
        });
    const int32_t first = std::min({c.lo[0], c.lo[1], c.lo[2]});
    const size_t strips = static_cast<size_t>(std::max({c.hi[0], c.hi[1], c.hi[2]}) - first + 1);
    scratch.counts.assign(strips, 0);
    scratch.members.resize(strips * MAX_CORNERS);
    // A point on plane j bounds strips j and j + 1; each strip's points come in outline order,
    // which is its polygon's order.
    for (size_t i = 0; i < scratch.points.size(); ++i) {
        const Scratch::Point& point = scratch.points[i];
        for (int32_t m = point.lo; m <= point.hi; ++m) {
            const size_t strip = static_cast<size_t>(m - first);
            uint8_t& n = scratch.counts[strip];
            // Cannot overflow (see the constructor); kept within bounds regardless.
            if (n < MAX_CORNERS) {
                scratch.members[strip * MAX_CORNERS + n++] = static_cast<uint32_t>(i);
            }
        }
    }
    return strips;
}

bool BandCutter::Uncrossed(const Triangle& t) const {
    // A plane crosses the triangle when the highest corner lies strictly above it and the lowest
    // strictly below: one search instead of six for the many triangles inside one strip. (A
    // non-finite corner takes the full walk.)
    constexpr float tol = CutTable::SIDE_TOLERANCE;
    const float a = normal.x * t.posA.x + normal.y * t.posA.y + normal.z * t.posA.z;
    const float b = normal.x * t.posB.x + normal.y * t.posB.y + normal.z * t.posB.z;
    const float c = normal.x * t.posC.x + normal.y * t.posC.y + normal.z * t.posC.z;
    if (!(std::isfinite(a) && std::isfinite(b) && std::isfinite(c))) {
        return false;
    }
    const float top = std::max({a, b, c});
    const float bottom = std::min({a, b, c});
    // The planes the top corner lies strictly above are a prefix too; it reaches no further than
    // those the bottom corner is not below when it is not above the next one.
    const size_t notBelow = PrefixLength(bottom, [bottom](float d) { return !(bottom - d < -tol); });
    return notBelow == dists.size() || top - dists[notBelow] <= tol;
}

BandCutter::Pieces BandCutter::Count(const Triangle& t, Scratch& scratch) const {
    if (Uncrossed(t)) {
        return {1, 0};
    }
    const Corners c = LocateCorners(t);
    if (!Crossed(c.lo, c.hi)) {
        return {1, 0};
    }
    const size_t strips = Outline(c, scratch);
    Pieces pieces;
    for (size_t m = 0; m < strips; ++m) {
        pieces.triangles += scratch.counts[m] > 2 ? scratch.counts[m] - 2u : 0u;
    }
    pieces.newVertices = static_cast<int32_t>(scratch.points.size() - 3);
    return pieces;
}

void BandCutter::Cut(const Triangle& t, int32_t vertexData, int32_t& lastId, Triangle*& out, Scratch& scratch) const {
    if (Uncrossed(t)) {
        *out++ = t;
        return;
    }
    const Corners c = LocateCorners(t);
    if (!Crossed(c.lo, c.hi)) {
        *out++ = t;
        return;
    }
    const size_t strips = Outline(c, scratch);
    const Vertex corners[3] = {t.VertexA(), t.VertexB(), t.VertexC()};
    scratch.vertices.clear();
    WalkOutline(
        c.lo, c.hi, [&](int k) { scratch.vertices.push_back(corners[k]); },
        [&](int k, int32_t j) {
            const int y = (k + 1) % 3;
            scratch.vertices.push_back(EdgeVertex(++lastId, planes[static_cast<size_t>(j)], corners[k], c.s[k],
                                                  corners[y], c.s[y], vertexData));
        });
    for (size_t m = 0; m < strips; ++m) {
        const uint32_t* polygon = scratch.members.data() + m * MAX_CORNERS;
        for (size_t i = 1; i + 1 < scratch.counts[m]; ++i) {
            *out++ =
                Triangle(scratch.vertices[polygon[0]], scratch.vertices[polygon[i]], scratch.vertices[polygon[i + 1]]);
        }
    }
}
