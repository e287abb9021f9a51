/*
 * Steps coroutines through their kinds of wait and checks when each one resumes. Runner's routines
 * append a word to steps as they pass each point, so the list shows how far they got after a
 * number of frames. The waits cover game time, real time, the next frame, the end of a frame, a
 * condition and a nested routine.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace {

class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;

    Routine coGameWait() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("game");
    }
    Routine coRealWait() {
        co_await WaitRealSeconds{0.5f};
        steps.push_back("real");
    }
    Routine coFrames() {
        steps.push_back("f0");
        co_await NextFrame{};
        steps.push_back("f1");
        co_await EndOfFrame{};
        steps.push_back("eof");
        co_await Until{[this] { return flag; }};
        steps.push_back("flag");
    }
    Routine coChild() {
        co_await NextFrame{};
        steps.push_back("child");
    }
    // Waits on the same child twice, to show that each wait runs a new one from its beginning.
    Routine coParent() {
        co_await coChild();
        steps.push_back("parent");
        co_await coChild();
        steps.push_back("parent2");
    }
};

class RoutineTest : public EngineFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        runner = SceneObject::Create("runner")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, GameTimeWaitStallsAtTimeScaleZeroWhileRealTimeRuns) {
    runner->StartRoutine(runner->coGameWait());
    runner->StartRoutine(runner->coRealWait());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    Time::SetTimeScale(0.0f);
    Frames(60, 0.02f);  // 1.2 s of real time
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "real"}));
    Time::SetTimeScale(1.0f);
    // 30 frames of 0.02 s are 0.6 s of game time, enough for the 0.5 s wait, which gained nothing
    // while the scale was 0.
    Frames(30, 0.02f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "real", "game"}));
}

TEST_F(RoutineTest, FrameWaitsAndConditions) {
    runner->StartRoutine(runner->coFrames());
    EXPECT_EQ(runner->steps.back(), "f0");
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"f0", "f1", "eof"})) << "end of frame is the same frame";
    // Frames alone don't get past Until while the flag is false.
    Frames(3);
    EXPECT_EQ(runner->steps.back(), "eof");
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(runner->steps.back(), "flag");
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    auto handle = runner->StartRoutine(runner->coParent());
    Frames(1);
    // In one frame the child ends, the parent goes on and the second child begins; that child's
    // own NextFrame then holds until the following frame.
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child", "parent"}));
    EXPECT_TRUE(handle.IsRunning());
    Frames(1);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"child", "parent", "child", "parent2"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    auto h = runner->StartRoutine(runner->coGameWait());
    h.Stop();
    // A full second, so a wait of 0.5 s that was still alive would have added "game".
    Frames(60);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));

    runner->steps.clear();
    auto h2 = runner->StartRoutine(runner->coGameWait());
    runner->GetSceneObject().SetActive(false);
    EXPECT_FALSE(h2.IsRunning());
    // Activating the object again doesn't bring back a routine that its deactivation stopped.
    runner->GetSceneObject().SetActive(true);
    Frames(60);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin"}));

    runner->steps.clear();
    auto h3 = runner->StartRoutine(runner->coParent());
    SceneObject::Destroy(&runner->GetSceneObject());
    // The runner is destroyed within these frames, so what follows asks only the handle and the
    // scheduler.
    Frames(5);
    EXPECT_FALSE(h3.IsRunning());
    // The parent was waiting inside its child; zero means that neither is left behind.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

}  // namespace
