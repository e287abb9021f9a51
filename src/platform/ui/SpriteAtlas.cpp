/*
 * Builds a table of sprites by name from a JSON index and the page textures it lists, and answers
 * lookups from it. Load reads the pages first because sprites refer to them by position in that
 * list. An index that is missing or does not parse gives an empty atlas, and an entry with an
 * unusable page or rect is logged and skipped. Default loads one shared atlas on first use, and
 * Add can put further sprites into an atlas.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/AssetPath.h"
#include "platform/resources/TextureLoader.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

constexpr char DEFAULT_INDEX[] = "ui/sprites.json";

// On false, `out` may already hold the leading numbers, so a caller that carries on has to reset
// it.
bool ReadVec4(const nlohmann::json& j, glm::vec4& out) {
    if (!j.is_array() || j.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

std::unique_ptr<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& index) {
    auto atlas = std::make_unique<SpriteAtlas>();
    std::ifstream in(index);
    if (!in) {
        Log::Warning("#SpriteAtlas# No sprite index at " + index.filename().string() +
                     ": pictures draw as plain quads");
        return atlas;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("#SpriteAtlas# Sprite index " + index.filename().string() + " is not a JSON object");
        return atlas;
    }
    float ppu = doc.value("pixelsPerUnit", 1.0f);
    // Sprite sizes and borders are divided by this, so zero or a negative value falls back to 1.
    if (!(ppu > 0.0f)) ppu = 1.0f;
    std::vector<std::shared_ptr<Texture2D>> pages;
    if (doc.contains("pages") && doc["pages"].is_array()) {
        for (auto& p : doc["pages"]) {
            std::shared_ptr<Texture2D> tex;
            std::string name = p.is_string() ? p.get<std::string>() : "";
            if (AssetPath::IsSafe(name)) tex = TextureLoader::LoadFile(index.parent_path() / name);
            if (!tex) Log::Warning("#SpriteAtlas# Page '" + name + "' of the sprite index cannot be read");
            if (tex) {
                tex->filterMode = FilterMode::TRILINEAR;
                tex->wrapMode = TextureWrapMode::CLAMP;
            }
            // A page that failed is still pushed, as null, so later pages keep their numbers: if
            // page 0 cannot be read, sprites on page 1 still find theirs.
            pages.push_back(tex);
        }
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_object()) return atlas;
    for (auto& [name, s] : doc["sprites"].items()) {
        glm::vec4 rect, border(0.0f);
        int page = s.is_object() ? s.value("page", 0) : -1;
        // The object test comes first because value() throws on other JSON types; the page range
        // is checked before the list is indexed.
        if (!s.is_object() || !ReadVec4(s.value("rect", nlohmann::json()), rect) || page < 0 ||
            page >= static_cast<int>(pages.size()) || !pages[page]) {
            Log::Warning("#SpriteAtlas# Sprite '" + name + "' has no valid page or rect: skipped");
            continue;
        }
        // A malformed border costs the sprite only its borders, not its place in the atlas.
        if (s.contains("border") && !ReadVec4(s["border"], border)) border = glm::vec4(0.0f);
        auto& tex = pages[page];
        float W = static_cast<float>(tex->Width()), H = static_cast<float>(tex->Height());
        // The rect is x, y, width and height in page pixels, and has to fit the page as loaded.
        if (rect.z <= 0 || rect.w <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.z > W || rect.y + rect.w > H) {
            Log::Warning("#SpriteAtlas# Sprite '" + name + "' lies outside its page: skipped");
            continue;
        }
        border = glm::clamp(border, glm::vec4(0.0f), glm::vec4(rect.z, rect.w, rect.z, rect.w));
        auto sp = std::make_shared<Sprite>();
        sp->name = name;
        sp->texture = tex;
        sp->sizePixels = {rect.z, rect.w};
        sp->borderPixels = border;
        sp->pixelsPerUnit = ppu;
        // The index counts rows from the top of the picture; textures hold the bottom row first.
        float u0 = rect.x / W, u1 = (rect.x + rect.z) / W;
        // On a page 256 high, a rect at y 16 with height 64 gives v0 = 176 / 256 = 0.6875 and v1 =
        // 240 / 256 = 0.9375.
        float v0 = (H - rect.y - rect.w) / H, v1 = (H - rect.y) / H;
        sp->outerUV = {u0, v0, u1, v1};
        // Borders run left, bottom, right, top, so the bottom one raises v0 and the top one lowers
        // v1.
        sp->innerUV = {(rect.x + border.x) / W, (H - rect.y - rect.w + border.y) / H, (rect.x + rect.z - border.z) / W,
                       (H - rect.y - border.w) / H};
        if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2 && s["pivot"][0].is_number() &&
            s["pivot"][1].is_number())
            sp->pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
        atlas->sprites[name] = sp;
    }
    return atlas;
}

SpriteAtlas& SpriteAtlas::Default() {
    // The initialiser runs once, so the index is not read again later; a path that does not
    // resolve leaves an empty atlas.
    static std::unique_ptr<SpriteAtlas> atlas = [] {
        auto path = AssetPath::Resolve(DEFAULT_INDEX, "SpriteAtlas");
        return path ? Load(*path) : std::make_unique<SpriteAtlas>();
    }();
    return *atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(const std::string& name) {
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    // insert reports true only for a name not seen before, which keeps a picture that asks
    // repeatedly from flooding the log.
    if (missingLogged.insert(name).second)
        Log::Warning("#SpriteAtlas# No sprite named '" + name + "': drawn as a plain quad");
    return nullptr;
}

// Replaces a sprite of the same name; holders of the old one keep it through their shared pointer.
// Null is ignored.
void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (sprite) sprites[sprite->name] = std::move(sprite);
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites) out.push_back(n);
    return out;
}
