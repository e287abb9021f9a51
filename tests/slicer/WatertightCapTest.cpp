// Cuts through rings of vertices, faces lying in the plane and vertices a hair off it: every
// piece must come out closed, on both sides, from indexed and from unwelded meshes.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "HardMeshes.h"
#include "SliceChecks.h"
#include "slicer/SlicePipeline.h"
#include "slicer/SlicerJobs.h"
#include "slicer_reference/ProceduralMeshes.h"
#include "slicer_reference/Slicer.h"

using namespace SliceChecks;

namespace {

// Both slicers are given this same set of vertex channels, so ExpectSameMesh compares the results
// of equal requests.
constexpr VertexData GAME_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

// One solid with a plane that is awkward for it. `make` is a function so that each combination of
// offset and welding starts from a newly built mesh. `normal` need not have unit length: the test
// normalises it for the plane it nudges against.
struct HardCase {
    const char* name;
    std::function<std::unique_ptr<Mesh>()> make;
    glm::vec3 point;
    glm::vec3 normal;
};

std::vector<HardCase> Cases() {
    // A ring at fraction f of the way from the lower pole to the upper one, on a sphere of radius
    // 0.5, lies at height 0.5 * sin(pi * (f - 0.5)). Ring 3 of 12 gives about -0.3536 and ring 5
    // about -0.1294. Both repeat the 12 passed to UVSphere below and must change with it, or the
    // planes would miss the vertices.
    const float ring3 = 0.5f * std::sin(std::numbers::pi_v<float> * (3.0f / 12.0f - 0.5f));
    const float tilt = 0.5f * std::sin(std::numbers::pi_v<float> * (5.0f / 12.0f - 0.5f));
    return {
        {"UV sphere, equator ring", [] { return HardMeshes::UVSphere(24, 12); }, {0, 0, 0}, {0, 1, 0}},
        {"UV sphere, a ring below", [] { return HardMeshes::UVSphere(24, 12); }, {0, ring3, 0}, {0, 1, 0}},
        {"UV sphere, through the seam", [] { return HardMeshes::UVSphere(24, 12); }, {0, 0, 0}, {0, 0, 1}},
        {"UV sphere, tilted through a ring point",
         [] { return HardMeshes::UVSphere(24, 12); },
         {0, tilt, 0},
         {0.3f, 1, 0.1f}},
        {"icosphere, through vertices", [] { return ProceduralMeshes::Icosphere(2); }, {0, 0, 0}, {1, 0, 0}},
        {"icosphere, through vertices on y", [] { return ProceduralMeshes::Icosphere(2); }, {0, 0, 0}, {0, 1, 0}},
        {"box, through a face", [] { return HardMeshes::GridBox(3); }, {0.5f, 0, 0}, {1, 0, 0}},
        {"box, through its far face", [] { return HardMeshes::GridBox(3); }, {-0.5f, 0, 0}, {1, 0, 0}},
        {"box, on a grid plane", [] { return HardMeshes::GridBox(4); }, {0, 0, 0}, {0, 0, 1}},
        {"box, along a diagonal of grid points", [] { return HardMeshes::GridBox(4); }, {0, 0, 0}, {1, 1, 0}},
        {"cube, resting on an edge", [] { return ProceduralMeshes::Cube(); }, {-0.5f, -0.5f, 0}, {1, 1, 0}},
        {"icosphere, touching the plane at a vertex",
         [] { return ProceduralMeshes::Icosphere(2); },
         {0, 0, 0.5f},
         {0, 0, 1}},
        {"cube, through its edges", [] { return ProceduralMeshes::Cube(); }, {0, 0, 0}, {1, 0, 1}},
        {"vase, ring at a round height", [] { return HardMeshes::Vase(32); }, {0, -0.2f, 0}, {0, 1, 0}},
        {"vase, through its flat shoulder", [] { return HardMeshes::Vase(32); }, {0, 0, 0}, {0, 1, 0}},
        {"vase, on its mirror plane", [] { return HardMeshes::Vase(32); }, {0, 0, 0}, {0, 0, 1}},
        {"torus, on its mirror plane", [] { return ProceduralMeshes::Torus(32, 12); }, {0, 0, 0}, {1, 0, 0}},
        {"layered cylinder, on a layer's disc",
         [] { return ProceduralMeshes::LayeredCylinder(24, 2, 3); },
         {0, 1.0f / 6.0f, 0},
         {0, 1, 0}},
        // The discs' centres lie 1.7e-4 from the plane, just outside the band: the cut points on
        // their spokes ring each centre closer together than positions join.
        {"layered cylinder, next to its discs' centres",
         [] { return ProceduralMeshes::LayeredCylinder(12, 2, 2); },
         {-0.00012207f, -0.00012207f, -0.00012207f},
         {0.762471f, 0, 0.647022f}},
        {"layered cylinder, on its mirror plane",
         [] { return ProceduralMeshes::LayeredCylinder(24, 2, 3); },
         {0, 0, 0},
         {0, 0, 1}},
    };
}

// Every submesh's kept part with its cap is closed; returns the faults found.
std::string Faults(const Mesh& sliced, int n) {
    std::string all;
    for (int k = 0; k < n; ++k) {
        // The kept submeshes come first and their caps follow in the same order, so with n = 2
        // submesh 1 is checked together with submesh 3. The kept part alone would be open along
        // the cut.
        std::string f = OpenEdges(sliced, {k, n + k}, true);
        if (!f.empty()) {
            all += "submesh " + std::to_string(k) + ": " + f;
        }
    }
    return all;
}

}  // namespace

// Nine offsets, each indexed and unwelded, give 18 input meshes per case, and each is cut from
// both sides. The checks are independent: pieces are closed, their measured volume matches the
// reported one, the two sides add up to the input, and the reference slicer yields the same mesh.
// A failed ASSERT in this body ends the whole test, while a failed EXPECT lets the remaining
// combinations run.
TEST(WatertightCapTest, PiecesStayClosedThroughVerticesOnAndNearThePlane) {
    // In the band, and just outside it: there a vertex with many edges to the far side (a pole, a
    // disc's centre) gets cut points around it closer together than positions join, and an edge
    // between two such vertices meets the plane at a badly conditioned point.
    const float offsets[] = {0.0f, 1e-9f, 1e-7f, 1e-6f, 5e-6f, 1e-5f, 1.2e-4f, 1.7e-4f, 3e-4f};
    for (const HardCase& c : Cases()) {
        for (bool unwelded : {false, true}) {
            for (float offset : offsets) {
                SCOPED_TRACE(std::string(c.name) + (unwelded ? ", unwelded" : ", indexed") + ", offset " +
                             std::to_string(offset));
                const SlicePlane plane(c.point, glm::normalize(c.normal));
                auto base = c.make();
                // The last argument stays above the offset in both ranges: 2e-5 for offsets up to
                // 1e-5, and 4e-4 for those from 1.2e-4 to 3e-4.
                auto nudged = HardMeshes::Nudged(*base, plane, offset, offset > 1e-4f ? 4e-4f : 2e-5f);
                // Unwelding works on the nudged mesh, so it has to come second. In the indexed
                // case the mesh is moved out, and `nudged` is null from here on.
                auto mesh = unwelded ? HardMeshes::Unwelded(*nudged) : std::move(nudged);
                const int n = mesh->SubMeshCount();
                for (int k = 0; k < n; ++k) {
                    // A gap already in the input would show up again in the pieces, so it stops
                    // the test here instead of being blamed on the slicer.
                    ASSERT_EQ(OpenEdges(*mesh, {k}), "") << "input submesh " << k << " not closed";
                }
                const double whole = Volume(*mesh);
                // The tolerances below are fractions of this volume, so it has to be positive for
                // them to mean anything.
                ASSERT_GT(whole, 0.0);

                double sum = 0.0;
                // Flipping the normal keeps the other half of the same cut, so the two passes
                // together must account for the entire solid.
                for (float side : {1.0f, -1.0f}) {
                    SlicerOptions options = Options(c.point, c.normal * side);
                    auto [sliced, volume, slicedCaps] = SlicerJobs::Slice(*mesh, GAME_CHANNELS, options);
                    // Getting no mesh is accepted when the plane leaves nothing on this side, as
                    // for the cube resting on an edge, but the reported volume must then be about
                    // zero. Skipping adds nothing to `sum`, so the other side has to supply the
                    // whole volume.
                    if (!sliced) {
                        EXPECT_NEAR(volume, 0.0, whole * 1e-5) << "side " << side;
                        continue;
                    }
                    EXPECT_EQ(Faults(*sliced, n), "") << "side " << side;
                    EXPECT_NEAR(Volume(*sliced), volume, whole * 1e-4) << "side " << side;
                    sum += volume;

                    auto [twin, twinVolume, twinCaps] = Slicer::Slice(*mesh, GAME_CHANNELS, options);
                    ASSERT_TRUE(twin);
                    ExpectSameMesh(*sliced, *twin);
                }
                // Catches material lost at the plane or kept by both sides, which closed pieces
                // alone would not reveal. For a solid of volume 0.5 the sum may be off by 5e-5.
                EXPECT_NEAR(sum, whole, whole * 1e-4);
            }
        }
    }
}

namespace {

// A scan-like blob: an icosphere with its radius roughened vertex by vertex.
std::unique_ptr<Mesh> Blob(int subdivisions, uint32_t seed) {
    auto mesh = ProceduralMeshes::Icosphere(subdivisions);
    std::vector<glm::vec3> p = mesh->GetVertices();
    // The seed must not be zero: shifts and xors would keep the state at zero, every draw would be
    // 0 and the sphere would only shrink evenly to 0.85 of its size.
    uint32_t s = seed;
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 10000) / 10000.0f;
    };
    for (glm::vec3& v : p) {
        // Draws run from 0 to 0.9999, so the factor lies between 0.85 and just under 1.15, and a
        // draw of 0.5 leaves the vertex in place. Each entry gets its own draw, so triangles stay
        // joined only where they share an index.
        v *= 0.85f + 0.3f * next();
    }
    mesh->SetVertices(p);
    return mesh;
}

}  // namespace

TEST(WatertightCapTest, PlanesThroughVerticesOfARoughSurfaceLeaveClosedPieces) {
    uint32_t s = 12345;
    // Draws are steps of 0.0001 from -1 to 1: a remainder of 0 gives -1 and 20000 gives 1.
    auto next = [&s] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s % 20001) / 10000.0f - 1.0f;
    };
    int failures = 0;
    // Rounds 13 and 15 cut through saddle vertices, 555 next to a vertex just outside the band;
    // PARING_SLICER_ROUNDS runs more.
    const int rounds = std::getenv("PARING_SLICER_ROUNDS") ? std::atoi(std::getenv("PARING_SLICER_ROUNDS")) : 600;
    // The generator runs on from round to round, four draws each, so round 555 starts after 2220
    // draws. Skipping a round or adding a draw would give every later round another plane,
    // including the ones named above.
    for (int round = 0; round < rounds; ++round) {
        auto blob = Blob(2 + round % 2, 77u + static_cast<uint32_t>(round));
        const auto& p = blob->GetVertices();
        // The absolute draw lies in 0..1 and is scaled by size - 1, so the truncated index cannot
        // pass the end: with 162 positions, 0.5 gives 80 and 1 gives 161.
        glm::vec3 through = p[static_cast<size_t>(std::fabs(next()) * static_cast<float>(p.size() - 1))];
        glm::vec3 normal(next(), next(), next());
        // A very short vector has a poorly defined direction, and a zero one would turn into NaN
        // when normalised, so a fixed axis replaces it.
        if (glm::length(normal) < 0.1f) normal = {1, 0, 0};
        for (float offset : {0.0f, 5e-6f}) {
            for (bool unwelded : {false, true}) {
                // Leaves three variants per round: indexed at both offsets, and unwelded at offset
                // 0 only.
                if (unwelded && offset != 0.0f) continue;
                SCOPED_TRACE("round " + std::to_string(round) + ", offset " + std::to_string(offset) +
                             (unwelded ? ", unwelded" : ", indexed"));
                const SlicePlane plane(through, glm::normalize(normal));
                auto nudged = HardMeshes::Nudged(*blob, plane, offset, 1e-4f);
                auto mesh = unwelded ? HardMeshes::Unwelded(*nudged) : std::move(nudged);
                const double whole = Volume(*mesh);
                double sum = 0.0;
                for (float side : {1.0f, -1.0f}) {
                    auto [sliced, volume, slicedCaps] =
                        SlicerJobs::Slice(*mesh, GAME_CHANNELS, Options(through, normal * side));
                    // An empty side is not checked by itself; the sum after the loop still demands
                    // that the other side holds the full volume.
                    if (!sliced) continue;
                    std::string f = Faults(*sliced, 1);
                    EXPECT_EQ(f, "") << "side " << side;
                    // Adds 1 for each piece with faults, so the final check states how many pieces
                    // failed over all rounds.
                    failures += !f.empty();
                    sum += volume;
                }
                EXPECT_NEAR(sum, whole, whole * 1e-4);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Adds rows of subdivision cuts to a main cut at right angles to them. The same main cut without
// rows serves as the baseline: rows may add triangles but must neither open a piece nor change its
// volume.
TEST(WatertightCapTest, SubdivisionRowsThroughVertexRingsAndFacesKeepPiecesClosed) {
    struct RowCase {
        const char* name;
        std::function<std::unique_ptr<Mesh>()> make;
        float from;
        float to;
        int cuts;
    };
    // The bounds themselves are not rows: seven cuts between -0.4 and 0.4 lie 0.1 apart, from -0.3
    // to 0.3.
    const RowCase cases[] = {
        // Rows at -0.3 .. 0.3 meet a ring each; the one at 0 holds the flat shoulder.
        {"vase, rows on its rings and shoulder", [] { return HardMeshes::Vase(32); }, -0.4f, 0.4f, 7},
        {"grid box, rows on grid lines and its top face", [] { return HardMeshes::GridBox(4); }, -0.5f, 1.5f, 3},
        {"icosphere, a row through its equator", [] { return ProceduralMeshes::Icosphere(2); }, -0.5f, 0.5f, 1},
        {"UV sphere, 20 rows", [] { return HardMeshes::UVSphere(24, 12); }, -0.5f, 0.5f, 20},
        {"layered cylinder, rows on its layers", [] { return ProceduralMeshes::LayeredCylinder(24, 2, 3); }, -0.75f,
         0.75f, 5},
    };
    for (const RowCase& c : cases) {
        SlicerOptions rows;
        rows.cuts = c.cuts;
        rows.planeFrom = SlicePlane({0, c.from, 0}, {0, 1, 0});
        rows.planeTo = SlicePlane({0, c.to, 0}, {0, 1, 0});
        for (bool unwelded : {false, true}) {
            for (float offset : {0.0f, 1e-6f, 5e-5f, 1.5e-4f}) {
                SCOPED_TRACE(std::string(c.name) + (unwelded ? ", unwelded" : ", indexed") + ", offset " +
                             std::to_string(offset));
                std::unique_ptr<Mesh> mesh = c.make();
                // Each pass nudges the result of the one before, so vertices near any of the rows
                // are treated, not just those near the main plane. Unwelding waits until all rows
                // are done.
                for (const SlicePlane& row : SlicePipeline::SubdivisionPlanes(rows)) {
                    mesh = HardMeshes::Nudged(*mesh, row, offset, offset > 1e-4f ? 4e-4f : 2e-5f);
                }
                if (unwelded) {
                    mesh = HardMeshes::Unwelded(*mesh);
                }
                const int n = mesh->SubMeshCount();
                for (float side : {1.0f, -1.0f}) {
                    SlicerOptions options = rows;
                    // The main plane stands upright at x = 0.05, where it leaves material on both
                    // sides of each solid; that is why a missing mesh is a failure here.
                    options.planeSlice = SlicePlane({0.05f, 0, 0}, {side, 0, 0});
                    SlicerOptions whole = options;
                    // Copied after the main plane is set, so the baseline differs from `options`
                    // in the number of rows alone.
                    whole.cuts = 0;
                    auto [plain, plainVolume, plainCaps] = SlicerJobs::Slice(*mesh, GAME_CHANNELS, whole);
                    auto [sliced, volume, slicedCaps] = SlicerJobs::Slice(*mesh, GAME_CHANNELS, options);
                    ASSERT_TRUE(plain && sliced);
                    EXPECT_EQ(Faults(*sliced, n), "") << "side " << side;
                    // Without this, a slicer that ignored the rows would pass the closedness and
                    // volume checks.
                    EXPECT_GT(sliced->TriangleCount(), plain->TriangleCount());
                    EXPECT_NEAR(Volume(*sliced), Volume(*plain), 1e-5 * std::fabs(plainVolume)) << "side " << side;
                    auto [twin, twinVolume, twinCaps] = Slicer::Slice(*mesh, GAME_CHANNELS, options);
                    ASSERT_TRUE(twin);
                    ExpectSameMesh(*sliced, *twin);
                }
            }
        }
    }
}
