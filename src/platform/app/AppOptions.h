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
    std::string snapshotTemplate;
    std::string snapshotFile;
    bool help = false;
    std::map<std::string, std::string> extra;

    std::string Extra(const std::string& name, const std::string& fallback = "") const {
        auto it = extra.find(name);
        return it == extra.end() ? fallback : it->second;
    }
};
