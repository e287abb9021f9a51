#include "platform/core/Log.h"

#include "platform/core/Paths.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    bool stderrEnabled = true;
    std::FILE* file = nullptr;
    // Set by the first attempt to open, even a failed one, so an unwritable folder isn't tried
    // again on each line; after that only ReopenFile or a rotation opens the file.
    bool fileTried = false;
    long fileBytes = 0;
};

// A long session (or a fuzzer) must not fill the disk: past this size the log moves to
// "paring.log.old", replacing the previous one, and a new log starts.
constexpr long MAX_LOG_BYTES = 8L * 1024 * 1024;

LogState& State() {
    static LogState state;
    return state;
}

std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Milliseconds since the epoch modulo 1000 leave the part within the second: 1700000000123
    // gives 123, printed as ".123".
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

void OpenFileLocked(LogState& s) {
    s.fileTried = true;
    auto path = Paths::UserDataFolder() / "paring.log";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && static_cast<long>(size) >= MAX_LOG_BYTES) {
        std::filesystem::rename(path, path.string() + ".old", ec);
        size = 0;
    }
    s.file = std::fopen(path.c_str(), "a");
    // A missing file makes file_size fail, so counting starts at 0. A failed rename also gives 0:
    // the same file is appended to, and rotation is next tried after another 8 MB.
    s.fileBytes = ec ? 0 : static_cast<long>(size);
}

// Runs after a line is written, so the line that crosses the limit stays whole in the old file: at
// 8388600 bytes, a 50-byte line makes 8388650, past 8388608. OpenFileLocked then does the
// renaming.
void RotateIfFullLocked(LogState& s) {
    if (!s.file || s.fileBytes < MAX_LOG_BYTES) return;
    std::fclose(s.file);
    s.file = nullptr;
    OpenFileLocked(s);
}

// Messages carry outside text (file names, table cells, settings): a control character in one
// must not cut the log line short (a NUL ends fputs), rewrite the terminal, or hide in the file.
// Line breaks and tabs that messages use on purpose are kept.
std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7F) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::INFO:
        return "INFO";
    case LogLevel::WARNING:
        return "WARNING";
    case LogLevel::ERROR:
        return "ERROR";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::INFO, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::WARNING, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::ERROR, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::string text = EscapeControls(message);
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        std::string line = Timestamp() + " " + LevelName(level) + " " + text + "\n";
        if (s.stderrEnabled) std::fputs(line.c_str(), stderr);
        if (!s.fileTried) OpenFileLocked(s);
        if (s.file) {
            std::fputs(line.c_str(), s.file);
            std::fflush(s.file);
            s.fileBytes += static_cast<long>(line.size());
            RotateIfFullLocked(s);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so one may log or remove itself.
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and aren't reused; as the map is ordered by id, sinks run in the order
    // they were added.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

void Log::ReopenFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    OpenFileLocked(s);
}
