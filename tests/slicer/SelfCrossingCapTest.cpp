// Closed meshes whose surface passes through itself, so the cut outline crosses itself or winds
// round a region twice: the cap must cover each region as the outline winds round it and share
// a vertex with the side at every crossing, or the pieces come out open.
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "HardMeshes.h"
#include "SliceChecks.h"
#include "slicer/OutlineCrossings.h"
#include "slicer/SlicerJobs.h"
#include "slicer_reference/Slicer.h"

using namespace SliceChecks;

namespace {

// Both slicers are given the same channels, since the outputs are compared array by array.
constexpr VertexData GAME_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

// A mesh, a plane through it, and how often the cut outline crosses itself, which is the same for
// either side of the plane.
struct CrossingCase {
    const char* name;
    // A function and not a mesh, because each round builds a new one and may move it.
    std::unique_ptr<Mesh> (*make)();
    glm::vec3 point;
    glm::vec3 normal;
    int crossings;
};

}  // namespace

TEST(SelfCrossingCapTest, PiecesAreClosedAndTheCrossingsAreReported) {
    const CrossingCase cases[] = {
        {"folded double pyramid, on its mirror plane", HardMeshes::FoldedBipyramid, {0, 0, 0}, {0, 0, 1}, 2},
        {"overlapping cubes, across both", HardMeshes::OverlappingCubes, {0, 0, 0.1f}, {0, 0, 1}, 2},
        {"overlapping cubes, slanted", HardMeshes::OverlappingCubes, {0, 0, 0.1f}, {0.2f, 0.3f, 1}, 2},
        {"a sphere inside another, through both", HardMeshes::NestedSpheres, {0.03f, 0, 0}, {1, 0.1f, 0}, 0},
        {"a speck of a sphere inside another, through both", HardMeshes::SpeckInSphere, {0.03f, 0, 0}, {1, 0.1f, 0}, 0},
    };
    for (const CrossingCase& c : cases) {
        for (bool unwelded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (unwelded ? ", unwelded" : ", indexed"));
            auto base = c.make();
            // base is given away only in the indexed round; the unwelded round reads it to build
            // its copy.
            auto mesh = unwelded ? HardMeshes::Unwelded(*base) : std::move(base);
            // If the input already had open edges, the checks on the pieces below would prove
            // nothing.
            ASSERT_EQ(OpenEdges(*mesh, {0}), "") << "input not closed";
            const double whole = Volume(*mesh);
            double sum = 0.0;
            // Same plane with the normal turned round, so the two runs keep opposite pieces.
            for (float side : {1.0f, -1.0f}) {
                SCOPED_TRACE(side > 0 ? "front" : "back");
                const SlicerOptions options = Options(c.point, c.normal * side);
                SliceResult jobs = SlicerJobs::Slice(*mesh, GAME_CHANNELS, options);
                ASSERT_TRUE(jobs.Piece);
                // One source submesh, so one cap, and the total over all caps equals that cap's
                // own count.
                ASSERT_EQ(jobs.Caps.size(), 1u);
                EXPECT_EQ(jobs.Caps[0].Status, CapStatus::BUILT);
                EXPECT_EQ(jobs.Caps[0].Crossings, c.crossings);
                EXPECT_EQ(jobs.Crossings(), c.crossings);
                // Every edge used as often each way. Not once: where the surface passes through
                // itself, the side's pieces at a crossing share the line to the opposite corner.
                EXPECT_EQ(OpenEdges(*jobs.Piece, {0, 1}, true), "");
                // Compares the volume summed again from the written triangles with the one the
                // slicer reports. A region capped too often or too rarely would show up here.
                EXPECT_NEAR(Volume(*jobs.Piece), jobs.Volume, std::abs(whole) * 1e-5);
                sum += jobs.Volume;

                SliceResult twin = Slicer::Slice(*mesh, GAME_CHANNELS, options);
                ASSERT_TRUE(twin.Piece);
                // Not a comparison within a tolerance: the vertex arrays of both slicers must
                // agree byte for byte.
                ExpectSameMesh(*jobs.Piece, *twin.Piece);
                EXPECT_EQ(twin.Caps[0].Crossings, c.crossings);

                // Subdivided for the bend, it stays closed.
                SlicerOptions bent = options;
                // Five planes spaced evenly between x = -2 and 4 lie at -1, 0, 1, 2 and 3. They
                // run across the cut face, so cap and side must be split at the same points or
                // gaps open between them.
                bent.cuts = 5;
                bent.planeFrom = SlicePlane({-2, 0, 0}, {1, 0, 0});
                bent.planeTo = SlicePlane({4, 0, 0}, {1, 0, 0});
                SliceResult curled = SlicerJobs::Slice(*mesh, GAME_CHANNELS, bent);
                ASSERT_TRUE(curled.Piece);
                EXPECT_EQ(OpenEdges(*curled.Piece, {0, 1}, true), "");
            }
            // What one side leaves out the other must have kept, so both volumes add up to the
            // whole.
            EXPECT_NEAR(sum, whole, std::abs(whole) * 1e-5);
        }
    }
}

// A crossing counts only where both segments are strictly inside. Neighbouring outline segments
// always share an end, so counting touches would report crossings on any outline.
TEST(SelfCrossingCapTest, OnlySegmentsWhoseInsidesMeetCross) {
    using Segment = OutlineCrossings::Segment;
    struct Case {
        const char* name;
        Segment a;
        Segment b;
        bool crosses;
        // How far along a the crossing lies, from 0 at its first point to 1 at its second; tb is
        // the same for b. In the off-centre case they meet at (1, 0): a quarter of the way along
        // both.
        double ta;
        double tb;
    };
    const Case cases[] = {
        {"an X", {{0, 0}, {4, 4}}, {{0, 4}, {4, 0}}, true, 0.5, 0.5},
        {"off centre", {{0, 0}, {4, 0}}, {{1, -1}, {1, 3}}, true, 0.25, 0.25},
        {"sharing an end", {{0, 0}, {4, 0}}, {{4, 0}, {0, 4}}, false, 0, 0},
        {"an end on the other's inside", {{0, 0}, {4, 0}}, {{2, 0}, {2, 4}}, false, 0, 0},
        {"overlapping along a line", {{0, 0}, {4, 0}}, {{2, 0}, {6, 0}}, false, 0, 0},
        {"apart", {{0, 0}, {1, 1}}, {{2, 0}, {3, -1}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool swapped : {false, true}) {
            // The order of the input must not change what is found, only which fraction belongs to
            // which segment.
            std::vector<Segment> segments = swapped ? std::vector<Segment>{c.b, c.a} : std::vector<Segment>{c.a, c.b};
            auto found = OutlineCrossings::Find(segments);
            // An ASSERT, because found[0] is read below.
            ASSERT_EQ(found.size(), c.crosses ? 1u : 0u);
            if (c.crosses) {
                // The pair names positions in the input list, lower one first, so it is (0, 1) in
                // both orders.
                EXPECT_EQ(found[0].first, 0u);
                EXPECT_EQ(found[0].second, 1u);
                EXPECT_NEAR(found[0].tFirst, swapped ? c.tb : c.ta, 1e-12);
                EXPECT_NEAR(found[0].tSecond, swapped ? c.ta : c.tb, 1e-12);
            }
        }
    }
}
