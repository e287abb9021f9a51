#pragma once
#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "slicer/Edge.h"
#include "slicer/SideOfPlane.h"
#include "slicer/SlicePlane.h"
#include "slicer/Triangle.h"

// How one triangle is cut by a plane: the classification of its corners, the case table and
// the pieces. Shared by the parallel cutting job and its single-threaded twin so both produce
// bit-identical triangles, edges and ids.
//
// Slicing mode keeps what lies on the normal's side (UP) and on the plane and emits every
// segment where the kept surface meets the plane; insertion mode keeps every piece of both
// sides and emits no edge. Cases in the order they are tested (a, b, c the corners, q new
// vertices on the plane; pieces listed in output order of insertion mode):
//
//   case            condition                    new vertices            cut edge   pieces                          kept when slicing
//   SAME_SIDE       sa = sb = sc                 -                       -          abc                             abc when UP
//   EDGE_ON         two corners ON               -                       the two ON corners, only when the third is UP    abc when the third is UP
//   CORNER_ON       one ON, the others alike     -                       -          abc                             abc when they are UP
//   A_ON            a ON, b/c opposite           q on b->c               (a, q)     abq, aqc                        abq if b UP else aqc
//   B_ON            b ON, a/c opposite           q on a->c               (b, q)     abq, qbc                        abq if a UP else qbc
//   C_ON            c ON, a/b opposite           q on a->b               (c, q)     aqc, qbc                        aqc if a UP else qbc
//   B_ALONE         none ON, sa != sb, sa = sc   q1 a->b, q2 b->c        (q1, q2)   q1 b q2, a q1 q2, a q2 c        a UP: a q1 q2, a q2 c; else q1 b q2
//   A_ALONE         none ON, sa != sb, sa != sc  q1 a->b, q2 a->c        (q1, q2)   a q1 q2, q1 b c, q2 q1 c        a UP: a q1 q2; else q1 b c, q2 q1 c
//   C_ALONE         none ON, sa = sb != sc       qa c->a, qb c->b        (qa, qb)   qa qb c, a qb qa, a b qb        a UP: a qb qa, a b qb; else qa qb c
//
// New vertices take consecutive ids in the order listed. Two triangles meeting along a cut edge
// each make their own vertex there.
class CutTable {
public:
    // Half-width of the band around the plane in which a corner counts as ON: absorbs the
    // rounding of vertices that were themselves made on this plane.
    static constexpr float SIDE_TOLERANCE = 0.0001f;
    // A cut point this close (per axis) to an end of its edge is put on that end: the
    // tolerance within which positions join into one (Vertex::POSITION_TOLERANCE).
    static constexpr float SNAP_DISTANCE = 0.0001f;
    // An edge whose ends both lie this close to the plane is walked from the same end by the two
    // triangles on it: a millimetre's worth for objects about a unit across keeps the rounding of
    // its point (a few ulps of the coordinates over the ends' distances) well inside the join
    // tolerance. Farther edges are cut as they come.
    static constexpr float NEAR_PLANE = 0.001f;
    // Accepted range of the intersection parameter along an edge.
    static constexpr float T_MIN = -0.0001f;
    static constexpr float T_MAX = 1.0001f;

    enum class Case : uint8_t { SAME_SIDE, EDGE_ON, CORNER_ON, A_ON, B_ON, C_ON, B_ALONE, A_ALONE, C_ALONE };

    struct Entry {
        Case cutCase;
        uint8_t triangles;    // triangles output
        uint8_t edges;        // cut edges output
        uint8_t newVertices;  // ids taken
        bool passThrough;     // output is the input triangle unchanged (or nothing), no edge
    };

    // Corner sides packed as sa * 9 + sb * 3 + sc.
    using Code = uint8_t;

    static float Distance(const SlicePlane& plane, const glm::vec3& p) {
        return plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z - plane.dist;
    }
    // UP above the band, DOWN below, ON inside it (inclusive); NaN counts as UP.
    static SideOfPlane Side(float distance) {
        if (distance < -SIDE_TOLERANCE) {
            return SideOfPlane::DOWN;
        }
        return distance <= SIDE_TOLERANCE ? SideOfPlane::ON : SideOfPlane::UP;
    }
    static Code CodeOf(SideOfPlane a, SideOfPlane b, SideOfPlane c) {
        return static_cast<Code>(static_cast<int>(a) * 9 + static_cast<int>(b) * 3 + static_cast<int>(c));
    }
    static Code Classify(const Triangle& t, const SlicePlane& plane) { return Classify(t.posA, t.posB, t.posC, plane); }
    static Code Classify(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const SlicePlane& plane) {
        return CodeOf(Side(Distance(plane, a)), Side(Distance(plane, b)), Side(Distance(plane, c)));
    }
    static const Entry& Lookup(Code code, bool doSlice) { return doSlice ? SLICE[code] : INSERT[code]; }

    // Classify for triangles begin .. end - 1 into out[begin .. end - 1], corner(i, k) giving
    // triangle i's corner k (0 = A). The same codes, four triangles at a time where SSE is
    // there: the distances take the same operations in the same order.
    template <typename Corner>
    static void ClassifyRange(size_t begin, size_t end, const SlicePlane& plane, Corner&& corner, Code* out) {
        size_t i = begin;
#if defined(__SSE2__)
        const __m128 nx = _mm_set1_ps(plane.normal.x);
        const __m128 ny = _mm_set1_ps(plane.normal.y);
        const __m128 nz = _mm_set1_ps(plane.normal.z);
        const __m128 dist = _mm_set1_ps(plane.dist);
        const __m128 low = _mm_set1_ps(-SIDE_TOLERANCE);
        const __m128 high = _mm_set1_ps(SIDE_TOLERANCE);
        const __m128i one = _mm_set1_epi32(1);
        const __m128i two = _mm_set1_epi32(2);
        // Side as 0 (UP), 1 (DOWN), 2 (ON); NaN compares false everywhere, so it is UP.
        auto side = [&](int k) {
            const glm::vec3& p0 = corner(i, k);
            const glm::vec3& p1 = corner(i + 1, k);
            const glm::vec3& p2 = corner(i + 2, k);
            const glm::vec3& p3 = corner(i + 3, k);
            const __m128 x = _mm_setr_ps(p0.x, p1.x, p2.x, p3.x);
            const __m128 y = _mm_setr_ps(p0.y, p1.y, p2.y, p3.y);
            const __m128 z = _mm_setr_ps(p0.z, p1.z, p2.z, p3.z);
            const __m128 d =
                _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, x), _mm_mul_ps(ny, y)), _mm_mul_ps(nz, z)), dist);
            const __m128i down = _mm_castps_si128(_mm_cmplt_ps(d, low));
            const __m128i on = _mm_castps_si128(_mm_and_ps(_mm_cmpge_ps(d, low), _mm_cmple_ps(d, high)));
            return _mm_or_si128(_mm_and_si128(down, one), _mm_and_si128(on, two));
        };
        static_assert(static_cast<int>(SideOfPlane::UP) == 0 && static_cast<int>(SideOfPlane::DOWN) == 1 &&
                      static_cast<int>(SideOfPlane::ON) == 2);
        for (; i + 4 <= end; i += 4) {
            const __m128i a = side(0);
            const __m128i b = side(1);
            const __m128i c = side(2);
            // a * 9 + b * 3 + c
            const __m128i codes = _mm_add_epi32(
                _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(a, 3), a), _mm_add_epi32(_mm_slli_epi32(b, 1), b)), c);
            alignas(16) int32_t lanes[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), codes);
            for (int k = 0; k < 4; ++k) {
                out[i + static_cast<size_t>(k)] = static_cast<Code>(lanes[k]);
            }
        }
#endif
        for (; i < end; ++i) {
            out[i] = Classify(corner(i, 0), corner(i, 1), corner(i, 2), plane);
        }
    }

    // Writes the output of `t` (classified as `code`) at `out` and `edges`, advancing both, and
    // takes new ids after `lastId`, leaving `lastId` at the last one taken. Room for
    // Lookup(code, doSlice).triangles and .edges must be there.
    static void Cut(const Triangle& t, const SlicePlane& plane, Code code, int32_t vertexData, bool doSlice,
                    int32_t& lastId, Triangle*& out, Edge*& edges);

    // Insertion mode on positions alone: writes the corners of the pieces of the triangle
    // (corners[0..2], classified as `code`) to out, three per piece, in the order Cut writes the
    // pieces, and returns the number of pieces. The points are placed exactly as Cut places its
    // new vertices, so a caller can follow pieces through further planes without attributes.
    static size_t CutPositions(const glm::vec3* corners, const SlicePlane& plane, Code code, glm::vec3* out);

    // Where the edge x -> y (signed distances dx, dy) meets the plane, and the parameter from x
    // in `s`: Intersect's point, or for a parameter it rejects (non-finite or extreme
    // coordinates; the corners lie on opposite sides of the band) the one from the two
    // distances, which is the stable choice and always lies on the edge. With `joinEnds` (the
    // cut whose edges a cap is built from), a point within SNAP_DISTANCE of an end is that end
    // (s = 0 or 1) and an edge within NEAR_PLANE of the plane is walked from its lower end; the
    // subdivision, which builds no cap, cuts without them.
    static glm::vec3 EdgePoint(const SlicePlane& plane, const glm::vec3& x, const glm::vec3& y, float dx, float dy,
                               float& s, bool joinEnds);

    // t = -dotA / dot(normal, b - a) in `abPercent`; q = a + (b - a) t when t lies in
    // [T_MIN, T_MAX] (returns true), else q = 0 (returns false).
    static bool Intersect(const SlicePlane& pl, float dotA, const glm::vec3& a, const glm::vec3& b, glm::vec3& q,
                          float& abPercent);

private:
    static const std::array<Entry, 27> SLICE;
    static const std::array<Entry, 27> INSERT;
};
