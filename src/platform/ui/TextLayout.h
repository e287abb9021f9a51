#pragma once
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

enum class TextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT
};

struct TextSettings {
    float fontSize = 44;  // canvas units
    FontWeight weight = FontWeight::REGULAR;
    TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
    bool wrap = true;      // wrap at the rect width on Unicode line-break opportunities
    bool bestFit = false;  // the largest whole size in [minSize, maxSize] that fits the rect
    float minSize = 30, maxSize = 84;
    float lineSpacing = 1.0f;     // multiple of the primary face's line height
    bool tabularFigures = false;  // OpenType "tnum", so counters do not jitter
    std::string language;         // "", "en", "zh", "ja", "ko" or the game's "ZH-CN", "JP"...: line-breaking and
                                  // shaping tailoring
};

// One drawn glyph.
struct GlyphQuad {
    glm::vec2 min{0}, max{0};  // corners in the rect's space: origin at its bottom left, y up, canvas units
    glm::ivec4 atlasRect{0};   // x, y, w, h in atlas pixels, y from the atlas's top row (see GlyphAtlas); the
                               // quad's top edge (max.y) shows atlas row y
    int charIndex = 0;         // code point index in the source (the first one of a ligature)
    int line = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    float fontSize = 0;  // the size used (after best fit)
    glm::vec2 size{0};   // width and height of the laid-out block, canvas units
    int lineCount = 0;
    int charCount = 0;       // code points in the source
    bool overflows = false;  // does not fit the rect (with best fit: not even at minSize)
};

// Lays out UTF-8 text in a rect: shaping (HarfBuzz), per-glyph font fallback, Unicode line
// breaking, best fit and alignment; glyphs come from a shared atlas. CPU only, main thread only.
// Shaped text is cached per string, weight, figures and language (shaping does not depend on the
// size, so best fit and resizes reuse it).
class TextLayout {
public:
    // pixelsPerUnit: screen pixels per canvas unit. Glyphs are rasterised at
    // round(fontSize * pixelsPerUnit) pixels and placed on whole pixels of the rect's space, so
    // they are crisp when the rect's corner sits on a pixel. A zero or negative rect, an empty
    // text, a font size that is not positive or a library without fonts lay out as empty.
    static TextLayoutResult Layout(std::string_view utf8, const TextSettings& settings, glm::vec2 rectSize,
                                   float pixelsPerUnit, GlyphAtlas& atlas, FontLibrary& fonts);

    // The block's preferred size at settings.fontSize (best fit is not applied): unwrapped when
    // maxWidth <= 0 or wrapping is off, otherwise wrapped at maxWidth.
    static glm::vec2 Measure(std::string_view utf8, const TextSettings& settings, float maxWidth, FontLibrary& fonts);

    // Drops the cache of shaped text (tests, or after fonts change underneath).
    static void ClearCache();
};
