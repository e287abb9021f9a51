// Every level ends as a player plays it: the knife stays where the player put it, a level in which
// no further cut can happen is decided by its goal's own rules, a loss says why, and only a cut
// that keeps the goal in reach is praised.
#include "PlayHarness.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "slicer/SlicePosition.h"

#include <cmath>

namespace {

using namespace gameplay_test;
using End = GameController::GameEnd;
using State = Game::KnifeState;

// A display that only records what the level flow asks of it.
class RecordingDisplay : public Component, public IGameDisplay {
public:
    int messages = 0;
    std::vector<LoseCause> failures;

    void Init() override {}
    void Destroy() override {}
    void SetLevel(const std::shared_ptr<LevelData>&) override {}
    void HideTitle(float) override {}
    void AddMessage() override { ++messages; }
    Quillfen::Utils::ParticleTarget* GetParticleTarget() const override { return nullptr; }
    glm::vec3 GetParticleTargetWorldPoint() const override { return glm::vec3(0.0f); }
    void AnimateCoinsFrom(int, float, float) override {}
    void ClearDialogs() override {}
    bool OnBackPress() override { return false; }
    void ShowLevelIntro(const std::shared_ptr<LevelData>&) override {}
    bool ShowVerdict(Verdict, const std::shared_ptr<LevelData>&, int, std::function<void()>) override { return false; }
    bool ShowLevelFailed(const std::shared_ptr<LevelData>&, float, LoseCause cause,
                         std::function<void(bool)>) override {
        failures.push_back(cause);
        return true;  // left open: the test reads the verdict, nobody answers
    }
};

class LevelEnd_ : public PlayFixture {
protected:
    void TearDown() override {
        PlayScene::SetDisplayBuilder({});
        PlayFixture::TearDown();
    }
    // The next scene built gets a recording display, in `display`.
    void WithDisplay() {
        PlayScene::SetDisplayBuilder([this](SceneObject& root, Camera*, GameModel&, ControllerModel&) -> IGameDisplay* {
            display = SceneObject::Create("RecordingDisplay", &root)->AddComponent<RecordingDisplay>();
            return display;
        });
    }
    RecordingDisplay* display = nullptr;
};

TEST_F(LevelEnd_, TheKnifeKeepsItsXWhileTheFingerDragsUpAndDown) {
    LevelRows rows;
    // A knife that may move across the tray, and a tray that carries the loaf only slowly, so
    // the drags stay above it.
    rows.Add({{"KNIFE_RANGE", "-0.6,0.6,0.15"}, {"TRAY_START", "-1.2"}, {"TRAY_SPEED", "0.05"}});
    Play(rows, 1);
    const float x = G().BladePosition().x;
    Press();
    for (int drag = 0; drag < 4; ++drag) {
        for (int i = 0; i < 20; ++i) DragTo(G().ObjectTop() + 0.8f - 0.03f * static_cast<float>(i));
        for (int i = 0; i < 20; ++i) DragTo(G().ObjectTop() + 0.2f + 0.03f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(G().BladePosition().x, x) << "drag " << drag;
    }
    Release();
}

// The knife stands beyond where the tray ever brings the object's face: no cut can ever happen.
struct StuckCase {
    const char* name;
    std::map<std::string, std::string> goal;
    End verdict;
    LoseCause cause;
};

void PrintTo(const StuckCase& c, std::ostream* os) {
    *os << c.name;
}

class StuckLevel : public LevelEnd_, public testing::WithParamInterface<StuckCase> {};

TEST_P(StuckLevel, IsDecidedByItsGoalAsSoonAsTheTrayStops) {
    const StuckCase& c = GetParam();
    LevelRows rows;
    std::map<std::string, std::string> row{{"KNIFE_RANGE", "0.6,0.6,0.15"}, {"THICKNESS", "0.02,0.3,0.5"}};
    for (auto& [k, v] : c.goal) row[k] = v;
    rows.Add(row);
    Play(rows, 1);
    Press();
    // The tray stops at its furthest (0.5 past the last cut), short of the knife at 0.6.
    HoldAt(
        G().ObjectTop() + 0.3f, [&] { return C().LastEnd() != End::NONE; }, 600);
    EXPECT_EQ(M().TotalCuts(), 0);
    EXPECT_EQ(C().LastEnd(), c.verdict) << c.name;
    EXPECT_EQ(C().LastLoseCause(), c.cause) << c.name << ": " << ToString(C().LastLoseCause());
}

// One case a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    EveryGoalMode, StuckLevel,
    testing::Values(StuckCase{"zen", {{"MODE", "ZEN"}}, End::WIN, LoseCause::NONE},
                    StuckCase{"slice count", {{"MODE", "SLICE_COUNT"}, {"GOAL", "3"}}, End::LOSE, LoseCause::OBJECT_USED_UP},
                    StuckCase{"find", {{"OBJECT", "Cake"}, {"MODE", "SUBMESH_FIND"}, {"TARGETS", "3"}, {"GOAL", "1"}},
                              End::LOSE, LoseCause::OBJECT_USED_UP},
                    StuckCase{"cut without a goal", {{"MODE", "SUBMESH_CUT"}, {"GOAL", "0"}}, End::WIN, LoseCause::NONE},
                    StuckCase{"cut a piece", {{"OBJECT", "Cake"}, {"MODE", "SUBMESH_CUT"}, {"TARGETS", "3"}, {"GOAL", "1"}, {"SIGMA", "0.02"}},
                              End::LOSE, LoseCause::OBJECT_USED_UP},
                    StuckCase{"equal object", {{"MODE", "EQUAL_OBJECT"}, {"CUT_LIMIT", "2"}, {"SIGMA", "0.2"}}, End::LOSE,
                              LoseCause::OBJECT_USED_UP},
                    StuckCase{"equal slice", {{"MODE", "EQUAL_SLICE"}, {"CUT_LIMIT", "3"}, {"SIGMA", "0.1"}}, End::LOSE,
                              LoseCause::OBJECT_USED_UP},
                    StuckCase{"equal target", {{"MODE", "EQUAL_TARGET"}, {"CUT_LIMIT", "3"}, {"SIGMA", "0.1"}, {"GOAL", "0.3"}},
                              End::LOSE, LoseCause::OBJECT_USED_UP},
                    StuckCase{"sum", {{"MODE", "SUM_SLICE"}, {"SIGMA", "0.1"}, {"GOAL", "0.5"}}, End::LOSE,
                              LoseCause::OBJECT_USED_UP}),
    [](const testing::TestParamInfo<StuckCase>& tested) { return "Mode" + std::to_string(tested.index); });
// clang-format on

TEST_F(LevelEnd_, AKnifeTheObjectHasPassedEndsTheLevelBeforeTheTrayRunsOff) {
    LevelRows rows;
    // No cap on the tray, a knife at the near end of its range: the loaf's far end passes the
    // knife long before the tray has carried the whole loaf's length.
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "5"}, {"KNIFE_RANGE", "-0.6,-0.6,0.15"}, {"THICKNESS", "0.02,0.3,0"}});
    Play(rows, 1);
    Press();
    HoldAt(
        G().ObjectTop() + 0.3f, [&] { return C().LastEnd() != End::NONE; }, 900);
    EXPECT_EQ(C().LastEnd(), End::LOSE);
    EXPECT_EQ(C().LastLoseCause(), LoseCause::OBJECT_USED_UP);
    float length = G().ObjectBounds().max.x - G().ObjectBounds().min.x;
    EXPECT_LT(G().TrayPosition(), length) << "decided when the far end passed the knife, not when the tray ran off";
}

TEST_F(LevelEnd_, OnlyACutThatKeepsTheGoalInReachIsPraised) {
    LevelRows rows;
    rows.Add({{"MODE", "EQUAL_TARGET"}, {"CUT_LIMIT", "3"}, {"SIGMA", "0.1"}, {"GOAL", "0.3"}});
    WithDisplay();
    Play(rows, 1);
    ASSERT_NE(display, nullptr);
    Press();
    ASSERT_TRUE(WaitForSlice(0.3f - 0.02f));
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(C().LastEnd(), End::NONE);
    EXPECT_EQ(display->messages, 1) << "a slice in the band is praised";

    ASSERT_TRUE(WaitForSlice(0.55f));
    ASSERT_TRUE(CutThrough());
    EXPECT_EQ(VerdictWithin(10), End::LOSE);
    EXPECT_EQ(display->messages, 1) << "the cut that loses is not praised";
    EXPECT_EQ(C().LastLoseCause(), LoseCause::SLICE_TOO_THICK);
    EXPECT_EQ(display->failures, std::vector<LoseCause>{LoseCause::SLICE_TOO_THICK}) << "the dialog is told why";
}

TEST_F(LevelEnd_, ACutOnAMarkedBandLosesAndSaysSo) {
    LevelRows rows;
    rows.Add({{"OBJECT", "Salami"},
              {"MODE", "SLICE_COUNT"},
              {"GOAL", "9"},
              {"USE_PATTERN", "TRUE"},
              {"TRAY_START", "-0.5"},
              {"TRAY_SPEED", "0.3"}});
    Play(rows, 1);
    Press();
    const int band = static_cast<int>(SlicePosition::CutPositionType::GAME_END);
    // Held just above the surface, so the knife comes down within a frame once a band is under it.
    bool found = RunUntil(
        [&] {
            DragTo(std::max(G().CuttingBegin(), 0.0f) + 0.05f);
            return G().Cut().Probe().type == band && G().Stage().IsThickEnough();
        },
        900);
    ASSERT_TRUE(found) << "no marked band came under the knife";
    DragTo(-1.0f);
    EXPECT_EQ(VerdictWithin(30), End::LOSE);
    EXPECT_EQ(C().LastLoseCause(), LoseCause::FORBIDDEN_ZONE);
}

TEST_F(LevelEnd_, FingersThatStartOnAWidgetOrLeaveTheWindowLeaveALevelThatStillEnds) {
    LevelRows rows;
    rows.Add({{"MODE", "SLICE_COUNT"}, {"GOAL", "2"}});
    Play(rows, 1);
    // A dialog's cover takes the finger, then goes (the dialog closes) while the finger is down.
    SceneObject* canvasObject = nullptr;
    CoverTheScreen(canvasObject);
    Frames(1);
    const glm::vec2 knife = G().BladePosition();
    Press();
    DragTo(G().ObjectTop() - 0.2f);
    SceneObject::Destroy(canvasObject);
    HoldAt(
        -1.0f, [] { return false; }, 30);
    EXPECT_EQ(G().BladePosition(), knife) << "the finger stays the widget's after the widget went";
    Release();

    // A drag that runs out of the bottom of the window and is let go there.
    Press();
    ASSERT_TRUE(WaitForSlice(0.3f));
    glm::vec2 below = ScreenOf(G().BladePosition()) + glm::vec2(-40.0f, 2.0f * HEIGHT);
    Input::InjectTouch(TouchPhase::MOVED, below.x, below.y);
    RunUntil([&] { return M().TotalCuts() > 0; }, 240);
    EXPECT_EQ(M().TotalCuts(), 1) << "the knife followed the finger out to the tray";
    EXPECT_EQ(G().BladePosition().x, knife.x);
    Input::InjectTouch(TouchPhase::ENDED, below.x, below.y);
    Frames(1);

    // A finger cancelled in the middle of a cut (the window lost it).
    Press();
    ASSERT_TRUE(WaitForSlice(0.3f));
    HoldAt(
        G().ObjectTop() * 0.5f, [&] { return G().State() == State::CUTTING; }, 120);
    ASSERT_EQ(G().State(), State::CUTTING);
    Input::InjectTouch(TouchPhase::CANCELED, 0.0f, 0.0f);
    Frames(2);
    EXPECT_FALSE(G().Drive().IsKnifeMoving());
    // The next finger finishes the cut and the level ends.
    Press();
    HoldAt(
        -1.0f, [&] { return C().LastEnd() != End::NONE; }, 600);
    EXPECT_EQ(C().LastEnd(), End::WIN);
}

}  // namespace
