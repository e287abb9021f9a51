#pragma once
#include <functional>
#include <string>
#include <string_view>

// The engine's log: three levels, written to stderr and to "paring.log" in the user data folder.
// Callers put their own prefix in the message ("#Levels# No data", "[Slicer]: ...").
// Safe to call from any thread; sinks run on the calling thread.
enum class LogLevel { INFO, WARNING, ERROR };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // A sink sees every line after it is added; tests use it to read what was logged.
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Off by default in tests that want a quiet stderr; the file and sinks still get every line.
    static void SetStderrEnabled(bool enabled);
    // Reopens the log file in the (possibly changed) user data folder.
    static void ReopenFile();

    static const char* LevelName(LogLevel level);
};
