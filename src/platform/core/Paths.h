#pragma once
#include <filesystem>

// Where the game keeps its files. The user data folder holds the preferences store and the log;
// the temporary cache folder holds downloads. Both can be moved for a run (tests, --data-dir):
//   PARING_DATA_DIR   user data folder (and, unless PARING_CACHE_DIR is set, DIR/cache for the cache)
//   PARING_CACHE_DIR  temporary cache folder
//   PARING_ASSETS_DIR built-in assets folder
// Otherwise the XDG folders are used: $XDG_DATA_HOME/paring and $XDG_CACHE_HOME/paring.
class Paths {
public:
    static std::filesystem::path UserDataFolder();
    static std::filesystem::path TemporaryCacheFolder();
    static std::filesystem::path AssetsFolder();

    // Overrides for this process (the command line's --data-dir); empty restores the default.
    static void SetDataFolder(const std::filesystem::path& dir);
    static void SetAssetsFolder(const std::filesystem::path& dir);
};
