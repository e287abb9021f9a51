// Triangle-plane splitting after the classic polygon clipper (Sutherland-Hodgman, 1974) with
// an epsilon band around the plane as in Quake III's cm_polylib; the case table is in
// CutTable.h.
#include "slicer/CutTable.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

using Case = CutTable::Case;
using Entry = CutTable::Entry;

constexpr SideOfPlane UP = SideOfPlane::UP;
constexpr SideOfPlane DOWN = SideOfPlane::DOWN;
constexpr SideOfPlane ON = SideOfPlane::ON;

constexpr Entry MakeEntry(SideOfPlane sa, SideOfPlane sb, SideOfPlane sc, bool slice) {
    int on = (sa == ON) + (sb == ON) + (sc == ON);
    auto entry = [slice](Case c, int kept, int edges, int ids, int pieces, bool pass) {
        return Entry{c, static_cast<uint8_t>(slice ? kept : pieces), static_cast<uint8_t>(slice ? edges : 0),
                     static_cast<uint8_t>(ids), !(slice && edges > 0) && pass};
    };
    if (sa == sb && sb == sc) {
        // A triangle lying in the plane is dropped when slicing: the cap covers it, built from
        // the edges its neighbours on the kept side emit. Kept, it would double the cap (or stay
        // behind alone when its neighbours are dropped).
        return entry(Case::SAME_SIDE, sa == UP ? 1 : 0, 0, 0, 1, true);
    }
    if (on == 2) {
        SideOfPlane third = sa != ON ? sa : (sb != ON ? sb : sc);
        return entry(Case::EDGE_ON, third == UP ? 1 : 0, third == UP ? 1 : 0, 0, 1, true);
    }
    if (on == 1) {
        SideOfPlane x = sa == ON ? sb : sa;
        SideOfPlane y = sc == ON ? sb : sc;
        if (x == y) {
            return entry(Case::CORNER_ON, x == UP ? 1 : 0, 0, 0, 1, true);
        }
        Case c = sa == ON ? Case::A_ON : (sb == ON ? Case::B_ON : Case::C_ON);
        return entry(c, 1, 1, 1, 2, false);
    }
    if (sa != sb && sa == sc) {
        return entry(Case::B_ALONE, sa == UP ? 2 : 1, 1, 2, 3, false);
    }
    if (sa != sb) {
        return entry(Case::A_ALONE, sa == UP ? 1 : 2, 1, 2, 3, false);
    }
    return entry(Case::C_ALONE, sa == UP ? 2 : 1, 1, 2, 3, false);
}

constexpr std::array<Entry, 27> MakeTable(bool slice) {
    std::array<Entry, 27> table{};
    constexpr SideOfPlane sides[] = {UP, DOWN, ON};
    for (SideOfPlane a : sides) {
        for (SideOfPlane b : sides) {
            for (SideOfPlane c : sides) {
                table[static_cast<size_t>(static_cast<int>(a) * 9 + static_cast<int>(b) * 3 + static_cast<int>(c))] =
                    MakeEntry(a, b, c, slice);
            }
        }
    }
    return table;
}

// The new vertex on the edge x -> y.
Vertex MakeVertex(int32_t id, const SlicePlane& plane, const Triangle& t, const Vertex& x, const Vertex& y, float dx,
                  float dy, int32_t vertexData, bool joinEnds) {
    float s;
    glm::vec3 q = CutTable::EdgePoint(plane, x.pos, y.pos, dx, dy, s, joinEnds);
    return Vertex(id, q, s, t, x, y, vertexData);
}

bool PositionLess(const glm::vec3& x, const glm::vec3& y) {
    if (x.x != y.x) return x.x < y.x;
    if (x.y != y.y) return x.y < y.y;
    return x.z < y.z;
}

}  // namespace

const std::array<Entry, 27> CutTable::SLICE = MakeTable(true);
const std::array<Entry, 27> CutTable::INSERT = MakeTable(false);

bool CutTable::Intersect(const SlicePlane& pl, float dotA, const glm::vec3& a, const glm::vec3& b, glm::vec3& q,
                         float& abPercent) {
    glm::vec3 ab = b - a;
    float t = -dotA / glm::dot(pl.normal, ab);
    abPercent = t;
    if (t >= T_MIN && t <= T_MAX) {
        q = a + ab * t;
        return true;
    }
    q = glm::vec3(0.0f);
    return false;
}

glm::vec3 CutTable::EdgePoint(const SlicePlane& plane, const glm::vec3& x, const glm::vec3& y, float dx, float dy,
                              float& s, bool joinEnds) {
    // Along an edge that stays next to the plane the parameter is ill-conditioned (two small
    // distances of opposite sign, each with the rounding of the large terms it came from), so the
    // two triangles on the edge, walking it from opposite ends, would put its point apart by
    // more than the join tolerance. Such an edge is walked from the same end by both.
    if (joinEnds && std::fabs(dx) <= NEAR_PLANE && std::fabs(dy) <= NEAR_PLANE && PositionLess(y, x)) {
        float fromY;
        const glm::vec3 q = EdgePoint(plane, y, x, dy, dx, fromY, true);
        s = 1.0f - fromY;
        return q;
    }
    glm::vec3 q;
    if (!Intersect(plane, dx, x, y, q, s)) {
        s = dx / (dx - dy);
        if (!(s >= 0.0f && s <= 1.0f)) {
            s = 0.5f;
        }
        q = x + (y - x) * s;
    }
    if (!joinEnds) {
        return q;
    }
    // A cut point within the join tolerance of an end of its edge becomes that end. Left apart,
    // the two would make a seam edge shorter than the tolerance: welding folds it into a point
    // on the side while the cap's outline keeps or skips it, and the two no longer meet. The
    // test reads only |dx|, |dy| and |y - x|, which are the same from either end, so both
    // triangles on an edge snap alike; it can hold only for an end within
    // sqrt(3) * SNAP_DISTANCE of the plane.
    const glm::vec3 e = glm::abs(y - x);
    const float span = std::max(e.x, std::max(e.y, e.z));
    const float drop = std::fabs(dx - dy);
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    const bool nearX = ax * span <= SNAP_DISTANCE * drop;
    const bool nearY = ay * span <= SNAP_DISTANCE * drop;
    if (nearX || nearY) {
        const bool toX = nearX && (!nearY || ax < ay || (ax == ay && PositionLess(x, y)));
        q = toX ? x : y;
        s = toX ? 0.0f : 1.0f;
    }
    return q;
}

size_t CutTable::CutPositions(const glm::vec3* corners, const SlicePlane& plane, Code code, glm::vec3* out) {
    const Entry& e = Lookup(code, false);
    const glm::vec3& a = corners[0];
    const glm::vec3& b = corners[1];
    const glm::vec3& c = corners[2];
    if (e.passThrough) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        return 1;
    }
    const float da = Distance(plane, a);
    const float db = Distance(plane, b);
    const float dc = Distance(plane, c);
    float s;
    auto piece = [&out](const glm::vec3& x, const glm::vec3& y, const glm::vec3& z) {
        out[0] = x;
        out[1] = y;
        out[2] = z;
        out += 3;
    };
    switch (e.cutCase) {
    case Case::A_ON: {
        glm::vec3 q = EdgePoint(plane, b, c, db, dc, s, false);
        piece(a, b, q);
        piece(a, q, c);
        return 2;
    }
    case Case::B_ON: {
        glm::vec3 q = EdgePoint(plane, a, c, da, dc, s, false);
        piece(a, b, q);
        piece(q, b, c);
        return 2;
    }
    case Case::C_ON: {
        glm::vec3 q = EdgePoint(plane, a, b, da, db, s, false);
        piece(a, q, c);
        piece(q, b, c);
        return 2;
    }
    case Case::B_ALONE: {
        glm::vec3 q1 = EdgePoint(plane, a, b, da, db, s, false);
        glm::vec3 q2 = EdgePoint(plane, b, c, db, dc, s, false);
        piece(q1, b, q2);
        piece(a, q1, q2);
        piece(a, q2, c);
        return 3;
    }
    case Case::A_ALONE: {
        glm::vec3 q1 = EdgePoint(plane, a, b, da, db, s, false);
        glm::vec3 q2 = EdgePoint(plane, a, c, da, dc, s, false);
        piece(a, q1, q2);
        piece(q1, b, c);
        piece(q2, q1, c);
        return 3;
    }
    case Case::C_ALONE: {
        glm::vec3 qa = EdgePoint(plane, c, a, dc, da, s, false);
        glm::vec3 qb = EdgePoint(plane, c, b, dc, db, s, false);
        piece(qa, qb, c);
        piece(a, qb, qa);
        piece(a, b, qb);
        return 3;
    }
    default:
        out[0] = a;
        out[1] = b;
        out[2] = c;
        return 1;
    }
}

void CutTable::Cut(const Triangle& t, const SlicePlane& plane, Code code, int32_t vertexData, bool doSlice,
                   int32_t& lastId, Triangle*& out, Edge*& edges) {
    const Entry& e = Lookup(code, doSlice);
    SideOfPlane sa = static_cast<SideOfPlane>(code / 9);
    SideOfPlane sb = static_cast<SideOfPlane>((code / 3) % 3);
    Vertex a = t.VertexA();
    Vertex b = t.VertexB();
    Vertex c = t.VertexC();
    auto emit = [&out](const Vertex& x, const Vertex& y, const Vertex& z) { *out++ = Triangle(x, y, z); };
    // `along`: whether the kept piece runs from x to y.
    auto edge = [&edges, doSlice](const Vertex& x, const Vertex& y, bool along) {
        if (doSlice) {
            *edges++ = Edge(x, y, along ? 1 : -1);
        }
    };

    switch (e.cutCase) {
    case Case::SAME_SIDE:
    case Case::CORNER_ON:
        if (e.triangles) {
            *out++ = t;
        }
        return;
    case Case::EDGE_ON:
        if (doSlice) {
            if (e.triangles == 0) {
                return;
            }
            if (sa == ON && sb == ON) {
                edge(a, b, true);
            } else if (sa == ON) {
                edge(a, c, false);
            } else {
                edge(b, c, true);
            }
        }
        *out++ = t;
        return;
    default:
        break;
    }

    float da = Distance(plane, t.posA);
    float db = Distance(plane, t.posB);
    float dc = Distance(plane, t.posC);
    switch (e.cutCase) {
    case Case::A_ON: {
        Vertex q = MakeVertex(++lastId, plane, t, b, c, db, dc, vertexData, doSlice);
        edge(a, q, sb != UP);
        if (!doSlice || sb == UP) {
            emit(a, b, q);
        }
        if (!doSlice || sb != UP) {
            emit(a, q, c);
        }
        return;
    }
    case Case::B_ON: {
        Vertex q = MakeVertex(++lastId, plane, t, a, c, da, dc, vertexData, doSlice);
        edge(b, q, sa == UP);
        if (!doSlice || sa == UP) {
            emit(a, b, q);
        }
        if (!doSlice || sa != UP) {
            emit(q, b, c);
        }
        return;
    }
    case Case::C_ON: {
        Vertex q = MakeVertex(++lastId, plane, t, a, b, da, db, vertexData, doSlice);
        edge(c, q, sa != UP);
        if (!doSlice || sa == UP) {
            emit(a, q, c);
        }
        if (!doSlice || sa != UP) {
            emit(q, b, c);
        }
        return;
    }
    case Case::B_ALONE: {
        Vertex q1 = MakeVertex(++lastId, plane, t, a, b, da, db, vertexData, doSlice);
        Vertex q2 = MakeVertex(++lastId, plane, t, b, c, db, dc, vertexData, doSlice);
        edge(q1, q2, sa == UP);
        if (!doSlice || sa != UP) {
            emit(q1, b, q2);
        }
        if (!doSlice || sa == UP) {
            emit(a, q1, q2);
            emit(a, q2, c);
        }
        return;
    }
    case Case::A_ALONE: {
        Vertex q1 = MakeVertex(++lastId, plane, t, a, b, da, db, vertexData, doSlice);
        Vertex q2 = MakeVertex(++lastId, plane, t, a, c, da, dc, vertexData, doSlice);
        edge(q1, q2, sa == UP);
        if (!doSlice || sa == UP) {
            emit(a, q1, q2);
        }
        if (!doSlice || sa != UP) {
            emit(q1, b, c);
            emit(q2, q1, c);
        }
        return;
    }
    case Case::C_ALONE: {
        Vertex qa = MakeVertex(++lastId, plane, t, c, a, dc, da, vertexData, doSlice);
        Vertex qb = MakeVertex(++lastId, plane, t, c, b, dc, db, vertexData, doSlice);
        edge(qa, qb, sa != UP);
        if (!doSlice || sa != UP) {
            emit(qa, qb, c);
        }
        if (!doSlice || sa == UP) {
            emit(a, qb, qa);
            emit(a, b, qb);
        }
        return;
    }
    default:
        return;
    }
}
