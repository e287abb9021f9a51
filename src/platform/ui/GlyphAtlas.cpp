/*
 * Rasterises glyphs with FreeType and packs their coverage bitmaps into one growing pixel buffer.
 * Get answers from the map when it can; otherwise it renders the glyph, asks Place for a spot on a
 * shelf, which may call Grow, and copies the rows in. When no room is left, Get counts the miss in
 * `dropped`, and a later Reclaim uses that count to decide whether to Clear. `version` and
 * `generation` tell holders of the texture and of rectangles what went stale.
 */
#include "platform/ui/GlyphAtlas.h"

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Shelves are opened a little taller than the glyph that opens them, so that the next glyphs of
// that size (which differ by a pixel or two) share them.
constexpr int SHELF_ROUNDING = 4;

// Bits from the top: 16 face, 1 bold, 15 pixel size, 32 glyph index. Face 1, size 32, glyph 5, not
// bold gives 0x0001002000000005. Sizes from 32768 up would wrap and share keys with smaller ones.
uint64_t Pack(const GlyphKey& k) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(k.face) & 0xFFFF) << 48) |
           (static_cast<uint64_t>(k.synthesizeBold) << 47) |
           (static_cast<uint64_t>(static_cast<uint32_t>(k.pixelSize) & 0x7FFF) << 32) | k.glyph;
}

}  // namespace

// Members initialise in declaration order, so `width` and `height` must stay declared before
// `pixels`, which is sized from them.
GlyphAtlas::GlyphAtlas(int width_, int initialHeight_, int maxHeight_, std::chrono::milliseconds reclaimInterval_)
    : width(std::max(16, width_)), initialHeight(std::max(16, initialHeight_)),
      maxHeight(std::max(initialHeight, maxHeight_)), height(initialHeight),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0), reclaimInterval(reclaimInterval_) {}

// Never deleted, so it stays usable while other statics are destroyed at exit.
GlyphAtlas& GlyphAtlas::Default() {
    static GlyphAtlas* instance = new GlyphAtlas();
    return *instance;
}

// Leaves `lastReclaim` alone, so clearing does not shorten the wait Reclaim enforces.
void GlyphAtlas::Clear() {
    glyphs.clear();
    shelves.clear();
    shelvesBottom = PADDING;
    height = initialHeight;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    reportedFull = false;
    dropped = 0;
    ++version;
    ++generation;
}

bool GlyphAtlas::Reclaim() {
    if (dropped == 0) return false;
    auto now = std::chrono::steady_clock::now();
    // `lastReclaim` is empty until the first reclaim, which therefore never waits.
    if (lastReclaim && now - *lastReclaim < reclaimInterval) return false;
    Log::Info("#GlyphAtlas# Atlas full at " + std::to_string(width) + "x" + std::to_string(height) + " (" +
              std::to_string(GlyphCount()) + " glyphs); starting over");
    lastReclaim = now;
    Clear();
    return true;
}

// Doubles up to the cap: from 256, a needed bottom of 700 gives 1024. On failure nothing has
// changed.
bool GlyphAtlas::Grow(int neededBottom) {
    int h = height;
    while (h < neededBottom && h < maxHeight) h = std::min(maxHeight, h * 2);
    if (h < neededBottom) return false;
    // Rows count from the top, so growing only appends rows: every glyph keeps its place.
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(h), 0);
    height = h;
    return true;
}

bool GlyphAtlas::Place(int w, int h, glm::ivec2& at) {
    if (w + 2 * PADDING > width) return false;
    Shelf* best = nullptr;
    // Best fit: the lowest shelf that is tall enough and still has room on its right.
    for (Shelf& s : shelves) {
        if (s.height >= h && s.x + w + PADDING <= width && (!best || s.height < best->height)) best = &s;
    }
    // A shelf much taller than the glyph wastes its height; open a new one instead.
    if (best && best->height > h * 2 + SHELF_ROUNDING) best = nullptr;
    if (!best) {
        // Rounds up to a multiple of SHELF_ROUNDING: 13 becomes 16, and 16 stays 16.
        int shelfHeight = (h + SHELF_ROUNDING - 1) / SHELF_ROUNDING * SHELF_ROUNDING;
        int bottom = shelvesBottom + shelfHeight + PADDING;
        // Growing comes before the shelf is recorded, so a refusal leaves the shelves as they
        // were.
        if (bottom > height && !Grow(bottom)) return false;
        shelves.push_back({shelvesBottom, shelfHeight, PADDING});
        shelvesBottom += shelfHeight + PADDING;
        best = &shelves.back();
    }
    at = {best->x, best->y};
    best->x += w + PADDING;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(const GlyphKey& key, FontLibrary& fonts) {
    uint64_t packed = Pack(key);
    if (auto it = glyphs.find(packed); it != glyphs.end()) return it->second;
    // The blank entry goes in first, so each early return below that keeps it also remembers the
    // failure. Map references survive later insertions, but not Clear.
    AtlasGlyph& out = glyphs[packed];

    FT_Face face = fonts.RasterFace(key.face, key.pixelSize);
    if (!face) return out;
    if (FT_Load_Glyph(face, key.glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) {
        Log::Warning("#GlyphAtlas# Glyph " + std::to_string(key.glyph) + " of \"" + fonts.FaceName(key.face) +
                     "\" does not load");
        return out;
    }
    // Emboldening changes the outline, so it must come before rendering.
    if (key.synthesizeBold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        Log::Warning("#GlyphAtlas# Glyph " + std::to_string(key.glyph) + " of \"" + fonts.FaceName(key.face) +
                     "\" does not render");
        return out;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    out.bearing = {face->glyph->bitmap_left, face->glyph->bitmap_top};
    if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return out;

    // Stays remembered as blank and is not counted in `dropped`, since starting over would not
    // make it fit.
    if (w + 2 * PADDING > width || h + 2 * PADDING > maxHeight) {
        Log::Warning("#GlyphAtlas# Glyph " + std::to_string(key.glyph) + " at " + std::to_string(key.pixelSize) +
                     " px is larger than the atlas; not drawn");
        return out;
    }
    glm::ivec2 at;
    if (!Place(w, h, at)) {
        if (!reportedFull) {
            Log::Warning("#GlyphAtlas# Atlas full at " + std::to_string(width) + "x" + std::to_string(height) +
                         "; glyphs that do not fit are not drawn until it starts over");
            reportedFull = true;
        }
        ++dropped;
        // Not remembered: once the atlas starts over there is room again.
        glyphs.erase(packed);
        // The erase has left `out` dangling, so a shared blank is returned instead.
        static const AtlasGlyph blank;
        return blank;
    }
    for (int row = 0; row < h; ++row) {
        // A negative pitch means FreeType stored the rows bottom-up.
        const unsigned char* src = bm.pitch >= 0 ? bm.buffer + row * bm.pitch : bm.buffer + (h - 1 - row) * -bm.pitch;
        // Copied row by row because the bitmap's pitch and the atlas width differ.
        std::memcpy(&pixels[static_cast<size_t>(at.y + row) * static_cast<size_t>(width) + static_cast<size_t>(at.x)],
                    src, static_cast<size_t>(w));
    }
    out.rect = {at.x, at.y, w, h};
    // Also covers a Grow made by Place, which does not touch `version` itself.
    ++version;
    return out;
}
