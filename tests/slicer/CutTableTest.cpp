#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/jobs/NativeList.h"
#include "slicer/CutTable.h"
#include "slicer/CutTrianglesJob2.h"
#include "slicer/NativeCounter.h"
#include "slicer/VertexData.h"
#include "slicer_reference/CutTriangle.h"

namespace {

// The plane y = 0 with normal +y: a corner's signed distance is its y.
const SlicePlane PLANE({0, 0, 0}, {0, 1, 0});
constexpr float UP = 1.0f;
constexpr float DN = -1.0f;
constexpr float ON = 0.0f;
constexpr int32_t FIRST_NEW = 10;  // counter starts at 9

Triangle Make(float ya, float yb, float yc) {
    return Triangle(Vertex(0, {0, ya, 0}, {0, 0}, {1, 0, 0}, {1, 0, 0, 1}),
                    Vertex(1, {1, yb, 0}, {1, 0}, {0, 1, 0}, {0, 1, 0, 1}),
                    Vertex(2, {0, yc, 1}, {0, 1}, {0, 0, 1}, {0, 0, 1, 1}));
}

using Ids = std::vector<std::array<int32_t, 3>>;
using EdgeIds = std::vector<std::array<int32_t, 2>>;

struct Row {
    const char* name;
    float ya, yb, yc;
    Ids kept;       // slicing mode survivors, in order
    EdgeIds edges;  // slicing mode
    Ids pieces;     // insertion mode, in order
    // Corner indices (0 = a, 1 = b, 2 = c) that each new vertex lies between, in id order.
    std::vector<std::array<int, 2>> newOn;
};

// a, b, c = 0, 1, 2; new vertices q / q1 / qa = 10, q2 / qb = 11.
const Row ROWS[] = {
    {"1 all up", UP, UP, UP, {{0, 1, 2}}, {}, {{0, 1, 2}}, {}},
    {"1 all down", DN, DN, DN, {}, {}, {{0, 1, 2}}, {}},
    // Lying in the plane: the cap takes its place when slicing.
    {"1 all on", ON, ON, ON, {}, {}, {{0, 1, 2}}, {}},
    {"2 ab on, c up", ON, ON, UP, {{0, 1, 2}}, {{0, 1}}, {{0, 1, 2}}, {}},
    {"2 ac on, b up", ON, UP, ON, {{0, 1, 2}}, {{0, 2}}, {{0, 1, 2}}, {}},
    {"2 bc on, a up", UP, ON, ON, {{0, 1, 2}}, {{1, 2}}, {{0, 1, 2}}, {}},
    {"2 ab on, c down", ON, ON, DN, {}, {}, {{0, 1, 2}}, {}},
    {"3 a on, up", ON, UP, UP, {{0, 1, 2}}, {}, {{0, 1, 2}}, {}},
    {"3 b on, down", DN, ON, DN, {}, {}, {{0, 1, 2}}, {}},
    {"3 c on, up", UP, UP, ON, {{0, 1, 2}}, {}, {{0, 1, 2}}, {}},
    {"4 a on, b up", ON, UP, DN, {{0, 1, 10}}, {{0, 10}}, {{0, 1, 10}, {0, 10, 2}}, {{1, 2}}},
    {"4 a on, b down", ON, DN, UP, {{0, 10, 2}}, {{0, 10}}, {{0, 1, 10}, {0, 10, 2}}, {{1, 2}}},
    {"5 b on, a up", UP, ON, DN, {{0, 1, 10}}, {{1, 10}}, {{0, 1, 10}, {10, 1, 2}}, {{0, 2}}},
    {"5 b on, a down", DN, ON, UP, {{10, 1, 2}}, {{1, 10}}, {{0, 1, 10}, {10, 1, 2}}, {{0, 2}}},
    {"6 c on, a up", UP, DN, ON, {{0, 10, 2}}, {{2, 10}}, {{0, 10, 2}, {10, 1, 2}}, {{0, 1}}},
    {"6 c on, a down", DN, UP, ON, {{10, 1, 2}}, {{2, 10}}, {{0, 10, 2}, {10, 1, 2}}, {{0, 1}}},
    {"7a b alone, a up",
     UP,
     DN,
     UP,
     {{0, 10, 11}, {0, 11, 2}},
     {{10, 11}},
     {{10, 1, 11}, {0, 10, 11}, {0, 11, 2}},
     {{0, 1}, {1, 2}}},
    {"7a b alone, a down",
     DN,
     UP,
     DN,
     {{10, 1, 11}},
     {{10, 11}},
     {{10, 1, 11}, {0, 10, 11}, {0, 11, 2}},
     {{0, 1}, {1, 2}}},
    {"7b a alone, a up",
     UP,
     DN,
     DN,
     {{0, 10, 11}},
     {{10, 11}},
     {{0, 10, 11}, {10, 1, 2}, {11, 10, 2}},
     {{0, 1}, {0, 2}}},
    {"7b a alone, a down",
     DN,
     UP,
     UP,
     {{10, 1, 2}, {11, 10, 2}},
     {{10, 11}},
     {{0, 10, 11}, {10, 1, 2}, {11, 10, 2}},
     {{0, 1}, {0, 2}}},
    {"7c c alone, a up",
     UP,
     UP,
     DN,
     {{0, 11, 10}, {0, 1, 11}},
     {{10, 11}},
     {{10, 11, 2}, {0, 11, 10}, {0, 1, 11}},
     {{2, 0}, {2, 1}}},
    {"7c c alone, a down",
     DN,
     DN,
     UP,
     {{10, 11, 2}},
     {{10, 11}},
     {{10, 11, 2}, {0, 11, 10}, {0, 1, 11}},
     {{2, 0}, {2, 1}}},
};

Ids IdsOf(const std::vector<Triangle>& ts) {
    Ids out;
    for (const Triangle& t : ts) {
        out.push_back({t.idA, t.idB, t.idC});
    }
    return out;
}

EdgeIds IdsOf(const std::vector<Edge>& es) {
    EdgeIds out;
    for (const Edge& e : es) {
        out.push_back({e.vA.id, e.vB.id});
    }
    return out;
}

struct Output {
    std::vector<Triangle> triangles;
    std::vector<Edge> edges;
    int32_t lastId;
};

Output RunTwin(const std::vector<Triangle>& input, bool doSlice) {
    CutTriangle cut;
    cut.VertexData = static_cast<int32_t>(VertexData::ALL);
    cut.Triangles = input;
    cut.plane = PLANE;
    cut.doSlice = doSlice;
    Output out;
    out.lastId = cut.Execute(FIRST_NEW - 1, out.edges, out.triangles);
    return out;
}

Output RunJob(const std::vector<Triangle>& input, bool doSlice) {
    NativeCounter counter;
    counter.SetCount(FIRST_NEW - 1);
    NativeList<Triangle> triangles;
    NativeList<Edge> edges;
    CutTrianglesJob2 job;
    job.VertexData = static_cast<int32_t>(VertexData::ALL);
    job.Triangles = input;
    job.plane = PLANE;
    job.IndexCounter = &counter;
    job.ResultTriangles = &triangles;
    job.Edges = &edges;
    job.doSlice = doSlice;
    job.Run();
    return {{triangles.begin(), triangles.end()}, {edges.begin(), edges.end()}, counter.Count()};
}

void ExpectSameBits(const Output& x, const Output& y) {
    ASSERT_EQ(x.triangles.size(), y.triangles.size());
    ASSERT_EQ(x.edges.size(), y.edges.size());
    EXPECT_EQ(x.lastId, y.lastId);
    if (!x.triangles.empty()) {
        EXPECT_EQ(0, std::memcmp(x.triangles.data(), y.triangles.data(), x.triangles.size() * sizeof(Triangle)));
    }
    if (!x.edges.empty()) {
        EXPECT_EQ(0, std::memcmp(x.edges.data(), y.edges.data(), x.edges.size() * sizeof(Edge)));
    }
}

}  // namespace

TEST(CutTableTest, EveryCaseInBothModes) {
    for (const Row& row : ROWS) {
        SCOPED_TRACE(row.name);
        Triangle input = Make(row.ya, row.yb, row.yc);
        input.volume = 42.0f;
        const std::vector<Triangle> list{input};

        Output sliced = RunTwin(list, true);
        EXPECT_EQ(IdsOf(sliced.triangles), row.kept);
        EXPECT_EQ(IdsOf(sliced.edges), row.edges);
        EXPECT_EQ(sliced.lastId, FIRST_NEW - 1 + static_cast<int32_t>(row.newOn.size()));

        Output inserted = RunTwin(list, false);
        EXPECT_EQ(IdsOf(inserted.triangles), row.pieces);
        EXPECT_TRUE(inserted.edges.empty());
        EXPECT_EQ(inserted.lastId, sliced.lastId);

        // The job and its twin agree to the bit in both modes.
        ExpectSameBits(RunJob(list, true), sliced);
        ExpectSameBits(RunJob(list, false), inserted);

        // A triangle that is not split passes through untouched, volume included; pieces are
        // new triangles with volume 0.
        for (const Triangle& t : inserted.triangles) {
            EXPECT_EQ(t.volume, row.newOn.empty() ? 42.0f : 0.0f);
        }

        // New vertices lie on the plane, on the edge the table names, with attributes from
        // the whole triangle (uv, normal) and along the edge (colour).
        const Vertex corners[3] = {input.VertexA(), input.VertexB(), input.VertexC()};
        for (const Triangle& t : inserted.triangles) {
            for (const Vertex& v : {t.VertexA(), t.VertexB(), t.VertexC()}) {
                if (v.id < FIRST_NEW) {
                    EXPECT_TRUE(v.Equals(corners[v.id]));
                    continue;
                }
                auto [from, to] = row.newOn[static_cast<size_t>(v.id - FIRST_NEW)];
                const Vertex& x = corners[from];
                const Vertex& y = corners[to];
                float s = x.pos.y / (x.pos.y - y.pos.y);
                glm::vec3 expected = x.pos + (y.pos - x.pos) * s;
                EXPECT_NEAR(v.pos.x, expected.x, 1e-6f);
                EXPECT_NEAR(v.pos.y, 0.0f, 1e-6f);
                EXPECT_NEAR(v.pos.z, expected.z, 1e-6f);
                glm::vec4 colour = x.color + (y.color - x.color) * s;
                EXPECT_NEAR(v.color.x, colour.x, 1e-6f);
                EXPECT_NEAR(v.color.y, colour.y, 1e-6f);
                EXPECT_NEAR(v.color.z, colour.z, 1e-6f);
                // uvA = (0,0), uvB = (1,0), uvC = (0,1) sit at the (x, z) of their corners.
                EXPECT_NEAR(v.uv.x, v.pos.x, 1e-6f);
                EXPECT_NEAR(v.uv.y, v.pos.z, 1e-6f);
            }
        }
    }
}

TEST(CutTableTest, ToleranceBandIsInclusiveAndNaNCountsAsUp) {
    const float band = CutTable::SIDE_TOLERANCE;
    EXPECT_EQ(CutTable::Side(band), SideOfPlane::ON);
    EXPECT_EQ(CutTable::Side(-band), SideOfPlane::ON);
    EXPECT_EQ(CutTable::Side(std::nextafter(band, 1.0f)), SideOfPlane::UP);
    EXPECT_EQ(CutTable::Side(std::nextafter(-band, -1.0f)), SideOfPlane::DOWN);
    EXPECT_EQ(CutTable::Side(std::nanf("")), SideOfPlane::UP);

    // Corners at exactly +-0.0001 are ON: the triangle's edge lies "in" the plane.
    Output onBand = RunTwin({Make(band, -band, 1.0f)}, true);
    EXPECT_EQ(IdsOf(onBand.triangles), (Ids{{0, 1, 2}}));
    EXPECT_EQ(IdsOf(onBand.edges), (EdgeIds{{0, 1}}));
    // Just outside the band the same triangle is cut (c alone above).
    Output outside = RunTwin({Make(std::nextafter(band, 1.0f), std::nextafter(-band, -1.0f), 1.0f)}, true);
    EXPECT_EQ(outside.edges.size(), 1u);
    EXPECT_EQ(outside.lastId, FIRST_NEW + 1);
}

// The batch classifier (four triangles at a time) gives Classify's code for every mix of corner
// sides, the band's edges and NaN, whatever the count's remainder by four.
TEST(CutTableTest, RangeClassificationMatchesClassify) {
    const float band = CutTable::SIDE_TOLERANCE;
    const float heights[] = {
        1.0f,          -1.0f, 0.0f,  band, -band, std::nextafter(band, 1.0f), std::nextafter(-band, -1.0f),
        std::nanf(""), 3e38f, -3e38f};
    std::vector<std::array<glm::vec3, 3>> triangles;
    for (float a : heights) {
        for (float b : heights) {
            for (float c : heights) {
                triangles.push_back({glm::vec3(0.3f, a, 0.1f), glm::vec3(-0.2f, b, 0.7f), glm::vec3(0.5f, c, -0.4f)});
            }
        }
    }
    const SlicePlane tilted(glm::vec3(0.0f, 0.01f, 0.0f), glm::normalize(glm::vec3(0.1f, 1.0f, -0.05f)));
    for (const SlicePlane& plane : {PLANE, tilted}) {
        for (size_t count : {triangles.size(), triangles.size() - 1, triangles.size() - 2, triangles.size() - 3}) {
            std::vector<CutTable::Code> codes(count, 255);
            CutTable::ClassifyRange(
                0, count, plane,
                [&](size_t i, int k) -> const glm::vec3& { return triangles[i][static_cast<size_t>(k)]; },
                codes.data());
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(codes[i], CutTable::Classify(triangles[i][0], triangles[i][1], triangles[i][2], plane))
                    << "triangle " << i << " of " << count;
            }
        }
    }
}

TEST(CutTableTest, IntersectAcceptsOnlyTheEdgeParameterRange) {
    glm::vec3 q;
    float t;
    EXPECT_TRUE(CutTable::Intersect(PLANE, 1.0f, {0, 1, 0}, {0, -1, 0}, q, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(q, glm::vec3(0, 0, 0));
    EXPECT_TRUE(CutTable::Intersect(PLANE, -0.0001f, {0, -0.0001f, 0}, {0, 1, 0}, q, t));
    EXPECT_FALSE(CutTable::Intersect(PLANE, 2.0f, {0, 2, 0}, {0, 1, 0}, q, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_EQ(q, glm::vec3(0));
}

TEST(CutTableTest, NeighboursMakeTheirOwnVertexOnASharedEdge) {
    // Two triangles sharing the edge 1-2, which crosses the plane.
    Vertex a(0, {-1, 0.5f, 0});
    Vertex b(1, {0, 1, 0});
    Vertex c(2, {0, -1, 0});
    Vertex d(3, {1, 0.5f, 0});
    std::vector<Triangle> list{Triangle(a, b, c), Triangle(d, c, b)};
    Output out = RunTwin(list, true);
    ASSERT_EQ(out.edges.size(), 2u);
    EXPECT_EQ(out.lastId, FIRST_NEW + 3);
    // Triangle 0 is "c alone" (q on c->a then c->b), triangle 1 "b alone" (q1 on d->c, q2 on c->b).
    const Vertex& first = out.edges[0].vB;   // qb of triangle 0, on c-b
    const Vertex& second = out.edges[1].vB;  // q2 of triangle 1, on c-b
    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(first == second);
    ExpectSameBits(RunJob(list, true), out);
}

TEST(CutTableTest, LargeListsMatchTheTwinAcrossBatches) {
    // Enough triangles for several batches, with pass-through, dropped and cut ones mixed so
    // that every batch has its own id offset.
    std::vector<Triangle> list;
    for (int i = 0; i < 5000; ++i) {
        float s = static_cast<float>((i * 7919) % 200 - 100) * 0.01f;
        list.push_back(Make(s, 0.3f - s, (i % 3 == 0) ? 0.0f : s * 0.5f + 0.2f));
    }
    for (bool slice : {true, false}) {
        ExpectSameBits(RunJob(list, slice), RunTwin(list, slice));
    }
}
