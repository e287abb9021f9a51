/*
 * Runs the linked tests, muting stderr logging unless PARING_TEST_LOG exists, even empty.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("PARING_TEST_LOG")) Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
