#pragma once
#include "platform/sdk/SdkValue.h"

#include <filesystem>
#include <string_view>

namespace MoxaP {

// The SDK's event sink: each event is appended as one JSON line to "analytics.jsonl" in the
// folder set at start-up: {"time": unix seconds, "target": flags, "event": name, "params": {...}}
// with the parameters in their given order.
class Analytics {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    static void SetFolder(const std::filesystem::path& folder);
    static std::filesystem::path File();
    // False (with a warning) when the line cannot be written.
    static bool LogEvent(int target, std::string_view eventName, const SdkParameters& parameters);
    // The JSON line of an event, without time (tests compare it).
    static std::string Line(int target, std::string_view eventName, const SdkParameters& parameters, long time);
};

}  // namespace MoxaP
