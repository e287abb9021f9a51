// A cut that passes beside a listed piece: the piece has no cut face in it, so it can neither
// lose the level (TARGETS_LOSE) nor score (SUBMESH_CUT).
#include "PlayHarness.h"

namespace {

using namespace gameplay_test;
using End = GameController::GameEnd;

class MissedPiece_ : public PlayFixture {};

TEST_F(MissedPiece_, AForbiddenPieceLosesOnlyTheCutThroughIt) {
    LevelRows rows;
    // The cake's coin lies 0.88 to 1.02 from its cut end; the first slice is 0.3 thick.
    rows.Add({{"OBJECT", "Cake"}, {"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"TARGETS_LOSE", "3"}});
    Play(rows, 1);
    Press();
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().TotalCuts(), 1);
    EXPECT_EQ(G().Cut().Marks().losePosition, -1.0f) << "the coin is not in this cut";
    EXPECT_EQ(C().LastEnd(), End::NONE);

    ASSERT_TRUE(WaitForSlice(0.65f - 0.02f));  // the next cut goes through the coin
    ASSERT_TRUE(CutThrough());
    EXPECT_GT(G().Cut().Marks().losePosition, 0.05f);
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
    EXPECT_EQ(C().LastLoseCause(), LoseCause::FORBIDDEN_PIECE);
}

TEST_F(MissedPiece_, APieceTheCutMissesDoesNotScore) {
    LevelRows rows;
    // The carrot's leaf stems stand off its cut end (d below 0.02); a cut 0.3 in misses them.
    rows.Add({{"OBJECT", "Carrot"}, {"MODE", "SUBMESH_CUT"}, {"TARGETS", "2"}, {"GOAL", "1"}, {"SIGMA", "0.02"}});
    Play(rows, 1);
    Press();
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().TotalCuts(), 1);
    EXPECT_EQ(M().Score, 0);
    EXPECT_EQ(C().LastEnd(), End::NONE);
}

}  // namespace
