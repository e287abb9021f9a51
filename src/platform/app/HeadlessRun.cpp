/*
 * Prepares the environment and a temporary data folder, then starts the app; Finish undoes this in
 * reverse.
 */
#include "platform/app/HeadlessRun.h"

#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unistd.h>
#include <vector>

HeadlessRun::HeadlessRun(std::string tool, int width, int height) : toolName(std::move(tool)) {
    options.headless = true;
    options.width = width;
    options.height = height;
}

HeadlessRun::~HeadlessRun() {
    Finish();
}

bool HeadlessRun::Start() {
    // The final 0 keeps a value that is already set. These must precede app.Start, where the
    // window is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string pattern = (std::filesystem::temp_directory_path() / ("paring-" + toolName + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        std::fprintf(stderr, "%s: cannot make a data folder under %s\n", toolName.c_str(),
                     std::filesystem::temp_directory_path().string().c_str());
        return false;
    }
    dataFolder = buf.data();
    Paths::SetDataFolder(dataFolder);
    if (!app.Start(options)) {
        std::fprintf(stderr, "%s: no offscreen GL context\n", toolName.c_str());
        return false;
    }
    // App::Run sets the screen size each frame, but a tool may need it before then.
    Screen::SetSize(options.width, options.height);
    Input::SetScreenSize(options.width, options.height);
    return true;
}

void HeadlessRun::Finish() {
    // The app goes first, while its data folder still exists. Clearing the path below makes a
    // second Finish skip the removal.
    app.Shutdown();
    if (dataFolder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
    dataFolder.clear();
}
