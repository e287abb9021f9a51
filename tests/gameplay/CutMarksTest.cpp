// The heights a cut loses and scores at, read off the new body's caps: only a piece the cut
// opens (a built cap with faces in the body) counts, whatever its record says.
#include "gameplay/Game.h"
#include "slicer/SliceResult.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Four source pieces: 0 the flesh, 1 opened (cap 0.2..0.6), 2 missed (built, but no faces),
// 3 opened (cap 0.05..0.3). The body mesh holds kept submeshes 0..3 and caps 4..7.
struct Body {
    SliceResult result;
    Mesh mesh;

    Body() {
        result.Caps = {{0.0f, 0.9f, CapStatus::BUILT},
                       {0.2f, 0.6f, CapStatus::BUILT},
                       {0.1f, 0.8f, CapStatus::BUILT},
                       {0.05f, 0.3f, CapStatus::BUILT}};
        mesh.SetSubMeshCount(8);
        for (int cap : {4, 5, 7}) mesh.SetIndices(cap, {0, 1, 2}, false);
    }
};

TEST(CutMarks, OnlyPiecesTheCutOpensLoseOrScore) {
    Body body;
    GameDef goal;
    goal.mode = GameDef::GameMode::SUBMESH_CUT;
    goal.targetsLose = {1, 2};
    goal.targets = {2, 3, 1};
    GameCutSession::CutMarks marks = GameCutSession::ReadMarks(body.result, &body.mesh, goal);
    EXPECT_FLOAT_EQ(marks.losePosition, 0.6f) << "the missed piece's 0.8 would lose at the bottom of every cut";
    ASSERT_TRUE(marks.hasTargets);
    EXPECT_EQ(marks.cutTargets, (std::vector<float>{0.2f, 0.05f})) << "bottoms of the opened targets, highest first";
}

TEST(CutMarks, TheTrayLosesOnlyAtItsSurfaceAndOtherModesKeepTheirTargets) {
    Body body;
    GameDef goal;
    goal.mode = GameDef::GameMode::SLICE_COUNT;
    goal.targetsLose = {-1, 2};
    goal.targets = {3};
    GameCutSession::CutMarks marks = GameCutSession::ReadMarks(body.result, &body.mesh, goal);
    EXPECT_FLOAT_EQ(marks.losePosition, 0.001f);
    EXPECT_FALSE(marks.hasTargets);
    EXPECT_TRUE(marks.cutTargets.empty());

    body.result.Caps[1].Status = CapStatus::FAILED;
    goal.targetsLose = {1};
    EXPECT_FLOAT_EQ(GameCutSession::ReadMarks(body.result, &body.mesh, goal).losePosition, -1.0f)
        << "a failed cap opens nothing";
    EXPECT_FLOAT_EQ(GameCutSession::ReadMarks(body.result, nullptr, goal).losePosition, -1.0f) << "no body, no marks";
}

}  // namespace
