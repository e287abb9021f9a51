/*
 * Works out each folder anew on every call, taking the first source that is set: the override for
 * this process, then the environment, then a default. The mutex guards the two overrides. The
 * functions only build paths and don't create the folders.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace fs = std::filesystem;

namespace {

std::mutex pathsMutex;
fs::path dataOverride;
fs::path assetsOverride;

fs::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset, so lookup moves on to the next source.
    return (v && *v) ? fs::path(v) : fs::path();
}

fs::path Home() {
    fs::path home = EnvPath("HOME");
    return home.empty() ? fs::temp_directory_path() : home;
}

}  // namespace

fs::path Paths::UserDataFolder() {
    std::lock_guard lock(pathsMutex);
    if (!dataOverride.empty()) return dataOverride;
    if (auto p = EnvPath("PARING_DATA_DIR"); !p.empty()) return p;
    if (auto p = EnvPath("XDG_DATA_HOME"); !p.empty()) return p / "paring";
    return Home() / ".local" / "share" / "paring";
}

fs::path Paths::TemporaryCacheFolder() {
    {
        std::lock_guard lock(pathsMutex);
        // The override beats even PARING_CACHE_DIR: after SetDataFolder("/tmp/run") the cache is
        // "/tmp/run/cache".
        if (!dataOverride.empty()) return dataOverride / "cache";
    }
    if (auto p = EnvPath("PARING_CACHE_DIR"); !p.empty()) return p;
    if (auto p = EnvPath("PARING_DATA_DIR"); !p.empty()) return p / "cache";
    if (auto p = EnvPath("XDG_CACHE_HOME"); !p.empty()) return p / "paring";
    return Home() / ".cache" / "paring";
}

fs::path Paths::AssetsFolder() {
    std::lock_guard lock(pathsMutex);
    if (!assetsOverride.empty()) return assetsOverride;
    // Checked before the macro of the same name, so the environment can replace the path built
    // into the program.
    if (auto p = EnvPath("PARING_ASSETS_DIR"); !p.empty()) return p;
#ifdef PARING_ASSETS_DIR
    return fs::path(PARING_ASSETS_DIR);
#else
    return fs::current_path() / "assets";
#endif
}

void Paths::SetDataFolder(const fs::path& dir) {
    std::lock_guard lock(pathsMutex);
    dataOverride = dir;
}

void Paths::SetAssetsFolder(const fs::path& dir) {
    std::lock_guard lock(pathsMutex);
    assetsOverride = dir;
}
