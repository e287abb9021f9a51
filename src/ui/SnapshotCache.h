#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Sprite;

// Pictures of knives and mystery objects for the shop and collection cards, photographed from
// their 3D templates on a transparent background (locked ones as dark silhouettes) and kept as
// PNG files in a folder of the user data. A file's name holds the template's name and a hash of
// the template's files, so a changed template is photographed again and an unchanged one never
// is after the first launch.
class SnapshotCache {
public:
    static constexpr int SIZE = 256;

    explicit SnapshotCache(std::filesystem::path folder);

    // The picture, from memory, the folder, or photographed now (needs a GL context); null with a
    // warning for an unknown template or a failed render.
    std::shared_ptr<Sprite> Get(const std::string& templateName, bool locked);
    // "<template>-<hash>-<locked|unlocked>.png"; empty for an unknown template.
    std::string FileNameOf(const std::string& templateName, bool locked) const;

    // Pictures photographed by this cache (not loaded from its folder).
    int RenderedCount() const { return rendered; }

    // Turns a picture into a dark silhouette of the same shape (RGBA, alpha kept).
    static void ToSilhouette(std::vector<std::uint8_t>& rgba);

private:
    std::string HashOf(const std::string& templateName) const;
    bool Render(const std::string& templateName, bool locked, const std::filesystem::path& file);

    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<Sprite>> loaded;
    mutable std::map<std::string, std::string> hashes;
    int rendered = 0;
};
