/*
 * Runs the linked tests with the log's stderr output switched off.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
