#pragma once
#include "platform/app/AppOptions.h"

#include <string>
#include <vector>

// The game's command line. Parse never exits the process: the caller prints `message` and
// returns `exitCode` when `run` is false (help: 0, bad input: 2).
class CommandLine {
public:
    struct Result {
        bool run = true;
        int exitCode = 0;
        std::string message;
        AppOptions options;
    };

    static Result Parse(int argc, const char* const* argv);
    static Result Parse(const std::vector<std::string>& args);

    // Registers a further option; its value is stored in AppOptions::extra. `valueName` empty
    // makes it a flag. Call before Parse (start-up code of the subsystem that reads it).
    static void AddOption(const std::string& name, const std::string& valueName, const std::string& help);
    static std::string Usage();
};
