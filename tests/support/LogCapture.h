#pragma once
#include "platform/core/Log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

// Collects every log line written while it lives, from any thread. Lines() is for reading once
// no other thread logs; the other queries may be asked at any time.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        id = Log::AddSink([this](LogLevel level, const std::string& text) {
            std::lock_guard lock(mutex);
            lines.push_back({level, text});
        });
    }
    ~LogCapture() { Log::RemoveSink(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    // Lines at `level` that contain `fragment`.
    int Count(LogLevel level, const std::string& fragment) const {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    bool Has(LogLevel level, const std::string& fragment) const { return Count(level, fragment) > 0; }
    // Some line at any level contains `fragment`.
    bool HasText(const std::string& fragment) const { return IndexOf(fragment) >= 0; }
    // Index of the first line containing `fragment`, or -1.
    int IndexOf(const std::string& fragment) const {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    int Warnings() const {
        std::lock_guard lock(mutex);
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.level == LogLevel::WARNING; }));
    }
    void Clear() {
        std::lock_guard lock(mutex);
        lines.clear();
    }

private:
    int id;
    mutable std::mutex mutex;
    std::vector<Line> lines;
};
