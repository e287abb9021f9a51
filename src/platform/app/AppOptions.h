#pragma once
#include <map>
#include <string>

// What the command line asked for. Options added later by other parts of the game (a scene to
// start, a level, recording or replaying input) land in `extra` by name without a leading "--";
// flags without a value hold "1".
struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: run until closed (headless: a few frames)
    std::string screenshot;
    int width = 540;
    int height = 960;
    std::string dataDir;
    std::string view;
    bool listTemplates = false;
    bool showFps = false;
    // The 3D world's render scale: 0 chooses it from the frame time (windowed runs) or keeps full
    // size (headless runs, whose pictures tests compare); otherwise fixed at this value.
    float renderScale = 0.0f;
    bool renderScaleAuto = false;  // --render-scale auto: chosen from the frame time, headless too
    std::string snapshotTemplate;
    std::string snapshotFile;
    bool help = false;
    std::map<std::string, std::string> extra;

    std::string Extra(const std::string& name, const std::string& fallback = "") const {
        auto it = extra.find(name);
        return it == extra.end() ? fallback : it->second;
    }
};
