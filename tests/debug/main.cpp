#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through sinks; stderr stays quiet unless asked for.
    if (!std::getenv("PARING_TEST_LOG")) Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
