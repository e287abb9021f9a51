/*
 * Adds given points to the edges of side triangles by fanning out the triangles that own those
 * edges. The work goes in three passes: a map finds the first triangle on each wanted edge, the
 * splits are grouped by that triangle while their new vertices are numbered, and the last pass
 * rebuilds the list with the fans in place of their owners. The caller's list is replaced only at
 * the end, so the triangle indices held in both maps stay good throughout.
 */
#include "slicer/SeamSplitter.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "slicer/Vertex.h"

namespace {

// Gives both directions of an edge the same key: (7, 3) and (3, 7) both become 3 in the high half
// and 7 in the low.
uint64_t EdgeKey(int32_t a, int32_t b) {
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b));
    const uint32_t hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

constexpr size_t NO_OWNER = std::numeric_limits<size_t>::max();

struct Point {
    float along;  // parameter from the owning edge's first corner in winding order
    Vertex vertex;
};

}  // namespace

int32_t SeamSplitter::Apply(std::vector<Triangle>& side, std::span<const Split> splits, int32_t maxVertexId,
                            int32_t vertexData, size_t* missed) {
    if (splits.empty()) {
        return maxVertexId;
    }
    std::unordered_map<uint64_t, size_t> owner;
    for (const Split& s : splits) {
        owner.emplace(EdgeKey(s.fromId, s.toId), NO_OWNER);
    }
    for (size_t i = 0; i < side.size(); ++i) {
        const int32_t ids[3] = {side[i].idA, side[i].idB, side[i].idC};
        for (int k = 0; k < 3; ++k) {
            auto it = owner.find(EdgeKey(ids[k], ids[(k + 1) % 3]));
            // The first triangle in list order takes the edge; a later one sharing it stays whole.
            if (it != owner.end() && it->second == NO_OWNER) {
                it->second = i;
            }
        }
    }

    // Per owning triangle: which corner starts the split edge, and the points on it.
    struct Owned {
        int corner = 0;
        std::vector<Point> points;
    };
    std::unordered_map<size_t, Owned> owned;
    size_t lost = 0;
    for (const Split& s : splits) {
        const size_t i = owner[EdgeKey(s.fromId, s.toId)];
        if (i == NO_OWNER) {
            ++lost;
            continue;
        }
        const Triangle& t = side[i];
        const Vertex corners[3] = {t.VertexA(), t.VertexB(), t.VertexC()};
        int k = 0;
        while (k < 3 && EdgeKey(corners[k].id, corners[(k + 1) % 3].id) != EdgeKey(s.fromId, s.toId)) {
            ++k;
        }
        const Vertex& p = corners[k];
        const Vertex& q = corners[(k + 1) % 3];
        // Turns t to the triangle's winding: t = 0.25 from fromId becomes 0.75 when the winding
        // runs the edge from toId.
        const float along = p.id == s.fromId ? s.t : 1.0f - s.t;
        Owned& o = owned[i];
        o.corner = k;
        o.points.push_back({along, Vertex(++maxVertexId, s.pos, along, t, p, q, vertexData)});
    }
    if (missed) {
        *missed = lost;
    }
    if (owned.empty()) {
        return maxVertexId;
    }

    std::vector<Triangle> result;
    result.reserve(side.size() + splits.size());
    for (size_t i = 0; i < side.size(); ++i) {
        auto it = owned.find(i);
        if (it == owned.end()) {
            result.push_back(side[i]);
            continue;
        }
        const Triangle& t = side[i];
        const Vertex corners[3] = {t.VertexA(), t.VertexB(), t.VertexC()};
        const int k = it->second.corner;
        std::vector<Point>& points = it->second.points;
        // The fan walks from p to q, so the points must be in order along the edge; splits may
        // arrive in any order.
        std::stable_sort(points.begin(), points.end(),
                         [](const Point& x, const Point& y) { return x.along < y.along; });
        // The fan from the opposite corner keeps the triangle's winding: (p, x1, r), (x1, x2, r), ... (xm, q, r).
        Vertex from = corners[k];
        const Vertex& r = corners[(k + 2) % 3];
        auto piece = [&](const Vertex& a, const Vertex& b) {
            // A point lying exactly on an end or on its neighbour would give a piece without area,
            // so that piece is dropped.
            if (a.pos == b.pos) return;
            Triangle part(a, b, r);
            part.CalculateSignedVolume();
            result.push_back(part);
        };
        for (const Point& point : points) {
            piece(from, point.vertex);
            from = point.vertex;
        }
        piece(from, corners[(k + 1) % 3]);
    }
    side = std::move(result);
    return maxVertexId;
}
