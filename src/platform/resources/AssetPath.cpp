/*
 * Checks asset names as text before joining them to the assets folder; neither method looks
 * whether the file exists, so callers must handle a missing one.
 */
#include "platform/resources/AssetPath.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

bool AssetPath::IsSafe(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos)
        return false;
    std::filesystem::path p(name);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole path parts, so "a/../b" is refused but "a..b" passes.
    for (auto& part : p) {
        if (part == "..") return false;
    }
    return name.find('\\') == std::string::npos;
}

std::optional<std::filesystem::path> AssetPath::Resolve(const std::string& name, const std::string& where) {
    if (!IsSafe(name)) {
        Log::Warning("#AssetPath# Refused asset name '" + name + "' in " + where);
        return std::nullopt;
    }
    return Paths::AssetsFolder() / name;
}
