/*
 * Lays out short texts with real fonts and checks the line count, quads, block size, chosen font
 * size and overflow flag that come back. The tests go through one helper that calls the layout
 * with the shared default fonts and an atlas belonging to the test. Where wrapping or sizing is at
 * stake, a separate measuring call has to agree with the layout. Font metrics are not hard-coded:
 * expectations are ranges, comparisons between two results, or counts that follow from the text.
 * Coordinates start at the rect's lower left corner, with y growing upwards.
 */
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextShaper.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

// Quads may reach a pixel or so past the advance box (side bearings, pixel snapping).
constexpr float INK_SLACK = 3.0f;

// GoogleTest builds a new fixture for each test, so the atlas starts fresh every time, while the
// font library is a reference to the one Default() hands out.
class TextLayoutTest : public testing::Test {
protected:
    FontLibrary& fonts = FontLibrary::Default();
    GlyphAtlas atlas;
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so missing fonts show up as
        // this one message and not as a string of odd layout failures.
        ASSERT_EQ(fonts.Chain(FontWeight::REGULAR).size(), 2u) << "default fonts missing (scripts/setup.sh)";
    }

    TextLayoutResult Lay(const std::string& text, const TextSettings& s, glm::vec2 rect) {
        return TextLayout::Layout(text, s, rect, 1.0f, atlas, fonts);
    }
    // Code point index of each line's first quad.
    static std::vector<int> LineStarts(const TextLayoutResult& r) {
        // -1 means no quad seen yet, and a line that draws nothing keeps it. Callers use the
        // values as text indices, so their texts must put a glyph on every line.
        std::vector<int> starts(static_cast<size_t>(r.lineCount), -1);
        for (const GlyphQuad& q : r.quads) {
            int& s = starts[static_cast<size_t>(q.line)];
            // Takes the smallest index instead of the first quad met, so the result does not
            // depend on the order in which a line's quads are stored.
            if (s < 0 || q.charIndex < s) s = q.charIndex;
        }
        return starts;
    }
    // Passes trivially when there are no quads, so it proves something only beside a check that
    // the text was drawn, such as a line or quad count.
    static void ExpectInside(const TextLayoutResult& r, glm::vec2 rect) {
        for (const GlyphQuad& q : r.quads) {
            EXPECT_GE(q.min.x, -INK_SLACK) << "char " << q.charIndex;
            EXPECT_LE(q.max.x, rect.x + INK_SLACK) << "char " << q.charIndex;
            EXPECT_GE(q.min.y, -INK_SLACK) << "char " << q.charIndex;
            EXPECT_LE(q.max.y, rect.y + INK_SLACK) << "char " << q.charIndex;
        }
    }
};

TEST_F(TextLayoutTest, LatinWrapsBetweenWordsAndMatchesMeasure) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    TextSettings s;
    s.alignment = TextAnchor::UPPER_LEFT;
    glm::vec2 rect{300, 1000};
    TextLayoutResult r = Lay(text, s, rect);
    EXPECT_GE(r.lineCount, 3);
    EXPECT_FALSE(r.overflows);
    EXPECT_EQ(r.charCount, static_cast<int>(text.size()));
    // The text has 43 characters, 8 of them spaces, which leaves 35 quads.
    EXPECT_EQ(r.quads.size(), text.size() - 8) << "spaces draw nothing";
    // Indexing the string by code point works only because this text is ASCII, one byte for each
    // code point.
    for (int start : LineStarts(r))
        EXPECT_TRUE(start == 0 || text[static_cast<size_t>(start) - 1] == ' ') << "line starts mid-word at " << start;
    ExpectInside(r, rect);
    glm::vec2 measured = TextLayout::Measure(text, s, rect.x, fonts);
    EXPECT_FLOAT_EQ(measured.x, r.size.x);
    EXPECT_FLOAT_EQ(measured.y, r.size.y);
    EXPECT_LE(r.size.x, rect.x);

    // A maximum width of 0 means no limit here, so even with wrap on the text measures as a single
    // line.
    glm::vec2 oneLine = TextLayout::Measure(text, s, 0.0f, fonts);
    EXPECT_GT(oneLine.x, rect.x * 2);
    // The wrapped block has at least three lines, so a single line must be less than half as high.
    EXPECT_LT(oneLine.y, r.size.y / 2);
    s.wrap = false;
    TextLayoutResult unwrapped = Lay(text, s, {oneLine.x + 1, 100});
    EXPECT_EQ(unwrapped.lineCount, 1);
    EXPECT_FLOAT_EQ(unwrapped.size.x, oneLine.x);
}

TEST_F(TextLayoutTest, CjkBreaksBetweenCharactersButNeverBeforeAClosingMark) {
    // 「今日は、いい天気ですね。」と彼は言った。我们明天去公园散步，好吗？
    const std::string text =
        "\xE3\x80\x8C\xE4\xBB\x8A\xE6\x97\xA5\xE3\x81\xAF\xE3\x80\x81\xE3\x81\x84\xE3\x81\x84\xE5\xA4\xA9"
        "\xE6\xB0\x97\xE3\x81\xA7\xE3\x81\x99\xE3\x81\xAD\xE3\x80\x82\xE3\x80\x8D\xE3\x81\xA8\xE5\xBD\xBC"
        "\xE3\x81\xAF\xE8\xA8\x80\xE3\x81\xA3\xE3\x81\x9F\xE3\x80\x82\xE6\x88\x91\xE4\xBB\xAC\xE6\x98\x8E"
        "\xE5\xA4\xA9\xE5\x8E\xBB\xE5\x85\xAC\xE5\x9B\xAD\xE6\x95\xA3\xE6\xAD\xA5\xEF\xBC\x8C\xE5\xA5\xBD"
        "\xE5\x90\x97\xEF\xBC\x9F";
    std::vector<char32_t> cps = TextShaper::DecodeUtf8(text);
    // The ideographic full stop, closing corner bracket and ideographic comma, then the full-width
    // comma and question mark. A new closing mark in the text has to be added here, or a line
    // starting with it goes unnoticed.
    const std::set<char32_t> closing = {0x3002, 0x300D, 0x3001, 0xFF0C, 0xFF1F};
    TextSettings s;
    s.fontSize = 40;
    s.alignment = TextAnchor::UPPER_LEFT;
    for (const char* language : {"ja", "zh"}) {
        s.language = language;
        for (int perLine = 3; perLine <= 12; ++perLine) {
            // The extra half unit keeps rounding from pushing out the last character of a line
            // that should just hold perLine of them.
            glm::vec2 rect{40.0f * static_cast<float>(perLine) + 0.5f, 2000};
            TextLayoutResult r = Lay(text, s, rect);
            SCOPED_TRACE(std::string(language) + " width " + std::to_string(perLine));
            EXPECT_EQ(r.charCount, static_cast<int>(cps.size()));
            EXPECT_EQ(r.quads.size(), cps.size());
            // Full-width characters all advance one em, so lines hold about perLine of them.
            EXPECT_GE(r.lineCount, static_cast<int>(cps.size()) / perLine);
            // A line may give up characters so that closing marks stay with the one before them;
            // the text even has two such marks in a row. With 34 code points and perLine 5,
            // between 34 / 5 = 6 and 34 / 3 + 1 = 12 lines pass. Starting at perLine 3 keeps this
            // divisor at 1 or more.
            EXPECT_LE(r.lineCount, static_cast<int>(cps.size()) / (perLine - 2) + 1);
            for (int start : LineStarts(r))
                EXPECT_EQ(closing.count(cps[static_cast<size_t>(start)]), 0u) << "line starts at " << start;
            ExpectInside(r, rect);
            glm::vec2 m = TextLayout::Measure(text, s, rect.x, fonts);
            EXPECT_FLOAT_EQ(m.y, r.size.y);
            EXPECT_LE(m.x, rect.x);
        }
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestWholeSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.wrap = false;
    // One line: the chosen size fits the width and one size more does not.
    for (float width : {200.0f, 300.0f, 440.0f}) {
        // The height has to be roomy enough that width alone stops the search; otherwise one size
        // more could still fit the width and the check below would fail.
        TextLayoutResult r = Lay("Hello there", s, {width, 500});
        ASSERT_GE(r.fontSize, s.minSize);
        ASSERT_LE(r.fontSize, s.maxSize);
        EXPECT_EQ(r.fontSize, std::floor(r.fontSize));
        // The copy still has bestFit on, so the two checks can both hold only if Measure works at
        // the given fontSize and does not search for a size itself.
        TextSettings at = s;
        at.fontSize = r.fontSize;
        EXPECT_LE(TextLayout::Measure("Hello there", at, 0, fonts).x, width);
        // At maxSize the search ends because of the cap, not the width, so nothing can be said
        // about the next size up.
        if (r.fontSize < s.maxSize) {
            at.fontSize = r.fontSize + 1;
            EXPECT_GT(TextLayout::Measure("Hello there", at, 0, fonts).x, width) << "width " << width;
        }
        EXPECT_FALSE(r.overflows);
    }
    // Wrapped text in a box: lands in range and fits both ways.
    s.wrap = true;
    const std::string body = "Slice the loaf into equal pieces before the tray runs out";
    for (glm::vec2 rect : {glm::vec2{600, 300}, glm::vec2{500, 500}, glm::vec2{900, 200}}) {
        TextLayoutResult r = Lay(body, s, rect);
        EXPECT_GE(r.fontSize, s.minSize);
        EXPECT_LE(r.fontSize, s.maxSize);
        EXPECT_FALSE(r.overflows);
        EXPECT_LE(r.size.x, rect.x);
        EXPECT_LE(r.size.y, rect.y);
        ExpectInside(r, rect);
    }
    // With room to spare the result is capped at maxSize and does not grow to fill the rect.
    EXPECT_EQ(Lay("Hi", s, {1000, 1000}).fontSize, s.maxSize);
    // Too much text: stops at the minimum, wraps and says so.
    TextLayoutResult tooMuch = Lay(body + " " + body + " " + body, s, {300, 100});
    EXPECT_EQ(tooMuch.fontSize, s.minSize);
    EXPECT_TRUE(tooMuch.overflows);
    EXPECT_GT(tooMuch.lineCount, 1);
}

TEST_F(TextLayoutTest, RightToLeftLinesDropTheirTrailingSpaces) {
    // Hebrew: in visual order a line's trailing space comes first and must not shift the line.
    const std::string text = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D "
                             "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    // A counted trailing space would push the line off one side or the other depending on the
    // anchor, so both edges are tried.
    for (TextAnchor anchor : {TextAnchor::UPPER_LEFT, TextAnchor::UPPER_RIGHT}) {
        TextSettings s;
        s.alignment = anchor;
        glm::vec2 rect{130, 1000};
        TextLayoutResult r = Lay(text, s, rect);
        // The text has four words, so four lines mean one word on each, and the first three lines
        // each end in a space that has to be dropped.
        EXPECT_EQ(r.lineCount, 4);
        ExpectInside(r, rect);
    }
}

TEST_F(TextLayoutTest, WordWiderThanTheRectIsCutSoItStaysInside) {
    TextSettings s;
    s.alignment = TextAnchor::UPPER_LEFT;
    glm::vec2 rect{200, 1000};
    TextLayoutResult r = Lay("Donaudampfschifffahrtsgesellschaft", s, rect);
    // More than two lines shows that the remainder of a cut word is cut again, not just split
    // once.
    EXPECT_GT(r.lineCount, 2);
    ExpectInside(r, rect);
    // Even narrower than one letter: one cluster per line, no endless loop.
    EXPECT_EQ(Lay("abc", s, {1, 1000}).lineCount, 3);
}

TEST_F(TextLayoutTest, BadInputLaysOutEmptyOrStaysFinite) {
    TextSettings s;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a plain "width <= 0" test would let the last rect
    // through; it has to be turned away like the empty and negative ones.
    for (glm::vec2 rect :
         {glm::vec2{0, 100}, glm::vec2{100, 0}, glm::vec2{-5, 100}, glm::vec2{100, -1}, glm::vec2{nan, 100}}) {
        TextLayoutResult r = Lay("Hello", s, rect);
        EXPECT_TRUE(r.quads.empty());
        EXPECT_EQ(r.lineCount, 0);
        // The code points are counted even when the rect leaves no room for a single line.
        EXPECT_EQ(r.charCount, 5);
    }
    EXPECT_TRUE(Lay("", s, {100, 100}).quads.empty());
    EXPECT_TRUE(Lay("   \n\t ", s, {100, 100}).quads.empty());
    s.fontSize = 0;
    EXPECT_TRUE(Lay("Hello", s, {100, 100}).quads.empty());
    // Absurd sizes stay finite: clamped, and a best-fit range that is not a number falls back.
    s.fontSize = 1e30f;
    TextLayoutResult huge = Lay("Hello", s, {100, 100});
    EXPECT_FALSE(huge.quads.empty());
    EXPECT_TRUE(huge.overflows);
    for (const GlyphQuad& q : huge.quads) EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y));
    s.bestFit = true;
    s.minSize = nan;
    s.maxSize = 1e30f;
    TextLayoutResult absurd = Lay("Hello", s, {100, 100});
    EXPECT_TRUE(std::isfinite(absurd.fontSize));
    EXPECT_FALSE(absurd.quads.empty());
    // The same settings serve the check below. With bestFit off the NaN minimum no longer matters,
    // and a normal fontSize makes sure that the empty result comes from the library having no
    // fonts.
    s.bestFit = false;

    FontLibrary none;
    s.fontSize = 44;
    TextLayoutResult r = TextLayout::Layout("Hello \xE6\xBC\xA2", s, {500, 500}, 1.0f, atlas, none);
    EXPECT_TRUE(r.quads.empty());
    EXPECT_EQ(TextLayout::Measure("Hello", s, 0, none), glm::vec2(0));
}

// The string literal is split because a hex escape takes in every hex digit after it: "\xA2a"
// would be read as one escape, and so would "\xFFc".
TEST_F(TextLayoutTest, QuadsCarryCodePointIndicesAndLines) {
    TextSettings s;
    s.alignment = TextAnchor::UPPER_LEFT;
    // é (2 bytes) 漢 (3 bytes) a, space, tab, line feed, b; invalid byte then c.
    TextLayoutResult r = Lay("\xC3\xA9\xE6\xBC\xA2"
                             "a \t\nb\xFF"
                             "c",
                             s, {1000, 1000});
    std::vector<std::pair<int, int>> got;
    for (const GlyphQuad& q : r.quads) got.push_back({q.charIndex, q.line});
    std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {6, 1}, {7, 1}, {8, 1}};
    EXPECT_EQ(got, expected) << "U+FFFD at 7 draws as a glyph";
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_EQ(r.charCount, 9);
}

TEST_F(TextLayoutTest, AlignsTheBlockInsideTheRect) {
    struct Case {
        TextAnchor anchor;
        float x, y;  // where the block's centre should be, as fractions of the free space
    };
    const Case cases[] = {
        {TextAnchor::UPPER_LEFT, 0, 1}, {TextAnchor::MIDDLE_CENTER, 0.5f, 0.5f}, {TextAnchor::LOWER_RIGHT, 1, 0}};
    glm::vec2 rect{800, 600};
    for (const Case& c : cases) {
        TextSettings s;
        s.alignment = c.anchor;
        TextLayoutResult r = Lay("Coins 1234", s, rect);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const GlyphQuad& q : r.quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        // A block of 200 x 50 would leave 600 x 550 free: UPPER_LEFT then centres it at (100, 575)
        // and LOWER_RIGHT at (700, 25).
        glm::vec2 free = rect - r.size;
        glm::vec2 centre = (lo + hi) * 0.5f;
        EXPECT_NEAR(centre.x, free.x * c.x + r.size.x * 0.5f, 4.0f) << static_cast<int>(c.anchor);
        // The quads show where the ink is, while r.size also covers bearings and line height. Ink
        // rarely sits in the exact middle of its line, so the vertical tolerance grows with the
        // block's height.
        EXPECT_NEAR(centre.y, free.y * c.y + r.size.y * 0.5f, 0.2f * r.size.y) << static_cast<int>(c.anchor);
    }
}

}  // namespace
