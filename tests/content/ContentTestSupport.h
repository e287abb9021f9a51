/*
 * Shared helpers for the content tests: one waits for work queued on the main thread, the other
 * finds the source tree that holds the asset tables.
 */
#pragma once
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs the main-thread queue until `done` holds or the deadline passes; returns `done()`.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Sleeps only when the queue was empty, so queued work runs without delay and waiting does
        // not spin.
        if (MainThread::RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("PARING_SOURCE_DIR");
#ifdef PARING_TEST_SOURCE_DIR
    // The environment variable wins over the path built in.
    if (!dir) dir = PARING_TEST_SOURCE_DIR;
#endif
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}
