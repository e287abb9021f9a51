#pragma once
#include "platform/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

// Collects every log line written while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        id = Log::AddSink([this](LogLevel level, const std::string& text) { lines.push_back({level, text}); });
    }
    ~LogCapture() { Log::RemoveSink(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    // Lines at `level` that contain `fragment`.
    int Count(LogLevel level, const std::string& fragment) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.level == level && l.text.find(fragment) != std::string::npos;
        }));
    }
    bool Has(LogLevel level, const std::string& fragment) const { return Count(level, fragment) > 0; }
    int Warnings() const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.level == LogLevel::WARNING; }));
    }
    void Clear() { lines.clear(); }

private:
    int id;
    std::vector<Line> lines;
};
