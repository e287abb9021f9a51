#pragma once
#include "platform/app/App.h"
#include "platform/app/AppOptions.h"

#include <filesystem>
#include <string>

// The app as the tools and benchmarks run it: offscreen, with silent sound drivers unless the
// environment names others, in a user data folder of its own (so no saved progress shapes a run,
// and none is left behind), at a fixed window size. The folder goes when the run does.
class HeadlessRun {
public:
    HeadlessRun(std::string toolName, int width, int height);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // False, with a line on stderr naming the tool, when there is no data folder or GL context.
    bool Start();
    // Shuts the app down and removes the data folder; the destructor does it when not called.
    void Finish();

    App& GetApp() { return app; }
    const AppOptions& Options() const { return options; }
    const std::filesystem::path& DataFolder() const { return dataFolder; }

private:
    std::string toolName;
    AppOptions options;
    App app;
    std::filesystem::path dataFolder;
};
