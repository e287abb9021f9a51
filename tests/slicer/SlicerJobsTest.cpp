/*
 * Drives the parallel slicer from record building to the finished piece and holds it to two
 * standards. Geometry is checked against known shapes: volumes, cap areas, closed surfaces and the
 * two sides adding up to the whole. The determinism tests at the end then require the same bytes
 * as the twin slicer for several worker counts. Slicing a record list uses up its triangles, so
 * tests that slice records build them anew for each run.
 */
#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "SliceChecks.h"
#include "platform/jobs/JobSystem.h"
#include "slicer/SlicePipeline.h"
#include "slicer/SlicerJobs.h"
#include "slicer_reference/ProceduralMeshes.h"
#include "slicer_reference/Slicer.h"
#include "support/LogCapture.h"

using namespace SliceChecks;

namespace {

// Channels most tests ask for. Tangents are left out, and a test below checks that they then stay
// empty.
constexpr VertexData GAME_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

// Sets the number of workers for one scope. The destructor also runs when an ASSERT leaves the
// test early, so a failing case does not pass its count on to later tests. It sets 0, not the
// count that was there before.
struct WorkerScope {
    explicit WorkerScope(int count) { JobSystem::SetWorkerCount(count); }
    ~WorkerScope() { JobSystem::SetWorkerCount(0); }
};

// vertexCount must be at least 4, as the first four slots are written without a check.
std::unique_ptr<Mesh> TwoSubmeshQuads(size_t vertexCount) {
    // Two triangles in two submeshes above y = 1, padded with unused vertices.
    auto mesh = std::make_unique<Mesh>();
    // The padding repeats the first corner, so it adds vertex slots without widening the bounds.
    std::vector<glm::vec3> v(vertexCount, glm::vec3(0, 2, 0));
    v[0] = {0, 2, 0};
    v[1] = {1, 2, 0};
    v[2] = {0, 3, 0};
    v[3] = {1, 3, 0};
    mesh->SetVertices(v);
    mesh->SetSubMeshCount(2);
    mesh->SetIndices(0, {0, 1, 2});
    mesh->SetIndices(1, {1, 3, 2});
    return mesh;
}

}  // namespace

// A record holds the triangles of one submesh with their corner data copied in, in the order of
// the index list.
TEST(BuildDataTest, DecomposesSubmeshesInOrderWithTheChannelsAsked) {
    auto cube = ProceduralMeshes::Cube();
    ASSERT_EQ(cube->VertexCount(), 24u);
    auto data = SlicerJobs::BuildData(cube.get(), GAME_CHANNELS);
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->size(), 1u);
    const auto& record = *(*data)[0];
    EXPECT_EQ(record.triangles.Length(), 12u);
    // The highest id in use, 24 - 1. Vertices made by a cut are numbered on from here.
    EXPECT_EQ(record.maxVerticeId, 23);
    EXPECT_EQ(record.vertexData, GAME_CHANNELS);
    // Body records keep 0 here; only cap records get a height range.
    EXPECT_EQ(record.minPosition, 0.0f);
    const auto& idx = cube->GetIndices(0);
    for (size_t t = 0; t < 12; ++t) {
        const Triangle& tri = record.triangles[t];
        EXPECT_EQ(tri.idA, static_cast<int32_t>(idx[3 * t]));
        EXPECT_EQ(tri.idB, static_cast<int32_t>(idx[3 * t + 1]));
        EXPECT_EQ(tri.idC, static_cast<int32_t>(idx[3 * t + 2]));
        EXPECT_EQ(tri.posB, cube->GetVertices()[idx[3 * t + 1]]);
        EXPECT_EQ(tri.uvC, cube->GetUV()[idx[3 * t + 2]]);
        EXPECT_EQ(tri.normalA, cube->GetNormals()[idx[3 * t]]);
        EXPECT_EQ(tri.colorA, cube->GetColors()[idx[3 * t]]);
        // Building the records does not compute volumes yet.
        EXPECT_EQ(tri.volume, 0.0f);
    }

    auto layered = ProceduralMeshes::LayeredCylinder(8, 2, 2);
    auto three = SlicerJobs::BuildData(layered.get(), VertexData::NONE);
    ASSERT_EQ(three->size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((*three)[static_cast<size_t>(k)]->triangles.Length(), layered->GetIndices(k).size() / 3);
        // All submeshes index the same vertex array, so each record starts from the same highest
        // id whatever part of it the submesh uses.
        EXPECT_EQ((*three)[static_cast<size_t>(k)]->maxVerticeId, static_cast<int32_t>(layered->VertexCount()) - 1);
        EXPECT_EQ((*three)[static_cast<size_t>(k)]->triangles[0].uvA, glm::vec2(0));  // not asked for
    }

    // A null mesh gives no list at all, as opposed to a list without triangles.
    EXPECT_FALSE(SlicerJobs::BuildData(nullptr, GAME_CHANNELS).has_value());
    EXPECT_FALSE(Slicer::BuildData(nullptr, GAME_CHANNELS).has_value());
}

TEST(BuildDataTest, ChannelsOfTheWrongLengthAreLeftZero) {
    auto mesh = std::make_unique<Mesh>();
    std::vector<glm::vec3> v(10, glm::vec3(1));
    mesh->SetVertices(v);
    mesh->SetUV(std::vector<glm::vec2>(9, glm::vec2(1)));  // one short
    mesh->SetNormals(std::vector<glm::vec3>(10, glm::vec3(0, 1, 0)));
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(0, {0, 1, 2, 3, 4, 5});
    {
        auto data = SlicerJobs::BuildData(mesh.get(), VertexData::ALL);
        // Corners 3, 4 and 5, all of which do have a uv in the short array. Zero here shows that
        // the channel is dropped as a whole and not just for the vertex that lacks one.
        const Triangle& t = (*data)[0]->triangles[1];
        EXPECT_EQ(t.uvA, glm::vec2(0));
        EXPECT_EQ(t.normalA, glm::vec3(0, 1, 0));
        EXPECT_EQ(t.colorA, glm::vec4(0));  // no colours at all
    }
    mesh->SetColors(std::vector<glm::vec4>(10, glm::vec4(1)));
    auto withoutFlag = SlicerJobs::BuildData(mesh.get(), VertexData::UV | VertexData::NORMALS);
    // The colours are now there in full length but were not asked for, so they stay zero.
    EXPECT_EQ((*withoutFlag)[0]->triangles[0].colorB, glm::vec4(0));
    auto twin = Slicer::BuildData(mesh.get(), VertexData::UV | VertexData::NORMALS);
    // Both submesh records hold two triangles, six indices in all, and must match byte for byte.
    EXPECT_EQ(0, std::memcmp((*twin)[0]->triangles.data(), (*withoutFlag)[0]->triangles.Data(), 2 * sizeof(Triangle)));
}

TEST(BuildDataTest, IndicesOutsideTheVertexArraysAreDroppedWithAWarning) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetSubMeshCount(1);
    // Three vertices, so only the first triple is usable: the second refers to vertex 7 and the
    // third is cut short after two indices.
    mesh->SetIndices(0, {0, 1, 2, 0, 1, 7, 2, 1}, false);
    LogCapture log;
    auto data = SlicerJobs::BuildData(mesh.get(), VertexData::ALL);
    EXPECT_EQ((*data)[0]->triangles.Length(), 1u);
    // One warning for the submesh, even though two things are wrong with it.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#SlicerJobs# BuildData: submesh 0"), 1);
    auto twin = Slicer::BuildData(mesh.get(), VertexData::ALL);
    EXPECT_EQ((*twin)[0]->triangles.size(), 1u);

    // Slicing the mesh itself drops them the same way, with the same warning.
    SlicerOptions keepAll;
    // The triangle lies at z = 0, above a plane at z = -1 that faces up, so all of it is kept and
    // only the dropped indices can change the count.
    keepAll.planeSlice = SlicePlane({0, 0, -1}, {0, 0, 1});
    auto [kept, volume, keptCaps] = SlicerJobs::Slice(*mesh, VertexData::ALL, keepAll);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetIndices(0).size(), 3u);
    // One more than before. The twin's call in between did not add to this count, since its
    // message does not match this text.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#SlicerJobs# BuildData: submesh 0"), 2);
}

TEST(SliceTest, PlaneMissingTheMeshKeepsAllOrNothing) {
    auto sphere = ProceduralMeshes::Icosphere(2);
    double whole = Volume(*sphere);
    LogCapture log;
    // The sphere lies entirely above y = -2, so nothing is cut and the piece must be the input
    // itself.
    auto [kept, volume, keptCaps] = SlicerJobs::Slice(*sphere, GAME_CHANNELS, Options({0, -2, 0}, {0, 1, 0}));
    ASSERT_TRUE(kept);
    // The cap submesh is there even when empty, so the numbering of submeshes does not depend on
    // whether the plane hit.
    EXPECT_EQ(kept->SubMeshCount(), 2);
    EXPECT_EQ(kept->GetIndices(0), sphere->GetIndices(0));
    EXPECT_TRUE(kept->GetIndices(1).empty());
    EXPECT_EQ(kept->GetVertices(), sphere->GetVertices());
    EXPECT_NEAR(volume, whole, whole * 1e-5);
    EXPECT_EQ(log.Warnings(), 0);

    // Now the kept side starts above the sphere. The result is a null piece with volume 0 and a
    // warning, not an empty mesh.
    auto [none, noVolume, noneCaps] = SlicerJobs::Slice(*sphere, GAME_CHANNELS, Options({0, 2, 0}, {0, 1, 0}));
    EXPECT_FALSE(none);
    EXPECT_EQ(noVolume, 0.0f);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Not enough triangles: 0"));
    auto [twinNone, twinVolume, twinNoneCaps] = Slicer::Slice(*sphere, GAME_CHANNELS, Options({0, 2, 0}, {0, 1, 0}));
    EXPECT_FALSE(twinNone);
    // The count went from 1 to 2: the twin warns with the same words.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Not enough triangles: 0"), 2);
}

// Runs along each axis, once with a negative normal, so that an error in the orientation of the
// cap cannot hide behind symmetry.
TEST(SliceTest, CubeCutThroughTheMiddleKeepsHalfAndCapsTheSquare) {
    auto cube = ProceduralMeshes::Cube(1.0f);
    for (glm::vec3 normal : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1)}) {
        SCOPED_TRACE(testing::Message() << "normal " << normal.x << "," << normal.y << "," << normal.z);
        SlicerOptions options = Options({0, 0, 0}, normal);
        // Builds the records by hand because the end of the test looks at what the slice did to
        // them.
        auto data = *SlicerJobs::BuildData(cube.get(), GAME_CHANNELS);
        auto [half, volume, halfCaps] = SlicerJobs::Slice(data, options);
        ASSERT_TRUE(half);
        EXPECT_NEAR(volume, 0.5f, 1e-6f);
        EXPECT_NEAR(Volume(*half), 0.5, 1e-6);
        ASSERT_EQ(half->SubMeshCount(), 2);
        const auto& cap = half->GetIndices(1);
        ASSERT_FALSE(cap.empty());
        double area = 0.0;
        const auto& v = half->GetVertices();
        for (size_t i = 0; i < cap.size(); i += 3) {
            glm::vec3 a = v[cap[i]], b = v[cap[i + 1]], c = v[cap[i + 2]];
            glm::vec3 n = glm::cross(b - a, c - a);
            area += 0.5 * glm::length(n);
            // Collinear outline points may give zero-area triangles; none may face the kept side.
            EXPECT_LE(glm::dot(n, normal), 0.0f);
            for (uint32_t k : {cap[i], cap[i + 1], cap[i + 2]}) {
                // The plane passes through the origin, so its points have a dot product of 0 with
                // the normal.
                EXPECT_NEAR(glm::dot(v[k], normal), 0.0f, 1e-6f);
                EXPECT_LE(std::fabs(v[k].x), 0.5f + 1e-6f);
                EXPECT_LE(std::fabs(v[k].y), 0.5f + 1e-6f);
                // The cap looks away from the kept part, against the slice normal, as an outer
                // face should.
                EXPECT_EQ(half->GetNormals()[k], -normal);
                EXPECT_GE(half->GetUV()[k].x, -1e-6f);
                EXPECT_LE(half->GetUV()[k].x, 1.0f + 1e-6f);
            }
        }
        // The cut face of a unit cube is a 1 by 1 square. Missing triangles would give less,
        // overlapping ones more.
        EXPECT_NEAR(area, 1.0, 1e-6);
        EXPECT_EQ(OpenEdges(*half, {0, 1}), "");
        // The record list now holds the body and its cap, both freed.
        ASSERT_EQ(data.size(), 2u);
        // The slice takes the triangles with it, so the same list cannot be sliced a second time.
        EXPECT_FALSE(data[0]->triangles.IsCreated());
        EXPECT_FALSE(data[1]->triangles.IsCreated());
        EXPECT_LE(data[1]->minPosition, data[1]->maxPosition);
    }
}

TEST(SliceTest, CapRecordsCarryTheHeightRangeOfTheirFace) {
    auto layered = ProceduralMeshes::LayeredCylinder(32, 4, 3, 0.5f, 1.5f);
    auto data = *SlicerJobs::BuildData(layered.get(), GAME_CHANNELS);
    auto [mesh, volume, meshCaps] = SlicerJobs::Slice(data, Options({0.1f, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(mesh);
    // Three bodies followed by three caps; the cap of record k is at 3 + k.
    ASSERT_EQ(data.size(), 6u);
    // Layers of height 0.5 from -0.75: the caps span those heights.
    for (int k = 0; k < 3; ++k) {
        // For k = 1 this is -0.75 + 0.5 = -0.25 up to -0.25 + 0.5 = 0.25.
        EXPECT_NEAR(data[3 + static_cast<size_t>(k)]->minPosition, -0.75f + 0.5f * static_cast<float>(k), 1e-5f);
        EXPECT_NEAR(data[3 + static_cast<size_t>(k)]->maxPosition, -0.25f + 0.5f * static_cast<float>(k), 1e-5f);
        // The ranges are written to the caps only; the bodies keep their initial 0.
        EXPECT_EQ(data[static_cast<size_t>(k)]->minPosition, 0.0f);
    }
    for (const auto& record : data) {
        // New vertices are numbered across all submeshes together, so every record ends with the
        // highest id of the finished mesh.
        EXPECT_EQ(record->maxVerticeId, static_cast<int32_t>(mesh->VertexCount()) - 1);
    }
    // The result names the same ranges per source submesh, and where its submeshes are.
    ASSERT_EQ(meshCaps.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(meshCaps[static_cast<size_t>(k)].MinPosition, data[3 + static_cast<size_t>(k)]->minPosition);
        EXPECT_EQ(meshCaps[static_cast<size_t>(k)].MaxPosition, data[3 + static_cast<size_t>(k)]->maxPosition);
        EXPECT_EQ(meshCaps[static_cast<size_t>(k)].Status, CapStatus::BUILT);
    }
}

TEST(SliceTest, ResultNamesEachSourceSubmeshsKeptPartCapAndStatus) {
    auto layered = ProceduralMeshes::LayeredCylinder(32, 4, 3, 0.5f, 1.5f);
    // The plane at height 0.1 cuts only the middle layer; the top one is kept whole, the
    // bottom one dropped, and a cleared one gets nothing.
    const std::set<int> clearTop = {2};
    // The null pointer means that nothing is cleared. The cast gives the list a common type, as a
    // bare nullptr would not.
    for (const std::set<int>* clear : {static_cast<const std::set<int>*>(nullptr), &clearTop}) {
        // The layers reach from -0.75 to -0.25, to 0.25 and to 0.75, so a plane at 0.1 with the
        // normal up cuts the middle one alone.
        SliceResult result = SlicerJobs::Slice(*layered, GAME_CHANNELS, Options({0, 0.1f, 0}, {0, 1, 0}), clear);
        ASSERT_TRUE(result.Piece);
        ASSERT_EQ(result.SourceSubmeshes(), 3);
        // Caps follow the three kept parts: 3 + 1 = 4. Dropped or cleared submeshes keep their
        // empty slot, which keeps this sum valid.
        EXPECT_EQ(result.CapSubmesh(1), 4);
        EXPECT_EQ(result.Cap(0)->Status, CapStatus::NONE);
        EXPECT_EQ(result.Cap(1)->Status, CapStatus::BUILT);
        EXPECT_EQ(result.Cap(2)->Status, CapStatus::NONE);
        // An index outside the source submeshes gives null instead of reading past the list.
        EXPECT_EQ(result.Cap(3), nullptr);
        EXPECT_EQ(result.Cap(-1), nullptr);
        EXPECT_FALSE(result.AnyCapFailed());
        EXPECT_TRUE(result.Piece->GetIndices(result.KeptSubmesh(0)).empty());
        EXPECT_FALSE(result.Piece->GetIndices(result.KeptSubmesh(1)).empty());
        EXPECT_FALSE(result.Piece->GetIndices(result.CapSubmesh(1)).empty());
        // Empty only in the round that clears submesh 2; in the other the top layer is kept whole.
        EXPECT_EQ(result.Piece->GetIndices(result.KeptSubmesh(2)).empty(), clear != nullptr);
        EXPECT_TRUE(result.Piece->GetIndices(result.CapSubmesh(2)).empty());
    }
}

// A closed mesh and a plane that cuts every one of its submeshes.
struct ClosedCase {
    const char* name;
    std::unique_ptr<Mesh> (*make)();
    glm::vec3 point;
    glm::vec3 normal;
};

// The list leans towards planes that run exactly through vertices or edges, where a corner is
// neither in front nor behind and gaps open most easily.
TEST(SliceTest, KeptPartIsClosedAndBothSidesAddUpToTheWhole) {
    const ClosedCase cases[] = {
        {"cube, tilted", [] { return ProceduralMeshes::Cube(); }, {0.1f, 0.05f, 0}, {1, 0.3f, 0.2f}},
        {"cube, through edges", [] { return ProceduralMeshes::Cube(); }, {0, 0, 0}, {1, 1, 0}},
        {"icosphere, vertical through vertices", [] { return ProceduralMeshes::Icosphere(3); }, {0, 0, 0}, {1, 0, 0}},
        {"icosphere, off centre", [] { return ProceduralMeshes::Icosphere(3); }, {0.2f, 0.1f, 0}, {0.6f, -0.3f, 0.74f}},
        {"torus, ring cap", [] { return ProceduralMeshes::Torus(48, 16); }, {0, 0.05f, 0}, {0, 1, 0}},
        {"torus, two outlines", [] { return ProceduralMeshes::Torus(48, 16); }, {0, 0, 0}, {1, 0, 0.2f}},
        {"torus, through a vertex ring", [] { return ProceduralMeshes::Torus(48, 16); }, {0, 0, 0}, {0, 1, 0}},
        {"layered cylinder", [] { return ProceduralMeshes::LayeredCylinder(24, 3, 3); }, {0.05f, 0, 0}, {1, 0, 0}},
        {"layered cylinder, slanted",
         [] { return ProceduralMeshes::LayeredCylinder(24, 3, 3); },
         {0, 0.1f, 0},
         {1, 0.5f, 0.1f}},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.make();
        double whole = Volume(*mesh);
        // A mesh wound inwards would have a negative volume and turn the tolerances below, which
        // are fractions of it, negative as well.
        ASSERT_GT(whole, 0.0);
        SlicerOptions front = Options(c.point, c.normal);
        SlicerOptions back = Options(c.point, -c.normal);
        auto [a, va, aCaps] = SlicerJobs::Slice(*mesh, GAME_CHANNELS, front);
        auto [b, vb, bCaps] = SlicerJobs::Slice(*mesh, GAME_CHANNELS, back);
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        const int n = mesh->SubMeshCount();
        for (int k = 0; k < n; ++k) {
            EXPECT_FALSE(a->GetIndices(n + k).empty()) << "submesh " << k << " got no cap";
            // Each submesh has to be closed by its own cap, a stronger demand than the whole piece
            // being closed.
            EXPECT_EQ(OpenEdges(*a, {k, n + k}), "") << "front, submesh " << k;
            EXPECT_EQ(OpenEdges(*b, {k, n + k}), "") << "back, submesh " << k;
        }
        // The two runs know nothing of each other, so a triangle lost or kept twice at the plane
        // shows up in the sum.
        EXPECT_NEAR(static_cast<double>(va) + vb, whole, whole * 0.001);
        EXPECT_NEAR(Volume(*a), va, whole * 1e-4);
        EXPECT_GT(va, 0.0f);
        EXPECT_GT(vb, 0.0f);
    }
}

TEST(SliceTest, TorusCapsHaveAHoleOrTwoPieces) {
    // Tube radius 0.15 round a ring of 0.35, so the torus reaches from 0.2 to 0.5 from its axis.
    auto torus = ProceduralMeshes::Torus(96, 24, 0.35f, 0.15f);
    auto capArea = [](const Mesh& m, int submesh) {
        const auto& v = m.GetVertices();
        const auto& idx = m.GetIndices(submesh);
        double area = 0.0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            // Half the cross product's length is a triangle's area. Being unsigned, it also counts
            // triangles facing the wrong way, so overlaps cannot cancel out.
            area += 0.5 * glm::length(glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]));
        }
        return area;
    };
    const double pi = std::numbers::pi;
    // A plane just beside the middle leaves a ring between the radii 0.5 and 0.2. Its area is pi *
    // 0.21, about 0.66; filling the hole would add pi * 0.04.
    auto [ring, rv, ringCaps] = SlicerJobs::Slice(*torus, GAME_CHANNELS, Options({0, 0.001f, 0}, {0, 1, 0}));
    ASSERT_TRUE(ring);
    double ringArea = pi * (0.5 * 0.5 - 0.2 * 0.2);
    // One percent of room, as the outlines are polygons with 96 corners and slightly smaller than
    // the circles.
    EXPECT_NEAR(capArea(*ring, 1), ringArea, ringArea * 0.01);
    for (uint32_t i : ring->GetIndices(1)) {
        glm::vec3 p = ring->GetVertices()[i];
        EXPECT_GE(std::hypot(p.x, p.z), 0.2f - 1e-3f) << "cap reaches into the hole";
    }
    // An upright plane through the axis cuts the tube twice, so one cap submesh has to hold two
    // separate pieces.
    auto [two, tv, twoCaps] = SlicerJobs::Slice(*torus, GAME_CHANNELS, Options({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(two);
    // The tube is a 24-gon.
    double discs = 2.0 * 12.0 * std::sin(2.0 * pi / 24.0) * 0.15 * 0.15;
    // A regular 24-gon of radius r has the area 12 * sin(15°) * r². For r = 0.15 and two of them
    // that is about 0.14. The corners lie in the plane, so the tolerance can be tight.
    EXPECT_NEAR(capArea(*two, 1), discs, discs * 1e-4);
    // Started the wrong way round so that the first point replaces both.
    float minZ = 1, maxZ = -1;
    for (uint32_t i : two->GetIndices(1)) {
        float z = two->GetVertices()[i].z;
        // No point may lie between the two discs, which would mean that a triangle bridges the
        // gap.
        EXPECT_GE(std::fabs(z), 0.2f - 1e-3f);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    // Together with the next line this makes sure there is a disc on either side, not two on one.
    EXPECT_LT(minZ, -0.2f);
    EXPECT_GT(maxZ, 0.2f);
}

TEST(SliceTest, ClearedSubmeshesLoseTrianglesAndCap) {
    auto layered = ProceduralMeshes::LayeredCylinder(16, 2, 2);
    // Clearing submesh 1 of three also empties its cap, 1 + 3 = 4. The others stay where they
    // were, so the submesh count is still six.
    std::set<int> clearMiddle{1};
    auto [mesh, volume, meshCaps] =
        SlicerJobs::Slice(*layered, GAME_CHANNELS, Options({0, 0, 0}, {1, 0, 0}), &clearMiddle);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->SubMeshCount(), 6);
    EXPECT_TRUE(mesh->GetIndices(1).empty());
    EXPECT_TRUE(mesh->GetIndices(4).empty());
    EXPECT_FALSE(mesh->GetIndices(0).empty());
    EXPECT_FALSE(mesh->GetIndices(3).empty());
    EXPECT_FALSE(mesh->GetIndices(5).empty());
    auto [full, fullVolume, fullCaps] = SlicerJobs::Slice(*layered, GAME_CHANNELS, Options({0, 0, 0}, {1, 0, 0}));
    // The three layers are of equal height, so two thirds of the volume remain: a cleared submesh
    // does not count towards it.
    EXPECT_NEAR(volume, fullVolume * 2.0f / 3.0f, fullVolume * 1e-3f);

    LogCapture log;
    // With everything cleared the plane still hits the mesh, yet the result is the same as for a
    // plane that misses it.
    std::set<int> all{0, 1, 2};
    auto [none, noVolume, noneCaps] = SlicerJobs::Slice(*layered, GAME_CHANNELS, Options({0, 0, 0}, {1, 0, 0}), &all);
    EXPECT_FALSE(none);
    EXPECT_EQ(noVolume, 0.0f);
    EXPECT_TRUE(log.Has(LogLevel::WARNING, "Not enough triangles: 0"));
}

TEST(SliceTest, OffsetPivotMovesVerticesButNotTheVolume) {
    auto sphere = ProceduralMeshes::Icosphere(3);
    SlicerOptions options = Options({0.1f, 0, 0}, {1, 0, 0});
    auto [plain, v0, plainCaps] = SlicerJobs::Slice(*sphere, GAME_CHANNELS, options);
    options.offsetPivot = {1, 0, 0};
    auto [moved, v1, movedCaps] = SlicerJobs::Slice(*sphere, GAME_CHANNELS, options);
    ASSERT_TRUE(plain && moved);
    // Exactly equal, not nearly: the volume must not be computed from the moved positions, where
    // rounding would change the last digits.
    EXPECT_EQ(v0, v1);
    ASSERT_EQ(plain->VertexCount(), moved->VertexCount());
    // Only vertices that a triangle uses are compared, so the test makes no claim about unused
    // slots.
    std::set<uint32_t> used;
    for (int s = 0; s < plain->SubMeshCount(); ++s) {
        EXPECT_EQ(plain->GetIndices(s), moved->GetIndices(s));
        used.insert(plain->GetIndices(s).begin(), plain->GetIndices(s).end());
    }
    for (uint32_t i : used) {
        EXPECT_EQ(moved->GetVertices()[i], plain->GetVertices()[i] + glm::vec3(1, 0, 0));
    }
    EXPECT_NEAR(moved->GetBounds().min.x, plain->GetBounds().min.x + 1.0f, 1e-6f);
}

TEST(SliceTest, SubdivisionPlanesAddRowsWithoutChangingTheVolume) {
    auto cube = ProceduralMeshes::Cube(1.0f);
    SlicerOptions options = Options({0.2f, 0, 0}, {1, 0, 0});
    auto [plain, v0, plainCaps] = SlicerJobs::Slice(*cube, GAME_CHANNELS, options);
    options.cuts = 3;
    options.planeFrom = SlicePlane({0, 0, 0}, {0, 1, 0});
    // The turned normal is there to show that the rows take theirs from planeFrom.
    options.planeTo = SlicePlane({0, 1, 0}, {0, -1, 0});  // only its position counts
    auto data = *SlicerJobs::BuildData(cube.get(), GAME_CHANNELS);
    auto [cut, v1, cutCaps] = SlicerJobs::Slice(data, options);
    ASSERT_TRUE(plain && cut);
    // Exact again: the volume is not affected by how finely the piece is split afterwards.
    EXPECT_EQ(v0, v1);
    EXPECT_NEAR(Volume(*cut), Volume(*plain), 1e-6);
    // Rows at 0.25 (inside the half cube) and 0.5 (its top face); 0.75 lies above it.
    std::set<float> heights;
    for (const glm::vec3& p : cut->GetVertices()) {
        heights.insert(p.y);
    }
    EXPECT_TRUE(heights.count(0.25f));
    EXPECT_FALSE(heights.count(0.75f));
    EXPECT_GT(cut->TriangleCount(), plain->TriangleCount());
    // A row must split both neighbours of an edge at the same point and run through the cap too,
    // or a gap would open along it.
    EXPECT_EQ(OpenEdges(*cut, {0, 1}), "");
    for (const auto& record : data) {
        // The vertices added by the rows are counted in as well.
        EXPECT_EQ(record->maxVerticeId, static_cast<int32_t>(cut->VertexCount()) - 1);
    }

    // On a sphere centred on 0 with planes from -0.5 to 0.5 all three rows cut.
    auto sphere = ProceduralMeshes::Icosphere(3);
    SlicerOptions rows = Options({0, 0, 0}, {1, 0, 0});
    auto [before, vb, beforeCaps] = SlicerJobs::Slice(*sphere, GAME_CHANNELS, rows);
    rows.cuts = 3;
    rows.planeFrom = SlicePlane({0, -0.5f, 0}, {0, 1, 0});
    // The rows lie at -0.5 + k * 0.25 for k = 1 to 3, that is at -0.25, 0 and 0.25.
    rows.planeTo = SlicePlane({0, 0.5f, 0}, {0, 1, 0});
    auto [after, va, afterCaps] = SlicerJobs::Slice(*sphere, GAME_CHANNELS, rows);
    EXPECT_EQ(vb, va);
    EXPECT_NEAR(Volume(*after), Volume(*before), 1e-5);
    EXPECT_EQ(OpenEdges(*after, {0, 1}), "");
    for (float h : {-0.25f, 0.0f, 0.25f}) {
        int onRow = 0;
        for (const glm::vec3& p : after->GetVertices()) {
            // The comparison adds 1 for each vertex on the row. More than ten of them means the
            // row runs round the sphere and not just through a few corners that happened to lie
            // there.
            onRow += std::fabs(p.y - h) < 1e-6f;
        }
        EXPECT_GT(onRow, 10) << "no vertex row at height " << h;
    }
}

TEST(SliceTest, IndexFormatSwitchesAbove65500Slots) {
    // The last count that still fits 16-bit indices here and the first that does not. Only four
    // vertices are used by triangles, so it is the number of slots that decides and not the number
    // of used ones.
    for (size_t count : {size_t(65500), size_t(65501)}) {
        auto mesh = TwoSubmeshQuads(count);
        auto [kept, volume, keptCaps] = SlicerJobs::Slice(*mesh, VertexData::NONE, Options({0, 0, 0}, {0, 1, 0}));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->VertexCount(), count);
        EXPECT_EQ(kept->GetIndexFormat(), count == 65500 ? IndexFormat::UINT16 : IndexFormat::UINT32);
        auto [twin, twinVolume, twinCaps] = Slicer::Slice(*mesh, VertexData::NONE, Options({0, 0, 0}, {0, 1, 0}));
        EXPECT_EQ(twin->GetIndexFormat(), kept->GetIndexFormat());
        // No channel was asked for, so none may be written.
        EXPECT_TRUE(kept->GetUV().empty());  // channels follow the flags
    }
}

TEST(SliceTest, EmptyRecordListIsACallerError) {
    // An assert where asserts are on; otherwise nothing is cut and nothing comes back.
    SlicerJobs::SubmeshList none;
    // EXPECT_DEBUG_DEATH expects the assert's text in a debug build and simply runs the statement
    // in a release build, so the check on Piece counts only there.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(SlicerJobs::Slice(none, SlicerOptions{}).Piece), "submesh record");
    Slicer::SubmeshList twinNone;
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(Slicer::Slice(twinNone, SlicerOptions{}).Piece), "submesh record");
}

TEST(SliceTest, RequestedChannelsAreWrittenEvenWhenTheMeshLacksThem) {
    // This mesh has positions and indices but no other channel.
    auto mesh = TwoSubmeshQuads(4);
    auto [kept, volume, keptCaps] = SlicerJobs::Slice(*mesh, GAME_CHANNELS, Options({0, 0, 0}, {0, 1, 0}));
    ASSERT_TRUE(kept);
    // One zero entry for each vertex: the arrays written depend on what was asked for, not on what
    // the source has.
    EXPECT_EQ(kept->GetColors().size(), 4u);
    EXPECT_EQ(kept->GetColors()[0], glm::vec4(0));
    EXPECT_EQ(kept->GetUV().size(), 4u);
    // Tangents are not part of the request, so they stay empty.
    EXPECT_TRUE(kept->GetTangents().empty());
}

// The parallel slicer gives one answer on any number of workers, and it is the twin's.
TEST(DeterminismTest, ParallelSlicerMatchesItsTwinOnAnyWorkerCount) {
    struct Case {
        const char* name;
        // Owned by the case, as one mesh serves all worker counts; slicing it must leave it
        // unchanged.
        std::unique_ptr<Mesh> mesh;
        SlicerOptions options;
        // An empty set stands for no clearing and is passed on as a null pointer.
        std::set<int> clear;
    };
    std::vector<Case> cases;
    {
        // A tilted plane with many rows and a moved pivot, so that all the steps that create or
        // move vertices take part.
        SlicerOptions o = Options({0.01f, 0, 0}, {1, 0, 0.1f});
        o.cuts = 20;
        o.planeFrom = SlicePlane({0, 0.5f, 0}, {0, -1, 0});
        o.planeTo = SlicePlane({0, -0.5f, 0}, {0, -1, 0});
        o.offsetPivot = {0.25f, -0.5f, 0};
        cases.push_back({"icosphere, 20 rows", ProceduralMeshes::Icosphere(5), o, {}});
    }
    {
        // Covers the cap's uv options: a fixed global range and the flip in x.
        SlicerOptions o = Options({0, 0.02f, 0}, {0, 1, 0});
        o.uvMap.useGlobal = true;
        o.uvMap.maxGlobal = {1, 1};
        o.flipCapX = true;
        cases.push_back({"torus ring", ProceduralMeshes::Torus(200, 40), o, {}});
    }
    {
        SlicerOptions o = Options({0.1f, 0, 0}, {-1, 0, 0});
        o.cuts = 5;
        // The two subdivision planes have slightly different normals, while one submesh is
        // cleared.
        o.planeFrom = SlicePlane({0, -0.5f, 0}, {0, 1, 0.05f});
        o.planeTo = SlicePlane({0, 0.5f, 0}, {0, 1, 0});
        cases.push_back({"layered cylinder, one cleared", ProceduralMeshes::LayeredCylinder(64, 16, 4), o, {2}});
    }
    {
        // A later cut: the body an earlier cut left, whose cut faces (long triangles spanning the
        // face) the slice's 20 rows split again and again.
        SlicerOptions first = Options({0.3f, 0, 0}, {-1, 0, 0});
        first.flipCapX = true;
        auto body = SlicerJobs::Slice(*ProceduralMeshes::LayeredCylinder(64, 16, 4), GAME_CHANNELS, first).Piece;
        SlicerOptions o = Options({0.1f, 0, 0}, {1, 0, 0});
        o.cuts = 20;
        o.planeFrom = SlicePlane({0, -0.5f, 0}, {0, 1, 0});
        o.planeTo = SlicePlane({0, 0.5f, 0}, {0, 1, 0});
        cases.push_back({"cylinder body after a first cut, 20 rows", std::move(body), o, {}});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<int>* clear = c.clear.empty() ? nullptr : &c.clear;
        // The twin runs once per case and is the standard for every worker count. Its records are
        // kept, because their ids and ranges are compared too.
        auto twinData = *Slicer::BuildData(c.mesh.get(), GAME_CHANNELS);
        auto [twin, twinVolume, twinCapList] = Slicer::Slice(twinData, c.options, clear);
        ASSERT_TRUE(twin);
        // A plain reference: clang before 16 cannot capture a structured binding.
        const std::vector<CapRange>& twinCaps = twinCapList;
        // The caps' ranges are compared with ==, as both slicers must do the same float operations
        // in the same order.
        auto expectTwinCaps = [&](const std::vector<CapRange>& caps) {
            ASSERT_EQ(caps.size(), twinCaps.size());
            for (size_t k = 0; k < caps.size(); ++k) {
                EXPECT_EQ(caps[k].MinPosition, twinCaps[k].MinPosition);
                EXPECT_EQ(caps[k].MaxPosition, twinCaps[k].MaxPosition);
                EXPECT_EQ(caps[k].Status, twinCaps[k].Status);
            }
        };
        auto expectTwinRecords = [&](const SlicerJobs::SubmeshList& records) {
            ASSERT_EQ(records.size(), twinData.size());
            for (size_t r = 0; r < records.size(); ++r) {
                EXPECT_EQ(records[r]->maxVerticeId, twinData[r]->maxVerticeId);
                EXPECT_EQ(records[r]->minPosition, twinData[r]->minPosition);
                EXPECT_EQ(records[r]->maxPosition, twinData[r]->maxPosition);
                EXPECT_EQ(records[r]->vertexData, twinData[r]->vertexData);
            }
        };
        // One worker runs without any overlap, the others split the work differently. A result
        // that depended on where the ranges are divided would change between them.
        for (int workers : {1, 2, 3, 8, 0}) {
            SCOPED_TRACE(testing::Message() << workers << " workers");
            // Has to be set before the records are built, so that building them is covered by the
            // same worker count.
            WorkerScope scope(workers);
            // Built again in each round, since the slice below uses the records up.
            auto data = *SlicerJobs::BuildData(c.mesh.get(), GAME_CHANNELS);
            auto [mesh, volume, meshCaps] = SlicerJobs::Slice(data, c.options, clear);
            ASSERT_TRUE(mesh);
            // Floating-point sums depend on their order, so exact equality also shows that the
            // parts are added up in a fixed order.
            EXPECT_EQ(volume, twinVolume);
            ExpectSameMesh(*mesh, *twin);
            expectTwinRecords(data);
            expectTwinCaps(meshCaps);
            // The mesh form cuts straight from the mesh's arrays: the same answer and caps.
            auto [fromMesh, fromMeshVolume, fromMeshCaps] = SlicerJobs::Slice(*c.mesh, GAME_CHANNELS, c.options, clear);
            ASSERT_TRUE(fromMesh);
            EXPECT_EQ(fromMeshVolume, twinVolume);
            ExpectSameMesh(*fromMesh, *twin);
            expectTwinCaps(fromMeshCaps);
        }
    }
}

TEST(DeterminismTest, InsertionMatchesPlaneByPlaneCutting) {
    // Planes of different normals take the general path of the fused insertion.
    auto sphere = ProceduralMeshes::Icosphere(4);
    std::vector<SlicePlane> planes = {
        SlicePlane({0, 0.1f, 0}, {0, 1, 0}), SlicePlane({0.05f, 0, 0}, glm::normalize(glm::vec3(1, 0.2f, 0))),
        SlicePlane({0, 0, 0}, {0, 0, 1}),
        SlicePlane({0, 0.1f, 0}, {0, 1, 0}),  // the same plane again: everything ON or aside
    };
    // Each slicer gets its own records, because the insertion changes them in place.
    auto data = *SlicerJobs::BuildData(sphere.get(), GAME_CHANNELS);
    auto twinData = *Slicer::BuildData(sphere.get(), GAME_CHANNELS);
    // The parallel side takes all planes in a single call. The result has to be the same as
    // cutting by one plane after the other, in the same triangle order.
    SlicerJobs::InsertInternal(data, planes);
    Slicer::InsertInternal(twinData, planes);
    ASSERT_EQ(data[0]->triangles.Length(), twinData[0]->triangles.size());
    // The bytes include the vertex ids, so the new vertices must also have been numbered in the
    // same order.
    EXPECT_EQ(0, std::memcmp(data[0]->triangles.Data(), twinData[0]->triangles.data(),
                             twinData[0]->triangles.size() * sizeof(Triangle)));
    EXPECT_EQ(data[0]->maxVerticeId, twinData[0]->maxVerticeId);
    // Before the insertion the highest id was the vertex count minus 1. Being above the count
    // proves that vertices were added and that the comparison was not between two untouched lists.
    EXPECT_GT(data[0]->maxVerticeId, static_cast<int32_t>(sphere->VertexCount()));

    // One normal, dists descending then ascending (the sorted fast path both ways), and a
    // plane through many vertices.
    for (float direction : {1.0f, -1.0f}) {
        SlicerOptions rows;
        rows.cuts = 9;
        // Nine cuts from 0.5 to -0.5 give the heights 0.4, 0.3 and so on down to -0.4. A direction
        // of -1 gives the same heights from the bottom up, with the normal unchanged, so only the
        // order of the dists is reversed.
        rows.planeFrom = SlicePlane({0, 0.5f * direction, 0}, {0, 1, 0});
        rows.planeTo = SlicePlane({0, -0.5f * direction, 0}, {0, 1, 0});
        auto a = *SlicerJobs::BuildData(sphere.get(), GAME_CHANNELS);
        auto b = *Slicer::BuildData(sphere.get(), GAME_CHANNELS);
        SlicerJobs::InsertInternal(a, SlicePipeline::SubdivisionPlanes(rows));
        Slicer::InsertInternal(b, SlicePipeline::SubdivisionPlanes(rows));
        ASSERT_EQ(a[0]->triangles.Length(), b[0]->triangles.size());
        EXPECT_EQ(
            0, std::memcmp(a[0]->triangles.Data(), b[0]->triangles.data(), b[0]->triangles.size() * sizeof(Triangle)));
        EXPECT_EQ(a[0]->maxVerticeId, b[0]->maxVerticeId);
    }
}
