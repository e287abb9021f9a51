#include "PlayHarness.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through sinks; stderr stays quiet unless asked for.
    if (!std::getenv("PARING_TEST_LOG")) Log::SetStderrEnabled(false);
    // Headless: offscreen GL, no sound card, no haptic device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    testing::AddGlobalTestEnvironment(new gameplay_test::PlayEnvironment);
    return RUN_ALL_TESTS();
}
