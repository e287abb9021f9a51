#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/jobs/NativeList.h"
#include "slicer/CapBuilder.h"
#include "slicer_reference/SlicerCapping.h"
#include "slicer_reference/SlicerCappingJobs.h"
#include "support/LogCapture.h"

namespace {

// Outlines in the plane x = 0 (normal +x): the frame's u is +z and v is +y.
const glm::vec3 NORMAL(1, 0, 0);
const TextureRegion REGION({0, 0}, {1, 1});
constexpr int32_t MAX_ID = 100;

int nextId = 0;

Vertex P(float z, float y) {
    return Vertex(nextId++, {0, y, z}, {0.3f, 0.3f}, {0, 1, 0}, {1, 0.5f, 0.25f, 1});
}

// Closed polygon as edges, corner i to corner i + 1.
std::vector<Edge> Outline(const std::vector<glm::vec2>& corners) {
    std::vector<Edge> edges;
    for (size_t i = 0; i < corners.size(); ++i) {
        glm::vec2 a = corners[i];
        glm::vec2 b = corners[(i + 1) % corners.size()];
        edges.emplace_back(P(a.x, a.y), P(b.x, b.y));
    }
    return edges;
}

std::vector<glm::vec2> Square(float x, float y, float size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

void Shuffle(std::vector<Edge>& edges, unsigned seed) {
    std::mt19937 rng(seed);
    std::shuffle(edges.begin(), edges.end(), rng);
    for (Edge& e : edges) {
        if (rng() & 1) {
            e.Flip();
        }
    }
}

double Area(const std::vector<Triangle>& cap) {
    double sum = 0.0;
    for (const Triangle& t : cap) {
        sum += 0.5 * glm::length(glm::cross(t.posB - t.posA, t.posC - t.posA));
    }
    return sum;
}

UVMap LocalMap() {
    return UVMap{};
}

// A cap whose tessellation must not fail.
int32_t BuildCap(std::vector<Edge>& edges, std::vector<Triangle>& cap, int32_t maxId, const glm::vec3& normal,
                 const TextureRegion& region, UVMap& map) {
    std::string error;
    int32_t id = CapBuilder::Build(edges, cap, maxId, normal, region, map, error);
    EXPECT_EQ(error, "");
    return id;
}

}  // namespace

TEST(CapBuilderTest, ShuffledSquareMakesOneCapFacingAwayFromTheKeptSide) {
    for (unsigned seed = 0; seed < 8; ++seed) {
        std::vector<Edge> edges = Outline(Square(0, 0, 1));
        Shuffle(edges, seed);
        std::vector<Edge> sorted = edges;
        auto contours = CapBuilder::SortEdges(sorted);
        ASSERT_EQ(contours.size(), 1u);
        ASSERT_EQ(contours[0].size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(contours[0][i].vB == contours[0][(i + 1) % 4].vA) << "chain broken at " << i;
        }

        std::vector<Triangle> cap;
        UVMap map = LocalMap();
        int32_t result = BuildCap(edges, cap, MAX_ID, NORMAL, REGION, map);
        EXPECT_EQ(result, MAX_ID + 4);
        ASSERT_EQ(cap.size(), 2u);
        EXPECT_NEAR(Area(cap), 1.0, 1e-6);
        std::set<int32_t> ids;
        for (const Triangle& t : cap) {
            EXPECT_LT(glm::dot(glm::cross(t.posB - t.posA, t.posC - t.posA), NORMAL), 0.0f);
            for (const Vertex& v : {t.VertexA(), t.VertexB(), t.VertexC()}) {
                ids.insert(v.id);
                EXPECT_EQ(v.normal, -NORMAL);
                EXPECT_EQ(v.color, glm::vec4(1, 0.5f, 0.25f, 1));  // colour carried from the edge
                // uv spans the cap's own extent: (z, y) of the unit square.
                EXPECT_NEAR(v.uv.x, v.pos.z, 1e-6f);
                EXPECT_NEAR(v.uv.y, v.pos.y, 1e-6f);
            }
            Triangle copy = t;
            copy.CalculateSignedVolume();
            EXPECT_EQ(copy.volume, t.volume);
        }
        EXPECT_EQ(ids, (std::set<int32_t>{MAX_ID + 1, MAX_ID + 2, MAX_ID + 3, MAX_ID + 4}));
        EXPECT_EQ(map.minLocal, glm::vec2(0, 0));
        EXPECT_EQ(map.maxLocal, glm::vec2(1, 1));
    }
}

TEST(CapBuilderTest, DisjointOutlinesAndHoles) {
    std::vector<Edge> two = Outline(Square(0, 0, 1));
    std::vector<Edge> second = Outline(Square(3, 0, 2));
    two.insert(two.end(), second.begin(), second.end());
    Shuffle(two, 3);
    std::vector<Triangle> cap;
    UVMap map;
    EXPECT_EQ(BuildCap(two, cap, MAX_ID, NORMAL, REGION, map), MAX_ID + 8);
    EXPECT_EQ(cap.size(), 4u);
    EXPECT_NEAR(Area(cap), 1.0 + 4.0, 1e-5);

    std::vector<Edge> ring = Outline(Square(0, 0, 4));
    std::vector<Edge> hole = Outline(Square(1, 1, 2));
    ring.insert(ring.end(), hole.begin(), hole.end());
    Shuffle(ring, 5);
    cap.clear();
    BuildCap(ring, cap, MAX_ID, NORMAL, REGION, map);
    EXPECT_EQ(cap.size(), 8u);
    EXPECT_NEAR(Area(cap), 16.0 - 4.0, 1e-5);
    for (const Triangle& t : cap) {
        glm::vec3 centre = (t.posA + t.posB + t.posC) / 3.0f;
        EXPECT_FALSE(centre.z > 1 && centre.z < 3 && centre.y > 1 && centre.y < 3) << "triangle inside the hole";
    }
}

TEST(CapBuilderTest, TooFewOrUnconnectedEdgesGiveNoCap) {
    LogCapture log;
    UVMap map;
    map.minLocal = {7, 7};
    map.maxLocal = {8, 8};
    std::vector<Triangle> cap;

    std::vector<Edge> two = {Edge(P(0, 0), P(1, 0)), Edge(P(1, 0), P(1, 1))};
    EXPECT_EQ(BuildCap(two, cap, MAX_ID, NORMAL, REGION, map), MAX_ID);
    EXPECT_EQ(log.Lines().size(), 0u);

    std::vector<Edge> apart = {Edge(P(0, 0), P(1, 0)), Edge(P(5, 0), P(6, 0)), Edge(P(10, 0), P(11, 0))};
    EXPECT_EQ(BuildCap(apart, cap, MAX_ID, NORMAL, REGION, map), MAX_ID);
    EXPECT_TRUE(cap.empty());
    EXPECT_EQ(log.Count(LogLevel::INFO, "No Countours found"), 1);
    EXPECT_EQ(map.minLocal, glm::vec2(7, 7));  // untouched without a contour
    EXPECT_EQ(map.maxLocal, glm::vec2(8, 8));

    // An open chain of three edges still closes with a straight segment. Chains grow from the
    // seed's vB only, so the seed (the last edge) must be where the open chain starts.
    std::vector<Edge> open = {Edge(P(1, 0), P(1, 1)), Edge(P(1, 1), P(0, 1)), Edge(P(0, 0), P(1, 0))};
    // Only each edge's vA enters the contour, so the open end (0, 1) is cut off.
    EXPECT_EQ(BuildCap(open, cap, MAX_ID, NORMAL, REGION, map), MAX_ID + 3);
    EXPECT_NEAR(Area(cap), 0.5, 1e-6);
}

TEST(CapBuilderTest, ChainLimitCountsEveryChainStarted) {
    // 30 separate triangles: seeds go from the highest index down, so the outline made of the
    // lowest edges is the 30th chain and gets no cap.
    std::vector<Edge> edges;
    for (int k = 0; k < 30; ++k) {
        float x = static_cast<float>(k) * 3.0f;
        auto outline = Outline({{x, 0}, {x + 1, 0}, {x, 1}});
        edges.insert(edges.end(), outline.begin(), outline.end());
    }
    std::vector<Edge> copy = edges;
    auto contours = CapBuilder::SortEdges(copy);
    ASSERT_EQ(contours.size(), 29u);
    for (const auto& c : contours) {
        for (const Edge& e : c) {
            EXPECT_GE(e.vA.pos.z, 3.0f) << "the first outline should have been left out";
        }
    }
    std::vector<Triangle> cap;
    UVMap map;
    EXPECT_EQ(BuildCap(edges, cap, MAX_ID, NORMAL, REGION, map), MAX_ID + 29 * 3);
    EXPECT_EQ(cap.size(), 29u);

    // Short chains count towards the limit too: 29 lone edges above a square leave it uncapped.
    std::vector<Edge> lone = Outline(Square(0, 0, 1));
    for (int k = 0; k < 29; ++k) {
        float x = 10.0f + static_cast<float>(k) * 3.0f;
        lone.emplace_back(P(x, 0), P(x + 1, 0));
    }
    LogCapture log;
    cap.clear();
    EXPECT_EQ(BuildCap(lone, cap, MAX_ID, NORMAL, REGION, map), MAX_ID);
    EXPECT_TRUE(cap.empty());
    EXPECT_EQ(log.Count(LogLevel::INFO, "No Countours found"), 1);
}

TEST(CapBuilderTest, GridChainingMatchesTheScanOnLargeOutlines) {
    // Above 64 edges the chaining uses a grid; a circle of many edges given in random order,
    // with ends jittered inside the join tolerance, must still chain into one contour.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> jitter(-0.00004f, 0.00004f);
    const int n = 500;
    std::vector<Edge> edges;
    for (int i = 0; i < n; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / n;
        float a1 = 6.2831853f * static_cast<float>(i + 1) / n;
        edges.emplace_back(P(std::cos(a0) + jitter(rng), std::sin(a0) + jitter(rng)),
                           P(std::cos(a1) + jitter(rng), std::sin(a1) + jitter(rng)));
    }
    Shuffle(edges, 2);
    std::vector<Edge> copy = edges;
    auto contours = CapBuilder::SortEdges(copy);
    ASSERT_EQ(contours.size(), 1u);
    EXPECT_EQ(contours[0].size(), static_cast<size_t>(n));
    // Seeded from the last edge, continued with the lowest matching index each step: compare
    // with a direct scan.
    std::vector<Edge> scan = edges;
    std::vector<bool> taken(scan.size(), false);
    size_t current = scan.size() - 1;
    Vertex start = scan[current].vA;
    std::vector<int32_t> expected;
    while (true) {
        expected.push_back(scan[current].vA.id);
        taken[current] = true;
        if (scan[current].vB == start) {
            break;
        }
        size_t found = scan.size();
        for (size_t j = 0; j < scan.size(); ++j) {
            if (taken[j]) {
                continue;
            }
            if (scan[current].vB == scan[j].vA) {
                found = j;
                break;
            }
            if (scan[current].vB == scan[j].vB) {
                scan[j].Flip();
                found = j;
                break;
            }
        }
        if (found == scan.size()) {
            break;
        }
        current = found;
    }
    ASSERT_EQ(expected.size(), contours[0].size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(contours[0][i].vA.id, expected[i]);
    }
}

TEST(CapBuilderTest, FrameFallsBackForVerticalAndZeroNormals) {
    glm::vec3 u, v;
    CapBuilder::Frame({1, 0, 0}, u, v);
    EXPECT_EQ(u, glm::vec3(0, 0, 1));
    EXPECT_EQ(v, glm::vec3(0, 1, 0));
    CapBuilder::Frame({0, 1, 0}, u, v);
    EXPECT_EQ(u, glm::vec3(1, 0, 0));
    EXPECT_EQ(v, glm::vec3(0, 0, 1));
    CapBuilder::Frame({0, 0, 0}, u, v);
    EXPECT_EQ(u, glm::vec3(0));
    EXPECT_EQ(v, glm::vec3(0));
}

TEST(CapBuilderTest, GlobalRangeAndMirroredRegion) {
    std::vector<Edge> edges = Outline(Square(0, 0, 1));
    UVMap map;
    map.useGlobal = true;
    map.minGlobal = {-1, -1};
    map.maxGlobal = {3, 3};
    std::vector<Triangle> cap;
    BuildCap(edges, cap, MAX_ID, NORMAL, TextureRegion({1, 0}, {0, 1}), map);
    ASSERT_FALSE(cap.empty());
    for (const Triangle& t : cap) {
        for (const Vertex& v : {t.VertexA(), t.VertexB(), t.VertexC()}) {
            EXPECT_NEAR(v.uv.x, 1.0f - (v.pos.z + 1.0f) / 4.0f, 1e-6f);
            EXPECT_NEAR(v.uv.y, (v.pos.y + 1.0f) / 4.0f, 1e-6f);
        }
    }
    EXPECT_EQ(map.minLocal, glm::vec2(0, 0));  // the local range is still the cap's own
}

TEST(CapBuilderTest, BothFacadesAppendTheSameCap) {
    std::vector<Edge> a = Outline(Square(0, 0, 1));
    std::vector<Edge> b = a;
    NativeList<Triangle> native;
    std::vector<Triangle> plain;
    UVMap mapA, mapB;
    EXPECT_EQ(SlicerCappingJobs::MonotoneChain(a, native, 5, NORMAL, REGION, mapA),
              SlicerCapping::MonotoneChain(b, plain, 5, NORMAL, REGION, mapB));
    ASSERT_EQ(native.Length(), plain.size());
    EXPECT_EQ(0, std::memcmp(native.Data(), plain.data(), plain.size() * sizeof(Triangle)));
}

TEST(CapBuilderTest, OutlineThroughOnePointTwiceAndCreaseEdgesStillCoverEverything) {
    struct Row {
        const char* name;
        std::vector<Edge> edges;
        double area;
    };
    // Two squares meeting at a corner: the tessellator merges the corner, which keeps its point.
    std::vector<Edge> touching = Outline(Square(0, 0, 1));
    for (const Edge& e : Outline(Square(1, 1, 1))) touching.push_back(e);
    // A crease resting on the plane emits its edge once from each side; the pair borders nothing.
    std::vector<Edge> crease = Outline(Square(0, 0, 1));
    crease.emplace_back(P(0.5f, 0.5f), P(0.5f, 3.0f));
    crease.emplace_back(P(0.5f, 3.0f), P(0.5f, 0.5f));
    // An edge of no length, as a cut point put on a vertex next to the plane leaves.
    std::vector<Edge> point = Outline(Square(0, 0, 2));
    point.emplace_back(P(1, 1), P(1, 1));
    const Row rows[] = {{"touching squares", touching, 2.0}, {"crease", crease, 1.0}, {"point", point, 4.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Edge> edges = row.edges;
        std::vector<Triangle> cap;
        UVMap map = LocalMap();
        BuildCap(edges, cap, MAX_ID, NORMAL, REGION, map);
        EXPECT_NEAR(Area(cap), row.area, 1e-5);
        std::set<glm::vec3, bool (*)(const glm::vec3&, const glm::vec3&)> corners(
            [](const glm::vec3& a, const glm::vec3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
        for (const Edge& e : row.edges) corners.insert(e.vA.pos);
        for (const Triangle& t : cap) {
            for (const glm::vec3& p : {t.posA, t.posB, t.posC}) {
                EXPECT_TRUE(corners.count(p)) << "cap point not on the outline";
            }
        }
    }
}

TEST(CapBuilderTest, EdgesShorterThanTheJoinToleranceStayInTheirOutline) {
    // Cut points around a vertex next to the plane lie closer together than ends join: an edge
    // between two of them ends where it starts, as far as joining goes, and the outline's last
    // points meet its first. Seeded from such an edge (the highest index), the chain must still
    // take every edge round the outline, or the cap skips points the side's seam has.
    for (int topSegments : {1, 80}) {  // 80: enough edges for the grid
        SCOPED_TRACE(testing::Message() << topSegments << " segments on top");
        std::vector<glm::vec2> corners = {{1, 0}, {1, 1}};
        for (int i = 1; i < topSegments; ++i) {
            corners.push_back({1.0f - static_cast<float>(i) / static_cast<float>(topSegments), 1});
        }
        corners.push_back({0, 1});
        corners.push_back({0, 0});
        for (float z : {0.5f, 0.50005f, 0.5001f, 0.50015f}) {
            corners.push_back({z, 0});
        }
        std::vector<Edge> edges = Outline(corners);                // the last edge runs from 0.50015 to 1
        std::rotate(edges.begin(), edges.end() - 2, edges.end());  // a tiny edge last
        std::vector<Edge> copy = edges;
        auto contours = CapBuilder::SortEdges(copy);
        ASSERT_EQ(contours.size(), 1u);
        EXPECT_EQ(contours[0].size(), edges.size());

        std::vector<Triangle> cap;
        UVMap map;
        BuildCap(edges, cap, MAX_ID, NORMAL, REGION, map);
        EXPECT_NEAR(Area(cap), 1.0, 1e-5);
        std::set<std::pair<float, float>> used;
        for (const Triangle& t : cap) {
            for (const glm::vec3& p : {t.posA, t.posB, t.posC}) {
                used.insert({p.z, p.y});
            }
        }
        for (const glm::vec2& c : corners) {
            EXPECT_TRUE(used.count({c.x, c.y})) << "the cap skips the outline point " << c.x << "," << c.y;
        }
    }
}
