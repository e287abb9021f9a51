/*
 * Checks what an engine reset keeps: stages added with AddStage are dropped together with their
 * closures, while systems added with AddSystem stay and have their reset hook called.
 */
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <memory>

namespace {

class StageTest : public EngineFixture {};

TEST_F(StageTest, ResetDropsStagesAndTheStateTheyHold) {
    auto counter = std::make_shared<int>(0);
    // Sees whether the closure is freed without keeping the counter alive itself.
    std::weak_ptr<int> watch = counter;
    Engine::AddStage(FrameStage::TWEENS, [counter] { ++*counter; });
    Frames(2);
    EXPECT_EQ(*counter, 2);
    counter.reset();
    Engine::Reset();
    // The closure went with the stage, so whatever it captured is released too.
    EXPECT_TRUE(watch.expired());
    Frames(2);
}

}  // namespace

namespace {

TEST_F(StageTest, SystemsSurviveResetAndAreToldToDropTheirState) {
    static int steps = 0, resets = 0;
    // The system outlives the test, so its counters are static, and this flag stops a repeated run
    // in the same process from adding it twice.
    static bool added = false;
    if (!added) {
        Engine::AddSystem(
            FrameStage::PHYSICS, [] { ++steps; }, [] { ++resets; });
        added = true;
    }
    steps = resets = 0;
    Frames(2);
    Engine::Reset();
    Frames(1);
    // Two frames before the reset and one after it.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(resets, 1);
}

}  // namespace
