/*
 * Checks the two steps that come before layout: decoding UTF-8 into code points, and shaping those
 * into glyphs with a face, cluster and advance. The decoding cases need no fonts and compare whole
 * results. The shaping tests use the default library, whose chain for a weight holds the primary
 * face first and the CJK fallback second.
 */
#include "platform/ui/TextShaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char32_t FFFD = 0xFFFD;

TEST(TextShaperTest, DecodesUtf8AndReplacesEachInvalidSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // One U+FFFD replaces the longest start of a sequence that could still have become valid. E6
    // BC is such a start, so it gives one mark, but 80 can never follow E0, so E0 80 80 gives
    // three. The NUL case passes its length because a plain literal would end at the NUL.
    const Case cases[] = {
        {"valid, 1 to 4 bytes", "a\xC3\xA9\xE6\xBC\xA2\xF0\x9F\x98\x80", {U'a', 0xE9, 0x6F22, 0x1F600}},
        {"stray continuation",
         "\x80"
         "a",
         {FFFD, U'a'}},
        {"truncated at the end", "a\xC3", {U'a', FFFD}},
        {"truncated before ASCII",
         "\xE6\xBC"
         "a",
         {FFFD, U'a'}},
        {"overlong 2-byte", "\xC0\xAF", {FFFD, FFFD}},
        {"overlong 3-byte", "\xE0\x80\x80", {FFFD, FFFD, FFFD}},
        {"encoded surrogate", "\xED\xA0\x80", {FFFD, FFFD, FFFD}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {FFFD, FFFD, FFFD, FFFD}},
        {"never valid byte",
         "\xFF"
         "b",
         {FFFD, U'b'}},
        {"embedded NUL", std::string("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextShaper::DecodeUtf8(c.bytes), c.expected) << c.name;
}

class TextShaperFonts : public testing::Test {
protected:
    FontLibrary& fonts = FontLibrary::Default();
    void SetUp() override {
        ASSERT_EQ(fonts.Chain(FontWeight::REGULAR).size(), 2u) << "default fonts missing (scripts/setup.sh)";
    }
    // Indexing the chain is valid only because SetUp has insisted on two entries; it checks the
    // regular weight, and the bold chain is taken to match.
    int Primary(FontWeight w) const { return fonts.Chain(w)[0].face; }
    int Cjk(FontWeight w) const { return fonts.Chain(w)[1].face; }
};

TEST_F(TextShaperFonts, FallsBackPerGlyphToTheCjkFaceAndDrawsTheBoxForUnassigned) {
    // Latin, Han, kana, Hangul, then U+0378 (unassigned) which no face has.
    std::vector<char32_t> text =
        TextShaper::DecodeUtf8("A\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xE3\x81\xAA\xED\x95\x9C\xEA\xB8\x80\xCD\xB8");
    for (FontWeight weight : {FontWeight::REGULAR, FontWeight::BOLD}) {
        ShapedText s = TextShaper::Shape(text, weight, false, "", fonts);
        ASSERT_EQ(s.glyphs.size(), 8u);
        EXPECT_EQ(s.glyphs[0].face, Primary(weight));
        EXPECT_NE(s.glyphs[0].glyph, 0u);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(s.glyphs[static_cast<size_t>(i)].face, Cjk(weight)) << "glyph " << i;
            EXPECT_NE(s.glyphs[static_cast<size_t>(i)].glyph, 0u) << "glyph " << i;
            // The CJK glyphs are expected to ask for synthetic bold at the bold weight and not at
            // the regular one.
            EXPECT_EQ(s.glyphs[static_cast<size_t>(i)].synthesizeBold, weight == FontWeight::BOLD);
            EXPECT_EQ(s.glyphs[static_cast<size_t>(i)].cluster, i);
        }
        // When no face has the character, it goes back to the first face in the chain instead of
        // staying with the last one tried.
        EXPECT_EQ(s.glyphs[7].face, Primary(weight));
        EXPECT_EQ(s.glyphs[7].glyph, 0u) << "unassigned code point draws .notdef";
        EXPECT_GT(s.glyphs[7].advance, 0.0f);
    }
}

TEST_F(TextShaperFonts, SpacesInsideCjkStayInItsRunAndKerningApplies) {
    ShapedText cjk =
        TextShaper::Shape(TextShaper::DecodeUtf8("\xE4\xBD\xA0 \xE5\xA5\xBD"), FontWeight::REGULAR, false, "zh", fonts);
    ASSERT_EQ(cjk.glyphs.size(), 3u);
    // The space sits between two Han characters and must take their face; switching to the primary
    // face for it would split the run in three.
    EXPECT_EQ(cjk.glyphs[1].face, Cjk(FontWeight::REGULAR));

    // Each call shapes its string alone, so "A" and "V" measured apart have no neighbour to kern
    // against, and only the pair can come out narrower.
    auto width = [&](const char* s) {
        float w = 0;
        for (const ShapedGlyph& g :
             TextShaper::Shape(TextShaper::DecodeUtf8(s), FontWeight::REGULAR, false, "", fonts).glyphs)
            w += g.advance;
        return w;
    };
    EXPECT_LT(width("AV"), width("A") + width("V")) << "HarfBuzz kerning";
}

}  // namespace
