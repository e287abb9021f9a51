#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Texture2D;

// PNG files in and out (stb_image). Pictures are held bottom row first, as GL uses them.
class TextureLoader {
public:
    // A texture from the assets folder by relative name ("textures/crust.png"); cached. Null with
    // a warning for a missing or unreadable file or a name that leaves the assets folder.
    static std::shared_ptr<Texture2D> Load(const std::string& assetName);
    static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& path);
    // Writes RGBA pixels given bottom row first; false with a warning on failure.
    static bool SavePNG(const std::filesystem::path& path, int width, int height,
                        const std::vector<std::uint8_t>& rgbaBottomUp);
    static void ClearCache();
    // Drops the cached entries nothing else holds; returns how many.
    static size_t ReleaseUnused();
};
