/*
 * Appends events to a file, one JSON object to a line. LogEvent asks File for the path, lets Line
 * build the text and then writes it. One mutex guards both the folder and the append, so lines
 * logged from several threads do not mix.
 */
#include "platform/sdk/Analytics.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <mutex>

namespace MoxaP {

namespace {

// Not recursive: LogEvent calls File before taking the lock itself, as calling it with the lock
// held would deadlock.
std::mutex fileMutex;
std::filesystem::path folderPath;

}  // namespace

void Analytics::SetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(fileMutex);
    folderPath = folder;
}

std::filesystem::path Analytics::File() {
    std::lock_guard lock(fileMutex);
    // Without this test an empty folder would give a bare file name, which lands in the working
    // directory.
    return folderPath.empty() ? std::filesystem::path() : folderPath / FILE_NAME;
}

std::string Analytics::Line(int target, std::string_view eventName, const SdkParameters& parameters, long time) {
    // Starts as an object so that an event without parameters gives {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [name, value] : parameters) std::visit([&, n = name](const auto& v) { params[n] = v; }, value);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = time;
    line["target"] = target;
    line["event"] = std::string(eventName);
    line["params"] = std::move(params);
    // Invalid UTF-8 in a text is replaced rather than failing the whole event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Analytics::LogEvent(int target, std::string_view eventName, const SdkParameters& parameters) {
    std::filesystem::path file = File();
    if (file.empty()) {
        Log::Warning("#MoxaP# Analytics has no folder; event '" + std::string(eventName) + "' dropped");
        return false;
    }
    std::string line = Line(target, eventName, parameters, static_cast<long>(std::time(nullptr)));
    std::lock_guard lock(fileMutex);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushed before the test, as a buffered write could otherwise fail after success was
    // reported.
    out.flush();
    if (!out) {
        Log::Warning("#MoxaP# Cannot append to " + file.string() + "; event '" + std::string(eventName) + "' dropped");
        return false;
    }
    return true;
}

}  // namespace MoxaP
