#pragma once
#include "platform/ui/FontLibrary.h"

#include <cstdint>
#include <string_view>
#include <vector>

// One glyph out of HarfBuzz. Lengths are in ems (multiply by the font size), x right, y up.
struct ShapedGlyph {
    int face = -1;
    uint32_t glyph = 0;  // 0 is the face's .notdef box
    bool synthesizeBold = false;
    int cluster = 0;  // index of the first code point this glyph draws
    float advance = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
};

struct ShapedText {
    std::vector<char32_t> codePoints;
    // Runs in logical order; inside a right-to-left run, glyphs in visual order (as HarfBuzz
    // gives them). No bidirectional reordering between runs.
    std::vector<ShapedGlyph> glyphs;
};

// Shapes text with HarfBuzz over FreeType faces: the text is split into runs of one face (per
// code point fallback through the weight's chain) and one script and direction; kerning and
// ligatures are what HarfBuzz applies by default. Main thread only (one shaping buffer is reused).
class TextShaper {
public:
    // UTF-8 to code points. Each maximal invalid sequence (a stray continuation byte, a truncated
    // or overlong sequence, an encoded surrogate, a value past U+10FFFF) becomes one U+FFFD.
    static std::vector<char32_t> DecodeUtf8(std::string_view utf8);

    // Spaces, tabs, line ends and the other blank code points: they take no quad, and a line's
    // trailing ones do not count towards its width.
    static bool IsWhitespace(char32_t codePoint);

    static ShapedText Shape(std::vector<char32_t> codePoints, FontWeight weight, bool tabularFigures,
                            std::string_view language, const FontLibrary& fonts);
};
