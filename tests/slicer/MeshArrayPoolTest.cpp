#include <memory>

#include <gtest/gtest.h>

#include "SliceChecks.h"
#include "slicer/MeshArrayPool.h"
#include "slicer/SlicerJobs.h"
#include "slicer_reference/ProceduralMeshes.h"

using namespace SliceChecks;

namespace {

constexpr VertexData GAME_CHANNELS = VertexData::UV | VertexData::NORMALS | VertexData::COLOR;

// A set that held a piece: every element a value no output would have.
Mesh::Channels DirtySet(size_t slots) {
    Mesh::Channels set;
    set.vertices.assign(slots, glm::vec3(7.0f));
    set.uv.assign(slots, glm::vec2(7.0f));
    set.normals.assign(slots, glm::vec3(7.0f));
    set.colors.assign(slots, glm::vec4(7.0f));
    return set;
}

SlicerOptions SubdividedSlice() {
    SlicerOptions options = Options({0.3f, 0, 0}, {1, 0, 0});
    options.cuts = 5;
    options.planeFrom = SlicePlane({0, -1, 0}, {0, 1, 0});
    options.planeTo = SlicePlane({0, 1, 0}, {0, 1, 0});
    return options;
}

}  // namespace

// Written into a set that held another piece, a slice is the slice written into fresh arrays,
// unused slots included; the set's memory is what the mesh holds.
TEST(MeshArrayPoolTest, SliceIntoASpareSetEqualsSliceIntoFreshArrays) {
    auto sphere = ProceduralMeshes::Icosphere(3);
    for (int cuts : {0, 5}) {
        SlicerOptions options = SubdividedSlice();
        options.cuts = cuts;
        auto fresh = SlicerJobs::Slice(*sphere, GAME_CHANNELS, options).Piece;
        ASSERT_TRUE(fresh);

        MeshArrayPool pool;
        pool.Give(DirtySet(fresh->VertexCount() + 100));
        const glm::vec3* spare = nullptr;
        {
            Mesh::Channels peek;
            ASSERT_TRUE(pool.Take(1, GAME_CHANNELS, peek));
            spare = peek.vertices.data();
            pool.Give(std::move(peek));
        }
        options.spareArrays = &pool;
        auto reused = SlicerJobs::Slice(*sphere, GAME_CHANNELS, options).Piece;
        ASSERT_TRUE(reused);
        EXPECT_EQ(pool.Size(), 0u) << cuts << " planes";
        EXPECT_EQ(reused->GetVertices().data(), spare) << cuts << " planes";
        ExpectSameMesh(*reused, *fresh);
    }
}

TEST(MeshArrayPoolTest, TakesTheSetWithTheLeastRoomThatFits) {
    MeshArrayPool pool;
    pool.Give(DirtySet(50));
    pool.Give(DirtySet(200));
    pool.Give(DirtySet(120));

    Mesh::Channels out;
    EXPECT_FALSE(pool.Take(201, GAME_CHANNELS, out));
    EXPECT_TRUE(out.vertices.empty());

    ASSERT_TRUE(pool.Take(100, VertexData::UV, out));
    EXPECT_EQ(out.vertices.capacity(), 120u);
    ASSERT_EQ(out.vertices.size(), 100u);
    EXPECT_EQ(out.uv.size(), 100u);
    // Channels not asked for are not handed on.
    EXPECT_TRUE(out.normals.empty());
    EXPECT_TRUE(out.colors.empty());
    for (const glm::vec3& v : out.vertices) ASSERT_EQ(v, glm::vec3(0.0f));
    EXPECT_EQ(pool.Size(), 2u);

    // A set missing a channel the call asks for has no room for it.
    Mesh::Channels bare;
    bare.vertices.resize(500);
    pool.Give(std::move(bare));
    EXPECT_FALSE(pool.Take(300, GAME_CHANNELS, out));
    EXPECT_TRUE(pool.Take(300, VertexData::NONE, out));
}

TEST(MeshArrayPoolTest, KeepsOnlyMeshesNothingElseHoldsAndAtMostFourSets) {
    MeshArrayPool pool;
    auto shared = std::shared_ptr<Mesh>(ProceduralMeshes::Cube());
    auto alsoHeld = shared;
    EXPECT_FALSE(pool.Give(std::move(alsoHeld)));
    EXPECT_EQ(shared->VertexCount(), 24u);
    EXPECT_TRUE(pool.Give(std::move(shared)));
    EXPECT_EQ(pool.Size(), 1u);

    pool.Clear();
    for (size_t slots : {100, 10, 300, 200, 50}) pool.Give(DirtySet(slots));
    EXPECT_EQ(pool.Size(), MeshArrayPool::MAX_SETS);
    // The fifth set pushed out the one with the least room.
    Mesh::Channels out;
    ASSERT_TRUE(pool.Take(5, GAME_CHANNELS, out));
    EXPECT_EQ(out.vertices.capacity(), 50u);
}

TEST(MeshArrayPoolTest, PrepareStepsAddASetAChannelAtATimeOnlyWhenNoneHasRoom) {
    MeshArrayPool pool;
    int steps = 0;
    while (pool.PrepareStep(1000, GAME_CHANNELS)) {
        ++steps;
        EXPECT_EQ(pool.Size(), 0u) << "kept before its last channel";
    }
    EXPECT_EQ(steps, 3);
    ASSERT_EQ(pool.Size(), 1u);
    EXPECT_GE(pool.Bytes(), 1000u * (12 + 8 + 12 + 16));
    EXPECT_FALSE(pool.PrepareStep(800, GAME_CHANNELS));
    EXPECT_FALSE(pool.PrepareStep(0, GAME_CHANNELS));
    EXPECT_EQ(pool.Size(), 1u);

    // A set given while one is being written ends the writing.
    EXPECT_TRUE(pool.PrepareStep(2000, GAME_CHANNELS));
    pool.Give(DirtySet(3000));
    EXPECT_FALSE(pool.PrepareStep(2000, GAME_CHANNELS));
    EXPECT_EQ(pool.Size(), 2u);

    // A larger need starts over at the first channel.
    EXPECT_TRUE(pool.PrepareStep(4000, GAME_CHANNELS));
    EXPECT_TRUE(pool.PrepareStep(5000, GAME_CHANNELS));
    EXPECT_TRUE(pool.PrepareStep(5000, GAME_CHANNELS));
    EXPECT_TRUE(pool.PrepareStep(5000, GAME_CHANNELS));
    EXPECT_FALSE(pool.PrepareStep(5000, GAME_CHANNELS));
    Mesh::Channels out;
    ASSERT_TRUE(pool.Take(5000, GAME_CHANNELS, out));
    EXPECT_EQ(out.colors.size(), 5000u);
    pool.Clear();
    EXPECT_EQ(pool.Bytes(), 0u);
}
