#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class FontLibrary;

// What identifies one rasterised glyph.
struct GlyphKey {
    int face = -1;
    uint32_t glyph = 0;
    int pixelSize = 0;  // pixels per em, a whole number so each size is rasterised once
    bool synthesizeBold = false;
};

// A glyph's place in the atlas and where its bitmap sits against the pen: `bearing` is the
// bitmap's left edge and top edge in pixels from the origin on the baseline (y up).
struct AtlasGlyph {
    glm::ivec4 rect{0};  // x, y, w, h in atlas pixels; w or h 0 for a blank glyph
    glm::ivec2 bearing{0};
    bool Blank() const { return rect.z <= 0 || rect.w <= 0; }
};

// One 8-bit coverage texture that every text shares. Glyphs are rasterised once, on first use,
// and packed on shelves with padding around each, so bilinear sampling never picks up a
// neighbour. When full it grows downwards (doubling its height): existing glyphs keep their
// pixel positions, so quads already built stay valid.
//
// Row 0 is the top row: Pixels()[y * Size().x + x], and atlasRect y counts from the top. Uploaded
// as is (glTexImage2D's first row is v = 0), a glyph's texture coordinates are simply
// (x, y) / Size() to (x + w, y + h) / Size(), with v growing down the glyph.
//
// Main thread only.
class GlyphAtlas {
public:
    static constexpr int PADDING = 2;

    explicit GlyphAtlas(int width = 1024, int initialHeight = 256, int maxHeight = 4096,
                        std::chrono::milliseconds reclaimInterval = std::chrono::seconds(1));

    static GlyphAtlas& Default();

    // The glyph, rasterised and packed on first use. A glyph that cannot be drawn comes back
    // blank: a bad face or glyph (remembered), or no room left at the largest size (logged once,
    // counted in Dropped(), and tried again on the next call).
    const AtlasGlyph& Get(const GlyphKey& key, FontLibrary& fonts);

    const std::vector<uint8_t>& Pixels() const { return pixels; }
    glm::ivec2 Size() const { return {width, height}; }
    // Changes whenever pixels change (a glyph added, the atlas grown or cleared): re-upload then.
    uint64_t Version() const { return version; }
    // Changes when Clear() drops every glyph: rectangles handed out before are then stale and
    // texts must lay out again.
    uint64_t Generation() const { return generation; }
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

    // Glyphs refused for want of room since the last clear.
    int Dropped() const { return dropped; }

    // Drops every glyph and shrinks back to the initial size.
    void Clear();
    // Starts over (Clear) when glyphs were dropped, unless the last time was less than the
    // reclaim interval ago: a screen that needs more than the atlas holds then loses glyphs
    // instead of starting over every frame. True when it cleared.
    bool Reclaim();

private:
    struct Shelf {
        int y, height, x;
    };
    int width, initialHeight, maxHeight, height;
    std::vector<uint8_t> pixels;
    std::vector<Shelf> shelves;
    int shelvesBottom = PADDING;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    uint64_t version = 1, generation = 1;
    int dropped = 0;
    bool reportedFull = false;
    std::chrono::milliseconds reclaimInterval;
    std::optional<std::chrono::steady_clock::time_point> lastReclaim;

    bool Place(int w, int h, glm::ivec2& at);
    bool Grow(int neededBottom);
};
