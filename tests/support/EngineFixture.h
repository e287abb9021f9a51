#pragma once
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

// Every test starts and ends with an empty engine: no scenes, routines or queued work.
class EngineFixture : public testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) { Engine::RunFrames(n, dt); }
};
