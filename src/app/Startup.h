#pragma once
#include <string>

struct AppOptions;

// The start of a run: the command-line options of start-up, the SDK's configuration, and the
// first scene "Init" (the app controller, the service wrapper, the loading screen and the
// loader), from which the app controller enters the game scene once the content is read.
class Startup {
public:
    static constexpr const char* INIT_SCENE = "Init";

    // "--dev", "--dev-levels", "--download", "--content-url", "--offline", "--sdk"; call before
    // the command line is parsed.
    static void AddCommandLineOptions();
    // Applies the options and registers the first scene. Returns the scene to start with: the
    // first scene unless another scene was asked for by --view or --scene.
    static std::string Register(const AppOptions& options, const std::string& requestedScene);
    // Marks the launch (call first thing in main): the first game-scene frame logs the time since.
    static void MarkLaunch();
};
