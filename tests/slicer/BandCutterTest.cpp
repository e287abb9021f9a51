/*
 * Checks that cutting a triangle by a whole row of parallel planes at once gives a correct and
 * economical result. Triangles go through Band, which counts first, sizes the buffer from that
 * count, then cuts and holds the two to each other. The pieces are then judged by summed area,
 * volume and bounds, by the strip each lies in, and against a reference that cuts plane after
 * plane. Other tests demand bit-identical output, for untouched triangles, for reordered or
 * repeated planes and for points on an edge two triangles share. The last covers rows that must be
 * refused and corners that are not finite.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "slicer/BandCutter.h"
#include "slicer/CutTable.h"
#include "slicer/VertexData.h"
#include "slicer_reference/CutTriangle.h"

namespace {

constexpr int32_t ALL = static_cast<int32_t>(VertexData::ALL);
// Corners carry ids 0 to 2 and points made by a cut start at 1001, so an id alone tells whether a
// vertex is original or new.
constexpr int32_t LAST_ID = 1000;

// Attributes that are linear in the position, so every point made on an edge can be checked
// against the value its position asks for.
Vertex At(int32_t id, const glm::vec3& p) {
    // A point at (1, 2, 3) gets uv (1, 2), normal (2, 3, 1) and colour (1, 2, 3, 1). The normal is
    // not scaled to unit length, as that would stop it being linear in the position.
    return Vertex(id, p, {p.x, p.y}, {p.y, p.z, p.x}, {p.x, p.y, p.z, 1.0f});
}

Triangle Make(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    Triangle t(At(0, a), At(1, b), At(2, c));
    // Fills in the volume too, since the tests below compare whole triangles byte by byte.
    t.CalculateSignedVolume();
    return t;
}

std::vector<SlicePlane> Row(const glm::vec3& normal, const std::vector<float>& dists) {
    std::vector<SlicePlane> planes;
    for (float d : dists) {
        // The point normal * d lies at distance d along the normal only if the normal has unit
        // length, so slanted normals are normalised by the caller.
        planes.emplace_back(normal * d, normal);
    }
    return planes;
}

// `count` planes of normal +y evenly spread strictly inside from .. to.
std::vector<SlicePlane> Even(float from, float to, int count) {
    std::vector<float> d;
    for (int i = 1; i <= count; ++i) {
        // Dividing by count + 1 leaves out both ends: Even(-1, 1, 3) gives -0.5, 0 and 0.5.
        d.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(count + 1));
    }
    return Row({0, 1, 0}, d);
}

struct Banded {
    std::vector<Triangle> pieces;
    BandCutter::Pieces counted;
    int32_t lastId = LAST_ID;
};

// Cut, holding it to what Count promised: exactly that many pieces, exactly that many ids.
Banded Band(const Triangle& t, const std::vector<SlicePlane>& planes) {
    const BandCutter cutter(planes);
    BandCutter::Scratch scratch;
    Banded b;
    b.counted = cutter.Count(t, scratch);
    // The 8 spare slots let a Cut that writes slightly more than Count promised show up as a
    // failed check instead of a write past the buffer.
    b.pieces.resize(b.counted.triangles + 8);
    Triangle* out = b.pieces.data();
    // Cut moves `out` past the last piece written and raises lastId to the last id used; both
    // checks below rely on that.
    cutter.Cut(t, ALL, b.lastId, out, scratch);
    EXPECT_EQ(static_cast<size_t>(out - b.pieces.data()), b.counted.triangles);
    EXPECT_EQ(b.lastId, LAST_ID + b.counted.newVertices);
    b.pieces.resize(static_cast<size_t>(out - b.pieces.data()));
    return b;
}

// The same triangle cut plane after plane, every piece kept.
std::vector<Triangle> PlaneByPlane(const Triangle& t, const std::vector<SlicePlane>& planes) {
    std::vector<Triangle> list = {t};
    int32_t id = LAST_ID;
    for (const SlicePlane& plane : planes) {
        CutTriangle cut;
        cut.VertexData = ALL;
        cut.Triangles = list;
        cut.plane = plane;
        cut.doSlice = false;
        std::vector<Edge> noEdges;
        std::vector<Triangle> next;
        // The returned id feeds the next pass, so points made by different planes never share one.
        // The edges collected for a cap are not needed here.
        id = cut.Execute(id, noEdges, next);
        list = std::move(next);
    }
    return list;
}

glm::dvec3 Cross(const Triangle& t) {
    // The length is twice the area and the direction gives the winding. Corners become double
    // before subtracting, so small triangles far from the origin keep their precision.
    return glm::cross(glm::dvec3(t.posB) - glm::dvec3(t.posA), glm::dvec3(t.posC) - glm::dvec3(t.posA));
}

struct Measures {
    double area = 0.0;
    double volume = 0.0;
    // The bounds start inside out, so the first corner replaces both; with no pieces they stay
    // that way and the comparison fails.
    glm::dvec3 lo{1e30};
    glm::dvec3 hi{-1e30};
};

Measures Measure(const std::vector<Triangle>& pieces) {
    Measures m;
    for (const Triangle& t : pieces) {
        m.area += 0.5 * glm::length(Cross(t));
        // Signed volume of the tetrahedron between the piece and the origin. A piece wound the
        // wrong way subtracts here, which the area sum cannot show.
        m.volume += glm::dot(glm::dvec3(t.posA), glm::cross(glm::dvec3(t.posB), glm::dvec3(t.posC))) / 6.0;
        for (const glm::vec3& p : {t.posA, t.posB, t.posC}) {
            m.lo = glm::min(m.lo, glm::dvec3(p));
            m.hi = glm::max(m.hi, glm::dvec3(p));
        }
    }
    return m;
}

// Every piece lies in one strip between consecutive planes (within the band), keeps the
// triangle's winding and carries the attributes its corners' positions ask for.
void ExpectPiecesInStrips(const Triangle& t, const std::vector<Triangle>& pieces,
                          const std::vector<SlicePlane>& planes) {
    // Needs at least one plane, and takes the first normal to stand for the whole row.
    const glm::vec3 n = planes[0].normal;
    std::vector<float> d;
    for (const SlicePlane& p : planes) {
        d.push_back(p.dist);
    }
    std::sort(d.begin(), d.end());
    const glm::dvec3 facing = Cross(t);
    for (const Triangle& piece : pieces) {
        float lo = std::numeric_limits<float>::max();
        float hi = -lo;
        for (const glm::vec3& p : {piece.posA, piece.posB, piece.posC}) {
            lo = std::min(lo, glm::dot(n, p));
            hi = std::max(hi, glm::dot(n, p));
        }
        const float tol = 2.0f * CutTable::SIDE_TOLERANCE;
        for (float plane : d) {
            // A piece fails only if it reaches beyond the tolerance on both sides of a plane, as a
            // corner very close to a plane may be left where it is.
            EXPECT_FALSE(lo < plane - tol && hi > plane + tol) << "a piece spans the plane at " << plane;
        }
        // Zero is allowed, because a sliver may have no measurable area and so no direction.
        EXPECT_GE(glm::dot(Cross(piece), facing), 0.0) << "a piece is wound the other way";
        for (const Vertex& v : {piece.VertexA(), piece.VertexB(), piece.VertexC()}) {
            const Vertex want = At(v.id, v.pos);
            EXPECT_NEAR(glm::length(v.uv - want.uv), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::length(v.normal - want.normal), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::length(v.color - want.color), 0.0f, 1e-5f);
            EXPECT_TRUE(v.id <= 2 || v.id > LAST_ID) << "corner id " << v.id;
        }
    }
}

}  // namespace

TEST(BandCutterTest, PiecesTileTheTriangleInFewerPiecesThanPlaneByPlaneCutting) {
    const glm::vec3 slanted = glm::normalize(glm::vec3(1, 2, 0.5f));
    struct Case {
        const char* name;
        Triangle t;
        std::vector<SlicePlane> planes;
    };
    // The rows vary how corners and edges meet the planes. In "corners on two planes" the heights
    // are -0.5, 0.5 and 0.2, so of the three planes only the one at 0 really cuts.
    const Case cases[] = {
        {"long cap triangle across 20 planes", Make({0, -1, 0}, {0.02f, 1, 0}, {0, 1, 0.03f}), Even(-1, 1, 20)},
        {"corner on a plane", Make({0, 0, 0}, {1, 1, 0}, {0, -1, 1}), Row({0, 1, 0}, {-0.5f, 0, 0.5f})},
        {"corner inside the band", Make({0, 5e-5f, 0}, {1, 1, 0}, {0, -1, 1}), Row({0, 1, 0}, {-0.5f, 0, 0.5f})},
        {"edge in a plane", Make({0, 0.5f, 0}, {1, 0.5f, 0}, {0, -1, 1}), Row({0, 1, 0}, {-0.5f, 0, 0.5f})},
        {"corners on two planes", Make({0, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.2f, 1}), Row({0, 1, 0}, {-0.5f, 0, 0.5f})},
        {"planes clustered near a corner", Make({0, 0, 0}, {1, 1, 0}, {0, 1, 1}),
         Row({0, 1, 0}, {0.0004f, 0.001f, 0.002f, 0.9999f})},
        {"slanted planes, descending", Make({-1, -1, 0}, {1, 0, 0.5f}, {0, 1, -1}),
         Row(slanted, {0.9f, 0.4f, 0.1f, -0.3f, -0.8f})},
        {"far from the origin", Make({100, 99, 50}, {100.5f, 101, 50}, {100, 101, 50.5f}), Even(99, 101, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Banded band = Band(c.t, c.planes);
        const std::vector<Triangle> reference = PlaneByPlane(c.t, c.planes);
        // The pieces tile the triangle: its area, volume and bounds (in double, so the
        // rounding of plane-by-plane cutting far from the origin does not blur the answer).
        const Measures got = Measure(band.pieces);
        const Measures want = Measure({c.t});
        // The floor of 1 keeps the tolerance from shrinking below what float corners can hold: the
        // long cap triangle has an area of only about 0.036 and is still compared within 1e-6.
        const double scale = std::max(1.0, want.area);
        EXPECT_NEAR(got.area, want.area, 1e-6 * scale);
        EXPECT_NEAR(got.volume, want.volume, 1e-5 * std::max(1.0, std::fabs(want.volume)));
        EXPECT_LE(glm::length(got.lo - want.lo), 1e-5 * scale);
        EXPECT_LE(glm::length(got.hi - want.hi), 1e-5 * scale);
        ExpectPiecesInStrips(c.t, band.pieces, c.planes);
        // Planes make at most one strip more than their number, and a strip cuts a triangle to a
        // polygon of at most five corners, which is three triangles. For 20 planes that allows 63
        // pieces.
        EXPECT_LE(band.pieces.size(), 3 * (c.planes.size() + 1));
        EXPECT_LE(band.pieces.size(), reference.size());
    }
    // The long triangle is where cutting plane after plane multiplies pieces.
    const Case& cap = cases[0];
    // Relies on the long cap triangle staying the first row of the table.
    EXPECT_GT(PlaneByPlane(cap.t, cap.planes).size(), 4 * Band(cap.t, cap.planes).pieces.size());
}

TEST(BandCutterTest, TrianglesNoPlaneCrossesComeOutUnchanged) {
    const std::vector<SlicePlane> planes = Row({0, 1, 0}, {-0.5f, 0, 0.5f});
    const Triangle cases[] = {
        Make({0, 0.1f, 0}, {1, 0.2f, 0}, {0, 0.3f, 1}),  // inside one strip
        Make({0, 0, 0}, {1, 0, 0}, {0, 0, 1}),           // lying in a plane
        Make({0, 0, 0}, {1, 0.3f, 0}, {0, 0.4f, 1}),     // a corner on a plane, the rest above
        Make({0, 0.5f, 0}, {1, 0.5f, 0}, {0, 0.2f, 1}),  // an edge on a plane
        Make({0, 0, 0}, {1, 0.5f, 0}, {0, 0.5f, 1}),     // one corner on a plane, two on the next
        Make({0, 2, 0}, {1, 3, 0}, {0, 4, 1}),           // above every plane
    };
    for (const Triangle& t : cases) {
        const Banded band = Band(t, planes);
        ASSERT_EQ(band.pieces.size(), 1u);
        EXPECT_EQ(band.counted.newVertices, 0);
        // Ids, attributes and volume must all survive bit for bit, so passing a triangle through
        // may not recompute anything with a different rounding.
        EXPECT_EQ(0, std::memcmp(&band.pieces[0], &t, sizeof(Triangle)));
    }
}

TEST(BandCutterTest, PlaneOrderAndDuplicatesDoNotChangeTheCut) {
    const Triangle t = Make({0, -1, 0}, {0.4f, 1, 0.1f}, {-0.2f, 0.3f, 0.5f});
    const Banded sorted = Band(t, Row({0, 1, 0}, {-0.6f, -0.2f, 0.2f, 0.6f}));
    const std::vector<std::vector<float>> others = {
        {0.6f, 0.2f, -0.2f, -0.6f},
        {0.2f, -0.6f, 0.6f, -0.2f},
        {-0.6f, -0.2f, -0.2f, 0.2f, 0.6f, 0.6f + 1e-5f},
    };
    // The third list repeats -0.2 exactly and adds a plane 1e-5 above 0.6. Since the pieces must
    // match bit for bit, the near duplicate has to give way to 0.6 itself, and neither repeat may
    // add a sliver or use up an id.
    for (const std::vector<float>& dists : others) {
        const Banded band = Band(t, Row({0, 1, 0}, dists));
        ASSERT_EQ(band.pieces.size(), sorted.pieces.size());
        EXPECT_EQ(0, std::memcmp(band.pieces.data(), sorted.pieces.data(), sorted.pieces.size() * sizeof(Triangle)));
        EXPECT_EQ(band.lastId, sorted.lastId);
    }
}

TEST(BandCutterTest, TrianglesSharingAnEdgeMakeTheSamePointsOnIt) {
    // The edge a-b is walked a -> b by one triangle and b -> a by the other.
    const glm::vec3 a(0.13f, -0.97f, 0.31f);
    const glm::vec3 b(-0.41f, 0.93f, 0.07f);
    const Triangle left = Make(a, b, {0.6f, 0.1f, 0.2f});
    const Triangle right = Make(b, a, {-0.7f, -0.2f, -0.3f});
    const std::vector<SlicePlane> planes = Even(-1, 1, 20);
    auto onEdge = [&](const Banded& band) {
        std::vector<std::array<uint32_t, 3>> bits;
        for (const Triangle& piece : band.pieces) {
            for (const Vertex& v : {piece.VertexA(), piece.VertexB(), piece.VertexC()}) {
                const glm::vec3 ab = b - a;
                // Position of the vertex projected on the edge, 0 at a and 1 at b; the vertex
                // counts as on the edge if it lies within 1e-5 of that projected point. The id
                // test leaves out a and b themselves.
                const float along = glm::dot(v.pos - a, ab) / glm::dot(ab, ab);
                if (v.id > LAST_ID && glm::length(a + ab * along - v.pos) < 1e-5f) {
                    // Bit patterns are compared because a difference in the last digit would
                    // already open a crack between the two triangles.
                    bits.push_back({std::bit_cast<uint32_t>(v.pos.x), std::bit_cast<uint32_t>(v.pos.y),
                                    std::bit_cast<uint32_t>(v.pos.z)});
                }
            }
        }
        // Neighbouring pieces repeat the same point, and unique drops only adjacent equals, so the
        // sort must come first. It also makes the result independent of the direction the edge was
        // walked.
        std::sort(bits.begin(), bits.end());
        bits.erase(std::unique(bits.begin(), bits.end()), bits.end());
        return bits;
    };
    const auto fromLeft = onEdge(Band(left, planes));
    // The outermost planes lie at about -0.905 and 0.905, between the edge's ends at -0.97 and
    // 0.93, so all 20 cross it.
    EXPECT_EQ(fromLeft.size(), 20u);
    EXPECT_EQ(fromLeft, onEdge(Band(right, planes)));
}

TEST(BandCutterTest, RowsItCannotTakeAndCornersThatAreNotNumbers) {
    EXPECT_FALSE(BandCutter::Applies({}));
    EXPECT_FALSE(BandCutter::Applies(std::vector<SlicePlane>{
        SlicePlane({0, 0, 0}, {0, 1, 0}), SlicePlane({0, 0.1f, 0}, glm::normalize(glm::vec3(0, 1, 0.01f)))}));
    SlicePlane far({0, 0, 0}, {0, 1, 0});
    // Set directly, so that the distance is the only bad value and the normal stays valid.
    far.dist = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(BandCutter::Applies(std::vector<SlicePlane>{far}));
    EXPECT_FALSE(BandCutter::Applies(Row({std::nanf(""), 1, 0}, {0.0f})));
    EXPECT_TRUE(BandCutter::Applies(Even(-1, 1, 3)));

    // Whatever comes out of broken corners, Count and Cut agree on it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The last triangle has finite corners, but the height difference of 6e38 is beyond the float
    // range and overflows to infinity. In the third only x is infinite, so planes still cross it
    // by height.
    const Triangle broken[] = {
        Make({0, nan, 0}, {1, 1, 0}, {0, -1, 1}),
        Make({0, inf, 0}, {1, -inf, 0}, {0, 0, 1}),
        Make({inf, 0, 0}, {1, 1, 0}, {0, -1, 1}),
        Make({0, 3e38f, 0}, {1, -3e38f, 0}, {0, 0, 1}),
    };
    for (const Triangle& t : broken) {
        // The result is dropped because the checks are inside Band: piece and id counts must
        // match, while the shape of the pieces is left open.
        Band(t, Even(-1, 1, 20));
    }
}
