#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Run outside ctest, the suite must not write into the real user data folder.
    if (!std::getenv("PARING_DATA_DIR")) {
        auto dir = std::filesystem::temp_directory_path() / ("paring-tests-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ::setenv("PARING_DATA_DIR", dir.c_str(), 1);
    }
    // Tests read log lines through sinks; keep stderr for gtest unless asked.
    if (!std::getenv("PARING_TEST_VERBOSE")) Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
