#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Names that content (templates, tables) uses to point at files must stay inside the assets
// folder: relative, no "..", no drive or root.
class AssetPath {
public:
    // The full path of a relative asset name, or nothing (with a warning naming `where`) when the
    // name is empty, absolute or climbs out.
    static std::optional<std::filesystem::path> Resolve(const std::string& name, const std::string& where);
    static bool IsSafe(const std::string& name);
};
