// The real play scene, headless, played with injected touches at a fixed frame time: for each goal
// mode a level won and a level lost, and the cutting loop's own ways of winning, losing and
// refusing to cut.
#include "PlayHarness.h"
#include "gameplay/Blade.h"
#include "gameplay/Board.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/LogCapture.h"

#include <cmath>

namespace {

using namespace gameplay_test;
using End = GameController::GameEnd;
using State = Game::KnifeState;

class PlayScene_ : public PlayFixture {
protected:
    // Cuts slices of the given thicknesses one after another (each measured from the last cut),
    // stopping early when the level ends.
    void CutSlices(const std::vector<float>& thicknesses) {
        Press();
        for (float t : thicknesses) {
            if (!G().IsRunning()) return;
            // The tray runs on for a frame or two while the knife comes down.
            ASSERT_TRUE(WaitForSlice(std::max(0.0f, t - 0.02f)));
            if (!G().IsRunning()) return;
            ASSERT_TRUE(CutThrough());
        }
    }
    float LastThickness() const { return GameController::Model()->Cuts.back().size.thickness; }
};

TEST_F(PlayScene_, SliceCountWonByCuttingTheGoalAndLostWhenTheObjectRunsOut) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "2"}});
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"THICKNESS", "0.02,0.6,0"}});  // no cap: the tray runs past
    LogCapture log;
    Play(rows, 1);
    CutSlices({0.3f, 0.3f});
    EXPECT_EQ(M().Score, 2);
    EXPECT_EQ(VerdictWithin(10), End::WIN);
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#GameEnd# END GAME: WIN"));
    // The stand-in controller moves on to the next level, which is then set up and waits.
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    EXPECT_EQ(M().CurrentLevel()->level, 2);
    Press();
    HoldAt(
        G().ObjectTop() + 0.3f, [&] { return !G().IsRunning(); }, 900);
    EXPECT_EQ(M().TotalCuts(), 0);
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#GameEnd# END GAME: LOSE"));
}

TEST_F(PlayScene_, ZenWinsWhenUsedUpOrAtItsCutLimitAndNeverLoses) {
    LevelRows rows;
    rows.Add({{"MODE", "ZEN"}, {"CUT_LIMIT", "2"}});
    // A level that would be lost twice over: its object is used up short of the goal, and its cut
    // meets a forbidden piece. In zen mode its goal is the zen goal.
    rows.Add({{"OBJECT", "Cake"},
              {"MODE", "SLICE_COUNT"},
              {"GOAL", "9"},
              {"TARGETS_LOSE", "3"},
              {"TRAY_START", "0.95"},
              {"THICKNESS", "0.02,0.6,0"}});
    Play(rows, 1);
    CutSlices({0.3f, 0.3f});
    EXPECT_EQ(VerdictWithin(10), End::WIN);

    Engine::Reset();
    PlayScene::ResetAppModel();
    Play(rows, 2, [](ControllerModel& app) { app.Settings().SetZenMode(true); });
    EXPECT_EQ(G().LevelData()->Game().mode, GameDef::GameMode::ZEN);
    Press();
    ASSERT_TRUE(CutThrough());  // through the forbidden coin
    EXPECT_EQ(C().LastEnd(), End::NONE);
    EXPECT_EQ(G().Cut().Marks().losePosition, -1.0f);
    HoldAt(
        G().ObjectTop() + 0.3f, [&] { return !G().IsRunning(); }, 900);
    EXPECT_EQ(VerdictWithin(10), End::WIN);
}

TEST_F(PlayScene_, EqualObjectWantsCumulativeThirds) {
    LevelRows rows;
    // Thirds of the 1.7 long loaf: 0.567 each, within 0.05.
    auto equal = std::map<std::string, std::string>{
        {"MODE", "EQUAL_OBJECT"}, {"CUT_LIMIT", "2"}, {"SIGMA", "0.1"}, {"TRAY_START", "0"}, {"TRAY_SPEED", "0.5"}};
    rows.Add(equal).Add(equal);
    Play(rows, 1);
    CutSlices({0.567f, 0.567f});
    ASSERT_EQ(M().TotalCuts(), 2);
    EXPECT_NEAR(M().SizeTotal(SliceValueType::THICKNESS), 1.133f, 0.05f);
    EXPECT_EQ(VerdictWithin(10), End::WIN);

    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    Press();
    ASSERT_TRUE(WaitForSlice(0.28f));
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().TotalCuts(), 1);
    EXPECT_EQ(VerdictWithin(10), End::LOSE) << "a first cut far off a third loses at once";
}

TEST_F(PlayScene_, EqualSliceComparesEveryCutWithTheFirst) {
    LevelRows rows;
    auto equal = std::map<std::string, std::string>{
        {"MODE", "EQUAL_SLICE"}, {"CUT_LIMIT", "3"}, {"SIGMA", "0.1"}, {"TRAY_SPEED", "0.5"}};
    rows.Add(equal).Add(equal);
    Play(rows, 1);
    Press();
    ASSERT_TRUE(CutThrough());  // the first cut alone never loses
    EXPECT_EQ(C().LastEnd(), End::NONE);
    float first = LastThickness();
    CutSlices({first, first});
    EXPECT_EQ(M().TotalCuts(), 3);
    EXPECT_EQ(VerdictWithin(10), End::WIN);

    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    Press();
    ASSERT_TRUE(CutThrough());
    CutSlices({LastThickness() + 0.2f});
    EXPECT_EQ(M().TotalCuts(), 2);
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
}

TEST_F(PlayScene_, EqualTargetWantsTheGoalThickness) {
    LevelRows rows;
    auto target = std::map<std::string, std::string>{
        {"MODE", "EQUAL_TARGET"}, {"CUT_LIMIT", "2"}, {"SIGMA", "0.1"}, {"GOAL", "0.3"}, {"TRAY_SPEED", "0.5"}};
    rows.Add(target).Add(target);
    Play(rows, 1);
    Press();
    ASSERT_TRUE(CutThrough());  // the tray starts with 0.3 under the knife
    CutSlices({0.3f});
    EXPECT_EQ(VerdictWithin(10), End::WIN);

    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    Press();
    ASSERT_TRUE(CutThrough());
    CutSlices({0.5f});
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
}

TEST_F(PlayScene_, SumSliceWonInTheBandAndLostPastIt) {
    LevelRows rows;
    // Half the loaf, within 0.05 of it: 0.765 to 0.935 in all.
    auto sum = std::map<std::string, std::string>{
        {"MODE", "SUM_SLICE"}, {"SIGMA", "0.1"}, {"GOAL", "0.5"}, {"TRAY_SPEED", "0.5"}};
    rows.Add(sum).Add(sum);
    Play(rows, 1);
    Press();
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(C().LastEnd(), End::NONE);
    CutSlices({0.55f});
    EXPECT_EQ(VerdictWithin(10), End::WIN);

    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    Press();
    ASSERT_TRUE(CutThrough());
    CutSlices({0.8f});
    EXPECT_GT(M().SizeTotal(SliceValueType::THICKNESS), 0.935f);
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
}

TEST_F(PlayScene_, FoundPieceCountsWhenItArrivesAndMissingItLoses) {
    LevelRows rows;
    // The cake's coin (submesh 3) stands inside it 0.88 to 1.02 from its cut end.
    rows.Add({{"OBJECT", "Cake"}, {"MODE", "SUBMESH_FIND"}, {"TARGETS", "3"}, {"GOAL", "1"}, {"TRAY_START", "0.95"}});
    rows.Add(
        {{"OBJECT", "Cake"}, {"MODE", "SUBMESH_FIND"}, {"TARGETS", "3"}, {"GOAL", "1"}, {"THICKNESS", "0.02,0.6,0"}});
    Play(rows, 1);
    Press();
    // The knife stays down in the object after the cut, so the tray waits for the piece.
    ASSERT_TRUE(HoldAt(-1.0f, [&] { return M().TotalCuts() == 1; }));
    EXPECT_EQ(G().Stage().Found().SubmeshesCut(), std::set<int>{3});
    EXPECT_TRUE(M().Finds.empty()) << "counted only once the piece has flown to the display";
    EXPECT_EQ(C().LastEnd(), End::NONE);
    ASSERT_TRUE(RunUntil([&] { return !M().Finds.empty(); }, 240));
    EXPECT_EQ(M().Finds, std::set<int>{3});
    EXPECT_EQ(VerdictWithin(10), End::WIN);
    // The piece left both parts: no triangles of the coin or its cut face remain in the body.
    MeshRenderer* body = G().Cut().MainPart() ? G().Cut().MainPart()->GetComponent<MeshRenderer>() : nullptr;
    ASSERT_TRUE(body && body->GetMesh());
    EXPECT_TRUE(body->GetMesh()->GetIndices(3).empty());
    EXPECT_TRUE(body->GetMesh()->GetIndices(3 + 4).empty());

    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    EXPECT_EQ(M().CurrentLevel()->level, 2);
    Press();
    HoldAt(
        G().ObjectTop() + 0.3f, [&] { return !G().IsRunning(); }, 900);
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
}

TEST_F(PlayScene_, CutTargetsScoreInOrderFromTheHighest) {
    LevelRows rows;
    // The roll's rice (submesh 1) reaches down to 0.013, its fillings (submesh 2) to 0.18.
    auto cut = std::map<std::string, std::string>{
        {"OBJECT", "Roll"}, {"MODE", "SUBMESH_CUT"}, {"TARGETS", "1,2"}, {"SIGMA", "0.02"}};
    rows.Add(cut).Add([&] {
        auto m = cut;
        m["GOAL"] = "5";
        m["THICKNESS"] = "0.02,0.6,0";
        return m;
    }());
    rows.Add({{"OBJECT", "Roll"}, {"MODE", "SUBMESH_CUT"}, {"TARGETS", "1,2"}, {"SIGMA", "0.02"}, {"GOAL", "2"}});
    Play(rows, 3);
    Press();
    DragTo(-1.0f);
    ASSERT_TRUE(RunUntil([&] { return G().State() == State::CUTTING; }, 60));
    ASSERT_EQ(G().Cut().Marks().cutTargets.size(), 2u);
    EXPECT_GT(G().Cut().Marks().cutTargets[0], G().Cut().Marks().cutTargets[1]);
    EXPECT_NEAR(G().Cut().Marks().cutTargets[0], 0.18f, 0.01f);
    EXPECT_NEAR(G().Cut().Marks().cutTargets[1], 0.013f, 0.01f);
    std::vector<std::pair<int, float>> scored;  // score, cut front when it rose
    int last = 0;
    RunUntil(
        [&] {
            if (M().Score != last) scored.push_back({last = M().Score, G().Cut().CutPosition()});
            return G().State() == State::NONE;
        },
        120);
    ASSERT_EQ(scored.size(), 2u);
    EXPECT_LE(scored[0].second, 0.18f + 0.02f);
    EXPECT_GT(scored[0].second, 0.013f + 0.02f);
    EXPECT_LE(scored[1].second, 0.013f + 0.02f);
    EXPECT_EQ(VerdictWithin(10), End::WIN);

    // The same targets with a goal the object cannot give: lost when it runs out.
    Engine::Reset();
    PlayScene::ResetAppModel();
    Play(rows, 2);
    Press();
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().Score, 2);
    HoldAt(
        G().ObjectTop() + 0.3f, [&] { return !G().IsRunning(); }, 900);
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
}

// What is left after a cut thinner than THICKNESS_END ends the level at that cut, by the goal's
// rules, while the tray still holds most of the object short of the knife.
TEST_F(PlayScene_, ACutLeavingLessThanTheEndThicknessEndsTheLevelAtOnce) {
    LevelRows rows;
    // The 1.7 long loaf: the first 0.3 leaves 1.4, the second 1.1, under the end thickness 1.2.
    rows.Add({{"MODE", "ZEN"}, {"THICKNESS_END", "1.2"}, {"TRAY_SPEED", "0.5"}});
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"THICKNESS_END", "1.2"}, {"TRAY_SPEED", "0.5"}});
    Play(rows, 1);
    for (End expected : {End::WIN, End::LOSE}) {
        SCOPED_TRACE(expected == End::WIN ? "zen" : "slice count");
        if (expected == End::LOSE) {
            ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
        }
        Press();
        ASSERT_TRUE(CutThrough());
        ASSERT_EQ(M().TotalCuts(), 1);
        EXPECT_TRUE(G().IsRunning()) << "1.4 is left, more than the end thickness";
        ASSERT_TRUE(WaitForSlice(0.28f));
        ASSERT_TRUE(HoldAt(-1.0f, [&] { return M().TotalCuts() == 2 || !G().IsRunning(); }));
        ASSERT_EQ(M().TotalCuts(), 2);
        EXPECT_LT(G().LastCutPosition(), 0.7f);
        EXPECT_TRUE(RunUntil([&] { return !G().IsRunning(); }, 2));
        EXPECT_EQ(C().LastEnd(), expected);
        EXPECT_LT(G().TrayPosition(), 1.0f) << "decided at the cut, not when the tray carried the rest past";
    }
}

TEST_F(PlayScene_, AFinishedSliceDropsIntoTheBucketAndIsRemoved) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}});
    Play(rows, 1);
    Press();
    ASSERT_TRUE(HoldAt(-1.0f, [&] { return M().TotalCuts() == 1; }));
    Transform* gameT = &G().GetTransform();
    auto findSlice = [&]() -> SceneObject* {
        for (Transform* c : gameT->Children()) {
            if (c->GetSceneObject().Name() == "slice" && !c->GetSceneObject().IsDestroyed())
                return &c->GetSceneObject();
        }
        return nullptr;
    };
    SceneObject* slice = findSlice();
    ASSERT_NE(slice, nullptr) << "the falling slice leaves the tray holder";
    auto* body = slice->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Drag(), 2.0f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.5f);
    auto* hull = slice->GetComponent<ConvexHullCollider>();
    ASSERT_NE(hull, nullptr);
    // Only points of the slice itself: none at the unused origin slots of the slicer's arrays.
    Bounds sliceBounds;
    const Mesh& mesh = *slice->GetComponent<MeshRenderer>()->GetMesh();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        for (uint32_t i : mesh.GetIndices(s)) sliceBounds.Encapsulate(mesh.GetVertices()[i]);
    }
    ASSERT_FALSE(hull->Points().empty());
    EXPECT_LE(hull->Points().size(), 128u) << "few enough points for the hull to build within the drop frame";
    for (const glm::vec3& p : hull->Points()) {
        EXPECT_GE(p.x, sliceBounds.min.x - 1e-4f);
        EXPECT_LE(p.x, sliceBounds.max.x + 1e-4f);
    }
    // Yet they span the slice: in every direction the farthest vertex of the slice lies within
    // 3 cm of the farthest hull point (the support functions of the two hulls agree to 3 cm).
    std::vector<glm::vec3> used;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        for (uint32_t i : mesh.GetIndices(s)) used.push_back(mesh.GetVertices()[i]);
    }
    float worstGap = 0.0f;
    for (int i = 0; i < 400; ++i) {
        float z = 1.0f - 2.0f * (i + 0.5f) / 400.0f;
        float r = std::sqrt(1.0f - z * z);
        glm::vec3 d(std::cos(2.4f * i) * r, std::sin(2.4f * i) * r, z);
        float far = -1e30f, farHull = -1e30f;
        for (const glm::vec3& v : used) far = std::max(far, glm::dot(v, d));
        for (const glm::vec3& p : hull->Points()) farHull = std::max(farHull, glm::dot(p, d));
        worstGap = std::max(worstGap, far - farHull);
    }
    EXPECT_LT(worstGap, 0.03f);
    Ref<SceneObject> ref(slice);
    // The bucket of the wooden tray spans x 1.1 to 2.0 below the tray's top; the slice gets
    // there within its 2 s of life.
    auto centre = [&] { return slice->GetTransform().TransformPoint(sliceBounds.Center()); };
    ASSERT_TRUE(RunUntil([&] { return !ref || centre().y < -0.1f; }, 110));
    ASSERT_TRUE(ref);
    EXPECT_GT(centre().x, 1.1f);
    EXPECT_LT(centre().x, 2.0f);
    ASSERT_TRUE(RunUntil([&] { return !ref; }, 125)) << "gone 2 s after the drop";
}

TEST_F(PlayScene_, TooThinASliceAndTheKnifeRestsOnTheObject) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"THICKNESS", "0.4,0.6,1"}, {"TRAY_SPEED", "0.5"}});
    Play(rows, 1);
    Press();
    DragTo(-1.0f);
    ASSERT_TRUE(RunUntil([&] { return std::fabs(G().BladePosition().y - (G().CuttingBegin() + 0.01f)) < 1e-4f; }, 60));
    // Resting: no cut while the slice under the knife is thinner than 0.4, the tray still moving.
    float tray = G().TrayPosition();
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        if (G().State() == State::CUTTING) break;
        EXPECT_NEAR(G().BladePosition().y, G().CuttingBegin() + 0.01f, 1e-4f);
        EXPECT_EQ(G().Drive().BladeSpeedPercent(), 0.0f);
        EXPECT_LT(G().TrayPosition() - G().BladePosition().x, 0.4f);
    }
    EXPECT_GT(G().TrayPosition(), tray);
    ASSERT_TRUE(RunUntil([&] { return G().State() == State::CUTTING; }, 900));
    EXPECT_GE(G().LastCutPosition(), 0.4f);
}

TEST_F(PlayScene_, TheFacePushesAKnifeInTheObjectAndTheTrayWaits) {
    LevelRows rows;
    // A knife free to move sideways: off a cut it slides by its vertical step.
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"KNIFE_RANGE", "-0.6,0.6,0.15"}});
    Play(rows, 1);
    Press();
    ASSERT_TRUE(CutThrough());
    ASSERT_EQ(M().TotalCuts(), 1);
    // Straight back down into the body: the face holds the knife, the knife holds the tray.
    DragTo(-1.0f);
    ASSERT_TRUE(RunUntil([&] { return G().BladePosition().y <= 0.0f; }, 60));
    float face = G().TrayPosition() - G().LastCutPosition();
    float tray = G().TrayPosition();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_NEAR(G().BladePosition().x, face, 1e-4f) << "frame " << i;
        EXPECT_EQ(G().TrayPosition(), tray);
        EXPECT_EQ(G().State(), State::NONE);
    }
}

TEST_F(PlayScene_, ALiftedKnifeLetsTheCutTearOnAtTearSpeed) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"TEAR_SPEED", "1"}, {"TEAR_ACCEL", "4"}});
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"TEAR_SPEED", "0"}});
    for (int level : {1, 2}) {
        Engine::Reset();
        PlayScene::ResetAppModel();
        Play(rows, level);
        Press();
        DragTo(0.45f);
        ASSERT_TRUE(RunUntil([&] { return G().State() == State::CUTTING && G().BladePosition().y <= 0.46f; }, 60));
        Release();
        float front = G().Cut().CutPosition();
        Frames(15);
        if (level == 1) {
            EXPECT_TRUE(G().Cut().IsLifted());
            // Accelerating by 4 up to 1 per second: torn on, well below the knife.
            EXPECT_LT(G().Cut().CutPosition(), front - 0.1f);
            EXPECT_GT(G().Cut().CutPosition(), front - 0.25f);
            ASSERT_TRUE(RunUntil([&] { return M().TotalCuts() == 1; }, 120)) << "the tear reaches the bottom";
            EXPECT_GT(G().BladePosition().y, 0.4f) << "without the knife";
        } else {
            EXPECT_EQ(G().Cut().CutPosition(), front) << "without a tear speed the cut waits for the knife";
            EXPECT_EQ(G().State(), State::CUTTING);
        }
    }
}

TEST_F(PlayScene_, AMulticutGroupCountsAsOneCut) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "2"}, {"MULTICUT", "TRUE"}, {"TRAY_SPEED", "0.5"}});
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"TRAY_SPEED", "0.5"}});
    Play(rows, 1);
    Press();
    DragTo(0.4f);
    ASSERT_TRUE(RunUntil([&] { return G().State() == State::CUTTING && G().BladePosition().y <= 0.41f; }, 60));
    // Lifted half the rest height above the top before the cut is through: broken off.
    DragTo(G().CuttingBegin() + 0.2f);
    ASSERT_TRUE(RunUntil([&] { return G().State() == State::NONE; }, 60));
    ASSERT_EQ(G().Cut().Slices().All().size(), 1u);
    EXPECT_TRUE(G().Cut().Slices().All()[0].active);
    EXPECT_EQ(M().TotalCuts(), 0);
    float first = G().Cut().Slices().All()[0].thickness;

    ASSERT_TRUE(WaitForSlice(0.2f));
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().TotalCuts(), 1);
    EXPECT_EQ(M().Score, 1) << "one point per completed cut, not per slice";
    EXPECT_TRUE(G().Cut().Slices().All().empty()) << "both slices dropped together";
    EXPECT_GT(M().Cuts[0].size.thickness, first + 0.15f);

    // Elsewhere lifting leaves the cut open; it goes on when the knife comes down again.
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 900) || C().LastEnd() == End::NONE);
    Engine::Reset();
    PlayScene::ResetAppModel();
    Play(rows, 2);
    Press();
    DragTo(0.4f);
    ASSERT_TRUE(RunUntil([&] { return G().State() == State::CUTTING && G().BladePosition().y <= 0.41f; }, 60));
    HoldAt(
        G().CuttingBegin() + 0.2f, [&] { return G().BladePosition().y >= G().CuttingBegin() + 0.19f; }, 60);
    EXPECT_EQ(G().State(), State::CUTTING);
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().TotalCuts(), 1);
}

TEST_F(PlayScene_, CuttingIntoTheTrayLosesWhenTheGoalForbidsIt) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}, {"TARGETS_LOSE", "-1"}});
    Play(rows, 1);
    Press();
    DragTo(-1.0f);
    ASSERT_TRUE(RunUntil([&] { return G().State() == State::CUTTING; }, 60));
    EXPECT_FLOAT_EQ(G().Cut().Marks().losePosition, 0.001f);
    EXPECT_EQ(VerdictWithin(120), End::LOSE);
    EXPECT_EQ(C().LastLoseCause(), LoseCause::FORBIDDEN_PIECE);
    EXPECT_LE(G().Cut().CutPosition(), 0.001f);
    EXPECT_EQ(M().TotalCuts(), 0) << "lost in the middle of the cut";
}

TEST_F(PlayScene_, TryEndGameWaitsForTheFirstTouchAndStopsWithStopGame) {
    LevelRows rows;
    // The tray already stands past the whole object: any evaluation would end the level.
    auto past = std::map<std::string, std::string>{{"MODE", "ZEN"}, {"TRAY_START", "2"}, {"THICKNESS", "0.02,0.6,0"}};
    rows.Add(past).Add(past);
    Play(rows, 1);
    EXPECT_FALSE(G().Stage().TryEndGame());
    Frames(120);
    EXPECT_EQ(C().LastEnd(), End::NONE) << "nothing is decided before the first touch";
    Press();
    EXPECT_EQ(VerdictWithin(5), End::WIN);
    EXPECT_FALSE(G().IsRunning());
    EXPECT_FALSE(G().Stage().TryEndGame()) << "after StopGame";

    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    Press();
    G().StopGame(0.0f, false);
    EXPECT_EQ(G().BladePosition().y, 5.0f);
    EXPECT_FLOAT_EQ(G().TrayPosition(), G().ObjectBounds().max.x - G().ObjectBounds().min.x);
    EXPECT_FALSE(G().Stage().TryEndGame());
}

}  // namespace

namespace {

using namespace gameplay_test;

class PlayFeedback : public PlayFixture {};

bool Played(const std::string& clip) {
    for (const auto& r : AudioSource::PlayHistory()) {
        if (r.clip.find(clip) != std::string::npos) return true;
    }
    return false;
}

bool Haptic(HapticRecord::Kind kind, HapticType type = HapticType::VIBRATE) {
    for (const auto& r : Haptics::Records()) {
        if (r.kind == kind && (kind != HapticRecord::Kind::EVENT || r.type == type)) return true;
    }
    return false;
}

TEST_F(PlayFeedback, ACutSoundsAndRumblesAndTheWinIsHeard) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "1"}});
    AudioDevice::Close();
    Play(rows, 1);
    // The sound device opens while the scene loads: opening it for the knife's loop stalled the
    // frame of the run's first cut.
    EXPECT_NE(AudioDevice::Output(), AudioOutput::NONE);
    const std::uint64_t device = AudioDevice::Generation();
    AudioSource::ClearPlayHistory();
    Haptics::ClearRecords();
    Press();
    DragTo(-1.0f);
    ASSERT_TRUE(RunUntil([&] { return G().State() == Game::KnifeState::CUTTING; }, 60));
    Frames(3);
    AudioSource* loop = G().audioSourceCutting;
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_GT(loop->Volume(), 0.0f) << "the knife's loop follows the cutting speed";
    EXPECT_TRUE(Haptic(HapticRecord::Kind::CONTINUOUS_START));
    EXPECT_EQ(AudioDevice::Generation(), device) << "the cut played on the device the scene opened";
    Blade* blade = G().Stage().CurrentBlade();
    ASSERT_TRUE(blade && blade->particles && blade->particlesMove);
    EXPECT_TRUE(blade->particles->IsEmitting()) << "crumbs while cutting";
    EXPECT_TRUE(blade->particlesMove->IsEmitting()) << "dust while going down";
    ASSERT_TRUE(RunUntil([&] { return G().BladePosition().y <= 0.0f; }, 120));
    Frames(1);
    EXPECT_TRUE(Played("tray_hit")) << "the knife hits the tray";
    EXPECT_TRUE(Haptic(HapticRecord::Kind::EVENT, HapticType::HEAVY_IMPACT));
    EXPECT_FALSE(loop->IsPlaying()) << "the loop stops with the cut";
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    EXPECT_EQ(VerdictWithin(10), GameController::GameEnd::WIN);
    EXPECT_FALSE(blade->particles->IsEmitting()) << "the knife stopped with the game";
    EXPECT_TRUE(Played("win"));
    EXPECT_TRUE(Haptic(HapticRecord::Kind::EVENT, HapticType::SUCCESS));

    // Sound off: the game's sources are muted at once.
    PlayScene::AppModel().Settings().SetHasSound(false);
    EXPECT_TRUE(G().audioSourceCutting->Mute());
    EXPECT_TRUE(G().audioSourceFx->Mute());
}

}  // namespace

#include <SDL.h>

namespace {

using namespace gameplay_test;

class PlayApp : public PlayFixture {};

TEST_F(PlayApp, LosingFocusPausesTheGameAndComingBackLeavesItPaused) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}});
    Play(rows, 1);
    Press();
    ASSERT_FALSE(M().IsPaused());
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    SharedApp().Run();  // the shell's own loop pumps the event (a few headless frames)
    EXPECT_TRUE(M().IsPaused());
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    ASSERT_EQ(SDL_PushEvent(&gained), 1);
    SharedApp().Run();
    EXPECT_TRUE(M().IsPaused()) << "coming back waits for the player's touch";
    Press();
    EXPECT_FALSE(M().IsPaused());
}

}  // namespace

#include "gameplay/GameShaderManager.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "slicer_scene/SliceableObject.h"

namespace {

using namespace gameplay_test;

class PlayShader : public PlayFixture {
protected:
    GameShaderManager& Shaders() { return *G().GetSceneObject().GetComponent<GameShaderManager>(); }
    bool HintKeyword() {
        auto& m = G().SliceableObject()->materials;
        return !m.empty() && m[0]->IsKeywordEnabled("USE_HINT");
    }
};

TEST_F(PlayShader, EqualSliceBandAppearsAfterTheFirstCutAtItsThickness) {
    LevelRows rows;
    rows.Add(
        {{"MODE", "EQUAL_SLICE"}, {"SIGMA", "0.06"}, {"CUT_LIMIT", "5"}, {"USE_HINTS", "TRUE"}, {"TRAY_SPEED", "0.5"}});
    Play(rows, 1);
    EXPECT_FALSE(HintKeyword()) << "no band before the first cut";
    EXPECT_FLOAT_EQ(Shader::GetGlobalVector("_Hint").y, 0.06f);
    const Bounds& b = G().ObjectBounds();
    EXPECT_NEAR(G().SliceableObject()->materials[0]->GetVector("_Bounds").x, b.max.x - b.min.x, 1e-5f);
    Press();
    ASSERT_TRUE(CutThrough());
    float first = M().Cuts[0].size.thickness;
    EXPECT_TRUE(HintKeyword());
    EXPECT_NEAR(Shader::GetGlobalVector("_Hint").x, -(first + 0.03f), 1e-5f);
    Frames(40);
    EXPECT_FLOAT_EQ(Shaders().BandAnimation(), 1.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalVector("_Hint").z, 1.0f);

    // Hiding takes 0.2 s; shown again meanwhile, the band stays on.
    Shaders().HintHide(true);
    Frames(5);
    EXPECT_LT(Shaders().BandAnimation(), 1.0f);
    Shaders().HintSet(true, 0.2f, true);
    Frames(40);
    EXPECT_TRUE(HintKeyword());
    EXPECT_FLOAT_EQ(Shaders().BandAnimation(), 1.0f);
    // Hidden without animation: keyword off, animation 0, at once.
    Shaders().HintHide(false);
    EXPECT_FALSE(HintKeyword());
    EXPECT_EQ(Shaders().BandAnimation(), 0.0f);

    // Hints off in the settings: asking for the band changes no shader value.
    PlayScene::AppModel().Settings().SetHasHints(false);
    glm::vec4 before = Shader::GetGlobalVector("_Hint");
    Shaders().HintUpdate(false);
    Shaders().HintSet(true, 0.5f, false);
    EXPECT_FALSE(HintKeyword());
    EXPECT_EQ(Shader::GetGlobalVector("_Hint"), before);
}

TEST_F(PlayShader, KnifeShadowFollowsTheLevelAndTheSettingAndTheSkyTakesTheLevelsColours) {
    LevelRows rows;
    rows.Add({{"MODE", "ZEN"}, {"KNIFE_SHADOW", "0.4"}});
    rows.Add({{"MODE", "ZEN"}, {"KNIFE_SHADOW", "0"}});
    Play(rows, 1);
    EXPECT_TRUE(Shader::IsKeywordEnabled("USE_KNIFE_SHADOW"));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("__KnifeShadowOpacity"), 0.4f);
    EXPECT_NE(Shader::GetGlobalTexture("__KnifeShadow"), nullptr);
    PlayScene::AppModel().Settings().SetHasKnifeShadow(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled("USE_KNIFE_SHADOW"));
    PlayScene::AppModel().Settings().SetHasKnifeShadow(true);
    EXPECT_TRUE(Shader::IsKeywordEnabled("USE_KNIFE_SHADOW"));
    G().StopGame(0.0f, false);
    EXPECT_FALSE(Shader::IsKeywordEnabled("USE_KNIFE_SHADOW"));

    // The sky took the level's colours over half a second.
    auto sky = RenderSettings::Skybox();
    ASSERT_NE(sky, nullptr);
    const auto& colors = G().LevelData()->Def->Colors;
    EXPECT_EQ(sky->GetColor("_Color2"), colors.ColorTop);
    EXPECT_EQ(sky->GetColor("_Color1"), colors.ColorBottom);

    Engine::Reset();
    PlayScene::ResetAppModel();
    Play(rows, 2);
    EXPECT_FALSE(Shader::IsKeywordEnabled("USE_KNIFE_SHADOW")) << "opacity 0 keeps it off with the setting on";

    // Without a sky the level still sets up.
    Engine::Reset();
    PlayScene::ResetAppModel();
    RenderSettings::SetSkybox(nullptr);
    PlayScene::SetTables(rows.Tsv(), PLAY_KNIVES);
    PlayScene::SetStartLevel(1);
    ASSERT_TRUE(Scene::LoadSceneImmediate(PlayScene::NAME));
    RenderSettings::SetSkybox(nullptr);
    GameController::Instance()->model->ChangeLevel(0, false, GameModel::LevelChangeData::DEBUG);
    EXPECT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 240));
}

}  // namespace

#include "platform/render/GpuMeshCache.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Texture.h"
#include "services/MoxaWrapper.h"
#include "util/PoolerPart.h"

#include <epoxy/gl.h>

namespace {

using namespace gameplay_test;
using MoxaW::Services::MoxaWrapper;

class PlayLevels : public PlayFixture {};

int IndexOf(const std::vector<std::string>& list, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(list.size()); ++i) {
        if (list[i] == text) return i;
    }
    return -1;
}

TEST_F(PlayLevels, ALevelWhoseObjectHasNoMeshEndsWithAnErrorAndTheNextLevelIsSet) {
    // A pooled object that names no mesh.
    if (!Templates::Has("Hollow")) {
        Templates::Register("Hollow", [](SceneObject* parent) {
            SceneObject* o = SceneObject::Create("Hollow", parent);
            o->AddComponent<SliceableObject>();
            return o;
        });
    }
    LevelRows rows;
    rows.Add({{"MODE", "ZEN"}});
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "Hollow"}});
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "Sausage"}});
    Play(rows, 1);
    Quillfen::Utils::PoolDefinition hollow;
    hollow.resource = "Hollow";
    SceneObject::Create("more pools")->AddComponent<Quillfen::Utils::PoolerPart>(std::vector{hollow});
    LogCapture log;
    MoxaWrapper::ClearBreadCrumbs();
    M().ChangeLevel(1, true, GameModel::LevelChangeData::NONE);
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart() && M().CurrentLevel()->level == 3; }, 400));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "[Slicer]: No mesh defined!"));
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#GameEnd# END GAME: ERROR"));
    const auto& crumbs = MoxaWrapper::BreadCrumbs();
    int enter = IndexOf(crumbs, "Game::coSetLevel:: Enter");
    int fail = IndexOf(crumbs, "Game::coSetLevel:: No mesh defined!", enter);
    int next = IndexOf(crumbs, "Game::SetLevel:: Enter", fail);
    int end = IndexOf(crumbs, "Game::coSetLevel:: End", next);
    EXPECT_GE(enter, 0);
    EXPECT_GT(fail, enter);
    EXPECT_GT(next, fail);
    EXPECT_GT(end, next);
    EXPECT_EQ(G().SliceableObject()->GetSceneObject().TemplateName(), "Sausage");
}

TEST_F(PlayLevels, SettingALevelDuringTheSetUpOfAnotherStartsCleanly) {
    LevelRows rows;
    rows.Add({{"MODE", "ZEN"}});
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "Cake"}, {"TRAY", "TrayMetal"}});
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "Roll"}});
    Play(rows, 1);
    M().ChangeLevel(1, true, GameModel::LevelChangeData::DEBUG);  // level 2 starts setting up
    Frames(1);
    M().ChangeLevel(1, false, GameModel::LevelChangeData::DEBUG);  // and level 3 replaces it
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 240));
    EXPECT_EQ(M().CurrentLevel()->level, 3);
    EXPECT_EQ(G().SliceableObject()->GetSceneObject().TemplateName(), "Roll");
    EXPECT_EQ(G().Stage().CurrentBoard()->GetSceneObject().Name(), "TrayWood");
    // One body, one knife, one tray in the scene: nothing of level 2 was left behind.
    int bodies = 0, boards = 0, blades = 0;
    for (Transform* c : G().holder->Children()) bodies += c->GetSceneObject().Name() == "main";
    for (Transform* c : G().GetTransform().Children()) boards += c->GetSceneObject().GetComponent<Board>() != nullptr;
    for (Transform* c : G().bladeHolder->Children()) blades += c->GetSceneObject().GetComponent<Blade>() != nullptr;
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(blades, 1);
    EXPECT_FLOAT_EQ(G().TrayPosition(), G().LevelData()->Def->BoardStart);
}

TEST_F(PlayLevels, ALevelChangeReleasesThePooledObjectsTheNextLevelDoesNotUseWithTheirGlObjects) {
    LevelRows rows;
    rows.Add({{"MODE", "ZEN"}});
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "Cheese"}, {"TRAY", "TrayMetal"}});
    rows.Add({{"MODE", "ZEN"}});
    Play(rows, 1);
    Quillfen::Utils::PoolerPart* pools = C().levelPools.Get();
    ASSERT_NE(pools, nullptr);
    auto templateOf = [&](const std::string& key) -> SceneObject* {
        const Quillfen::Utils::Pool* pool = pools->FindPool(key);
        return pool && pool->template_ ? &pool->template_->GetSceneObject() : nullptr;
    };
    // The loaf as the GL context holds it: its mesh's buffers and its crust texture (which no
    // part of the next level uses).
    ASSERT_NE(templateOf("Loaf"), nullptr);
    MeshRenderer* loaf = templateOf("Loaf")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(loaf && loaf->GetMesh() && !loaf->GetMaterials().empty() && loaf->GetMaterials()[0]->MainTexture());
    std::weak_ptr<Mesh> mesh = loaf->GetMesh();
    std::weak_ptr<Material> material = loaf->GetMaterials()[0];
    std::weak_ptr<Texture> texture = loaf->GetMaterials()[0]->MainTexture();
    const GpuMeshCache::GpuMesh* gpu = RenderPipeline::Meshes().Get(loaf->GetMesh());
    ASSERT_NE(gpu, nullptr);
    const GLuint buffer = gpu->buffers[0];
    const GLuint textureName = texture.lock()->GlTexture();
    ASSERT_TRUE(glIsBuffer(buffer) && glIsTexture(textureName));
    Ref<SceneObject> knife(templateOf("KnifeChef"));

    LogCapture log;
    C().EndGame(End::WIN);
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart() && M().CurrentLevel()->level == 2; }, 400));
    Frames(1);  // a drawn frame lets go of the buffers of meshes that are gone
    EXPECT_TRUE(log.Has(LogLevel::INFO, "#Pooler# Released"));
    for (const std::string key : {"Loaf", "TrayWood"}) {
        EXPECT_EQ(templateOf(key), nullptr) << key;
        EXPECT_TRUE(pools->FindPool(key)->queue.empty()) << key;
    }
    EXPECT_TRUE(mesh.expired());
    EXPECT_TRUE(material.expired());
    EXPECT_TRUE(texture.expired());
    EXPECT_FALSE(glIsBuffer(buffer));
    EXPECT_FALSE(glIsTexture(textureName));
    EXPECT_TRUE(knife) << "the knife of the coming level stays";
    EXPECT_EQ(G().SliceableObject()->GetSceneObject().TemplateName(), "Cheese");

    // Played again, the level releases nothing.
    Ref<SceneObject> cheese(templateOf("Cheese"));
    log.Clear();
    C().EndGame(End::LOSE);
    ASSERT_TRUE(RunUntil([&] { return !G().IsReadyToStart(); }, 400));
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart(); }, 400));
    EXPECT_EQ(M().CurrentLevel()->level, 2);
    EXPECT_FALSE(log.Has(LogLevel::INFO, "#Pooler# Released"));
    EXPECT_TRUE(cheese);

    // A released object is loaded again when a level wants it.
    C().EndGame(End::WIN);
    ASSERT_TRUE(RunUntil([&] { return G().IsReadyToStart() && M().CurrentLevel()->level == 3; }, 400));
    EXPECT_EQ(G().SliceableObject()->GetSceneObject().TemplateName(), "Loaf");
    EXPECT_TRUE(G().SliceableObject()->mesh);
}

}  // namespace

TEST_F(PlayScene_, ATouchOnAWidgetNeverReachesTheKnife) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "9"}});
    Play(rows, 1);
    // A button over the whole knife's travel: the game must not see the finger at all.
    SceneObject* canvasObject = nullptr;
    int clicks = 0;
    CoverTheScreen(canvasObject)->OnClick.Add([&] { ++clicks; });
    Frames(1);
    glm::vec2 knife = G().BladePosition();
    Press();
    HoldAt(
        G().ObjectTop() - 0.5f, [] { return false; }, 60);
    EXPECT_EQ(G().BladePosition(), knife);
    EXPECT_TRUE(G().IsReadyToStart()) << "a claimed touch must not start the level";
    EXPECT_EQ(M().TotalCuts(), 0);
    Release();
    EXPECT_EQ(clicks, 1) << "the widget had the touch from down to up";

    // Without the widget the same finger cuts.
    SceneObject::Destroy(canvasObject);
    Frames(1);
    Press();
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(M().TotalCuts(), 1);
}

TEST_F(PlayLevels, AStoredFirstLevelThatCannotBeSetUpFallsThroughToTheNextPlayableOne) {
    // Read without the assets' template check, as a table of an older build might have been.
    LevelRows rows;
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "NoSuchObject"}});
    rows.Add({{"MODE", "ZEN"}, {"OBJECT", "Roll"}});
    Play(rows, 1);
    ASSERT_NE(M().CurrentLevel(), nullptr);
    EXPECT_EQ(M().CurrentLevel()->level, 2);
    EXPECT_EQ(G().SliceableObject()->GetSceneObject().TemplateName(), "Roll");
    EXPECT_EQ(PlayScene::AppModel().Level(), 2);
}
