/*
 * Decodes UTF-8 into code points and shapes them with HarfBuzz into glyphs measured in ems. Shape
 * replaces controls in a working copy, has Itemise cut the text into runs of one face and script,
 * and shapes the runs one after another into a single glyph list. Clusters index the whole code
 * point array, which lets TextLayout map glyphs back to characters. The HarfBuzz buffer is shared
 * between calls, so shaping must stay on one thread.
 */
#include "platform/ui/TextShaper.h"

#include <hb.h>

#include <string>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Line ends fall in here too, including U+2028 and U+2029; Shape turns these into spaces and
// IsWhitespace counts them as blank.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool IsNeutralScript(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

struct Run {
    int start, end;
    FontLibrary::ChainFace face;
    hb_script_t script;
};

// Splits into runs of one face and one script. Neutral code points (spaces, punctuation, digits,
// combining marks) stay with the face and script before them when that face has them, so a
// space inside Chinese does not cut a run in two.
std::vector<Run> Itemise(const std::vector<char32_t>& text, FontWeight weight, const FontLibrary& fonts) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    size_t n = text.size();
    std::vector<hb_script_t> scripts(n);
    // HB_SCRIPT_INVALID marks neutrals that have no strong script before them, for the backward
    // pass to fill.
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < n; ++i) {
        hb_script_t s = hb_unicode_script(unicode, text[i]);
        if (IsNeutralScript(s))
            s = last;
        else
            last = s;
        scripts[i] = s;
    }
    // Leading neutrals take the first strong script after them.
    hb_script_t next = HB_SCRIPT_COMMON;
    // In "1. abc" the first three code points become Latin here. Text with no strong script at all
    // ends up as HB_SCRIPT_COMMON. The index is tested before it is decremented, so the unsigned
    // counter stops at 0.
    for (size_t i = n; i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID)
            scripts[i] = next;
        else
            next = scripts[i];
    }

    std::vector<Run> runs;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        FontLibrary::ChainFace face;
        // Asks for the script again because scripts[i] already holds the resolved one.
        bool neutral = IsNeutralScript(hb_unicode_script(unicode, c));
        if (!runs.empty() && neutral && fonts.HasGlyph(runs.back().face.face, c))
            face = runs.back().face;
        else
            face = fonts.FaceFor(c, weight);
        int index = static_cast<int>(i);
        Run& back = runs.empty() ? runs.emplace_back(Run{index, index, face, scripts[i]}) : runs.back();
        // The first run is still empty here and must not be split. "Hi 你好" gives [0, 3) and [3, 5)
        // when the Latin face has a space.
        if (back.end > back.start && (back.face.face != face.face || back.face.synthesizeBold != face.synthesizeBold ||
                                      back.script != scripts[i])) {
            runs.push_back({index, index, face, scripts[i]});
        }
        // Goes through runs.back() because the push_back above may have moved the storage that
        // `back` refers to.
        runs.back().end = index + 1;
    }
    return runs;
}

}  // namespace

// Malformed input never fails: a bad sequence becomes U+FFFD and decoding goes on behind it.
std::vector<char32_t> TextShaper::DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        unsigned char b = byte(i);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int length;
        char32_t value;
        unsigned char lo = 0x80, hi = 0xBF;  // valid range of the second byte
        // C0 and C1 could only start overlong forms, so they fall to the last branch with stray
        // continuation bytes and F5 to FF.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            value = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            value = b & 0x0F;
            if (b == 0xE0)
                lo = 0xA0;  // overlong
            else if (b == 0xED)
                hi = 0x9F;  // surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            value = b & 0x07;
            if (b == 0xF0)
                lo = 0x90;  // overlong
            else if (b == 0xF4)
                hi = 0x8F;  // past U+10FFFF
        } else {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        size_t k = i + 1;
        bool complete = true;
        for (int j = 1; j < length; ++j, ++k) {
            unsigned char c = k < n ? byte(k) : 0;
            unsigned char l = j == 1 ? lo : 0x80, h = j == 1 ? hi : 0xBF;
            if (k >= n || c < l || c > h) {
                complete = false;
                break;
            }
            // E4 BD A0 goes 0x4, 0x13D, 0x4F60.
            value = (value << 6) | (c & 0x3F);
        }
        out.push_back(complete ? value : REPLACEMENT);
        // On failure k is at the byte that did not belong, which is then decoded afresh: E4 41
        // gives U+FFFD and "A".
        i = k;
    }
    return out;
}

// Decides what is blank for measuring and drawing, not where lines may break: no-break spaces
// count as well.
bool TextShaper::IsWhitespace(char32_t c) {
    if (IsControl(c)) return true;
    switch (c) {
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0x200B:
    case 0xFEFF:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

ShapedText TextShaper::Shape(std::vector<char32_t> codePoints, FontWeight weight, bool tabularFigures,
                             std::string_view language, const FontLibrary& fonts) {
    ShapedText out;
    out.codePoints = std::move(codePoints);
    const std::vector<char32_t>& text = out.codePoints;
    // Without fonts the code points are still returned, so the character count stays right while
    // the glyph list is empty.
    if (text.empty() || fonts.Chain(weight).empty()) return out;

    // Controls shape as spaces: HarfBuzz would draw them as boxes, and line ends are the line
    // breaker's business, not the font's.
    std::vector<uint32_t> shaping(text.begin(), text.end());
    // Replacing one for one keeps the indices equal to those of out.codePoints, which still holds
    // the real line ends.
    for (uint32_t& c : shaping) {
        if (IsControl(c)) c = ' ';
    }

    static hb_buffer_t* buffer = hb_buffer_create();
    hb_language_t lang = language.empty() ? hb_language_get_default()
                                          : hb_language_from_string(language.data(), static_cast<int>(language.size()));
    hb_feature_t features[1];
    unsigned featureCount = 0;
    if (tabularFigures)
        features[featureCount++] = {HB_TAG('t', 'n', 'u', 'm'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};

    out.glyphs.reserve(text.size());
    for (const Run& run : Itemise(text, weight, fonts)) {
        hb_font_t* font = fonts.ShapingFont(run.face.face);
        // Code points of a skipped run get no glyphs, and TextLayout then gives them no width.
        if (!font) continue;
        hb_buffer_clear_contents(buffer);
        // Passing the whole text with a range lets HarfBuzz see the neighbours, which matters for
        // joining scripts, and numbers clusters from the start of the text: run [3, 5) yields 3
        // and 4, not 0 and 1.
        hb_buffer_add_utf32(buffer, shaping.data(), static_cast<int>(shaping.size()), static_cast<unsigned>(run.start),
                            run.end - run.start);
        // Clearing the buffer also reset direction, script and language, so they are set again for
        // this run. Right-to-left runs return glyphs in visual order, with clusters descending.
        // Scripts without one fixed direction run left to right.
        hb_direction_t dir = hb_script_get_horizontal_direction(run.script);
        hb_buffer_set_direction(buffer, dir == HB_DIRECTION_INVALID ? HB_DIRECTION_LTR : dir);
        hb_buffer_set_script(buffer, run.script);
        hb_buffer_set_language(buffer, lang);
        hb_shape(font, buffer, features, featureCount);

        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        // Positions count 1/64 of a font unit: at 1000 units per em, an advance of 32000 is 0.5
        // em.
        float toEm = 1.0f / (64.0f * static_cast<float>(fonts.UnitsPerEm(run.face.face)));
        for (unsigned g = 0; g < count; ++g) {
            // After shaping, `codepoint` holds the glyph index in the face, no longer a character.
            out.glyphs.push_back({run.face.face, info[g].codepoint, run.face.synthesizeBold,
                                  static_cast<int>(info[g].cluster), static_cast<float>(pos[g].x_advance) * toEm,
                                  static_cast<float>(pos[g].x_offset) * toEm,
                                  static_cast<float>(pos[g].y_offset) * toEm});
        }
    }
    return out;
}
