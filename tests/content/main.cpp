#include "platform/core/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Failures print their own log lines through the tests' sinks; keep stderr for gtest.
    if (!std::getenv("PARING_TEST_VERBOSE")) Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
