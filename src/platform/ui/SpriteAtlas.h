#pragma once
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The interface pictures: PNG pages and a JSON index of sprite rectangles and nine-slice borders
// (written by tools/gen-ui-sprites). The default atlas is "ui/sprites.json" in the assets.
class SpriteAtlas {
public:
    // Reads an index and its pages (page names relative to the index's folder). A missing or
    // broken index logs a warning and gives an empty atlas; a bad entry is skipped with a warning.
    static std::unique_ptr<SpriteAtlas> Load(const std::filesystem::path& index);
    static SpriteAtlas& Default();

    // Null when missing, logged once per name: the caller draws a plain quad.
    std::shared_ptr<Sprite> Find(const std::string& name);
    // Adds or replaces a sprite (generated pictures, snapshots).
    void Add(std::shared_ptr<Sprite> sprite);
    std::vector<std::string> Names() const;
    size_t Count() const { return sprites.size(); }

    // Looks a sprite up in the default atlas.
    static std::shared_ptr<Sprite> Get(const std::string& name) { return Default().Find(name); }

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::set<std::string> missingLogged;
};
