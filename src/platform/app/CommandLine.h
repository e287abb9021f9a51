#pragma once
#include "platform/app/AppOptions.h"

#include <functional>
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

    // Checks an option's value: empty when it is good, else what the option takes ("a level
    // number of 1 or more"); Parse then fails naming the option, what it takes and the value.
    using Check = std::function<std::string(const std::string& value)>;
    // Registers a further option; its value is stored in AppOptions::extra. `valueName` empty
    // makes it a flag. Call before Parse (start-up code of the subsystem that reads it).
    static void AddOption(const std::string& name, const std::string& valueName, const std::string& help,
                          Check check = {});

    // Common checks: a whole number from `min` to `max`, and an existing regular file.
    static Check WholeNumber(int min, int max, std::string what = "a whole number");
    static Check ReadableFile(std::string what);
    static std::string Usage();
};
