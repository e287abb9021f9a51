#pragma once
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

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

// Collects every log line while it lives.
class LogCapture {
public:
    struct Entry {
        LogLevel Level;
        std::string Text;
    };

    LogCapture() {
        id = Log::AddSink([this](LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex);
            entries.push_back({level, text});
        });
    }
    ~LogCapture() { Log::RemoveSink(id); }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex);
        return entries;
    }
    // True when some line of `level` contains `part`.
    bool Has(LogLevel level, const std::string& part) const {
        for (const auto& e : Entries()) {
            if (e.Level == level && e.Text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    bool HasText(const std::string& part) const {
        for (const auto& e : Entries()) {
            if (e.Text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Index of the first line containing `part`, or -1.
    int IndexOf(const std::string& part) const {
        auto all = Entries();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].Text.find(part) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        entries.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    int id = 0;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "paring-content-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        char* made = ::mkdtemp(buf.data());
        if (made) path = made;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Runs the main-thread queue until `done` holds or the deadline passes; returns `done()`.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (MainThread::RunPending() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::filesystem::path SourceDir() {
    const char* dir = std::getenv("PARING_SOURCE_DIR");
#ifdef PARING_TEST_SOURCE_DIR
    if (!dir) dir = PARING_TEST_SOURCE_DIR;
#endif
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}
