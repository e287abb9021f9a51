#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

#include <memory>

namespace {

class StageTest : public EngineFixture {};

TEST_F(StageTest, ResetDropsStagesAndTheStateTheyHold) {
    auto counter = std::make_shared<int>(0);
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
