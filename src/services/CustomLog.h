#pragma once
#include <string_view>

namespace MoxaW::Services {

// The wrapper's log line: ":: MoxaWrapper:: :: :: " + message (tag, calling class and method,
// which are always empty here, and the message, each after the delimiter).
class CustomLog {
public:
    static constexpr std::string_view LOG_TAG = "MoxaWrapper";
    static constexpr std::string_view DELIMITER = ":: ";

    enum class ColorPicker { Lime = 0, Red = 1, Magenta = 2, Orange = 3, Default = 4 };
    enum class MessageType { Default = 0, Error = 1 };

    static void Log(std::string_view message);
    // An information line too: only a development editor shows wrapper errors as errors.
    static void ErrorLog(std::string_view message);
    static std::string Format(std::string_view message);
};

}  // namespace MoxaW::Services
