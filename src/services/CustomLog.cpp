/*
 * Builds the wrapper's log line and sends both kinds of message to the information log.
 */
#include "services/CustomLog.h"

#include "platform/core/Log.h"

#include <string>

namespace MoxaW::Services {

std::string CustomLog::Format(std::string_view message) {
    std::string line;
    // Empty fields keep their delimiters, so "hi" becomes ":: MoxaWrapper:: :: :: hi".
    for (std::string_view field : {LOG_TAG, std::string_view(), std::string_view(), message}) {
        line += DELIMITER;
        line += field;
    }
    return line;
}

void CustomLog::Log(std::string_view message) {
    ::Log::Info(Format(message));
}
void CustomLog::ErrorLog(std::string_view message) {
    ::Log::Info(Format(message));
}

}  // namespace MoxaW::Services
