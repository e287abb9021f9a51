/*
 * Runs the tests without a window or sound, and keeps the log off stderr unless PARING_TEST_LOG is
 * set.
 */
#include "AppHarness.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("PARING_TEST_LOG")) Log::SetStderrEnabled(false);
    // The last argument 0 keeps a value already set outside.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    testing::AddGlobalTestEnvironment(new app_test::AppEnvironment);
    return RUN_ALL_TESTS();
}
