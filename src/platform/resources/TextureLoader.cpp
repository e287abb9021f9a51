/*
 * Decodes images into RGBA textures and writes RGBA pixels as PNG, flipping the rows in both
 * directions. Load puts a cache keyed by asset name in front of LoadFile, which decodes anew on
 * each call. The cache holds a reference of its own, so a texture outlives its users until
 * ReleaseUnused or ClearCache runs.
 */
#include "platform/resources/TextureLoader.h"

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/AssetPath.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <map>

namespace {
std::map<std::string, std::shared_ptr<Texture2D>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Texture2D> TextureLoader::Load(const std::string& assetName) {
    auto& c = Cache();
    if (auto it = c.find(assetName); it != c.end()) return it->second;
    auto path = AssetPath::Resolve(assetName, "texture");
    if (!path) return nullptr;
    auto t = LoadFile(*path);
    // Failures are not cached, so the next Load of that name tries the file again.
    if (t) {
        t->SetName(assetName);
        c[assetName] = t;
    }
    return t;
}

std::shared_ptr<Texture2D> TextureLoader::LoadFile(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // stb_image keeps this flag outside the call, so it is set before each decode.
    stbi_set_flip_vertically_on_load(1);
    // The 4 forces RGBA output; n receives the file's own channel count, so sizes must use 4 and
    // not n.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("#TextureLoader# Cannot read image " + path.string() + ": " +
                     (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>(w, h, true);
    std::vector<std::uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    t->SetRawData(std::move(px));
    t->SetName(path.filename().string());
    return t;
}

bool TextureLoader::SavePNG(const std::filesystem::path& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    // A 2x2 picture needs 2 * 2 * 4 = 16 bytes; a longer buffer passes and its rest is ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) {
        Log::Warning("#TextureLoader# Nothing to write to " + path.string());
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4);
    if (!ok) Log::Warning("#TextureLoader# Cannot write " + path.string());
    return ok != 0;
}

void TextureLoader::ClearCache() {
    Cache().clear();
}

// A count of 1 means that only the cache holds the texture.
size_t TextureLoader::ReleaseUnused() {
    return std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
}
