/*
 * Lays out text against small glyph atlases and looks at the pixels, rectangles and counters left
 * behind. Layout is what fills an atlas: a glyph not yet held is drawn into it, and the resulting
 * quads carry its rectangle. The tests cover growth without moving earlier glyphs, reuse of glyphs
 * already drawn, and starting over when the size limit is reached. Rectangles belong to one
 * generation of the atlas, so they are compared only while that generation lasts.
 */
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

class GlyphAtlasTest : public testing::Test {
protected:
    FontLibrary& fonts = FontLibrary::Default();
    void SetUp() override { ASSERT_GE(fonts.FaceCount(), 1) << "default fonts missing (scripts/setup.sh)"; }

    // The box is far larger than these short texts need, so a lack of quads comes from the atlas
    // and not from the layout's room.
    TextLayoutResult Lay(GlyphAtlas& atlas, const std::string& text, float size) {
        TextSettings s;
        s.fontSize = size;
        return TextLayout::Layout(text, s, {4000, 4000}, 1.0f, atlas, fonts);
    }
    // Copies one glyph's rectangle out row by row; z and w hold width and height, and a pixel's
    // index is y * atlas width + x. Being a copy, it can still be compared after the atlas has
    // grown.
    static std::vector<uint8_t> PixelsOf(const GlyphAtlas& atlas, glm::ivec4 r) {
        std::vector<uint8_t> out;
        for (int y = r.y; y < r.y + r.w; ++y)
            for (int x = r.x; x < r.x + r.z; ++x)
                out.push_back(atlas.Pixels()[static_cast<size_t>(y * atlas.Size().x + x)]);
        return out;
    }
};

TEST_F(GlyphAtlasTest, GrowsKeepingEarlierGlyphsAndPadsEveryGlyph) {
    GlyphAtlas atlas(128, 32, 4096);
    TextLayoutResult first = Lay(atlas, "Ag", 40);
    ASSERT_EQ(first.quads.size(), 2u);
    std::vector<std::vector<uint8_t>> before;
    for (const GlyphQuad& q : first.quads) before.push_back(PixelsOf(atlas, q.atlasRect));

    // None of the characters of the first text appear here. A shared glyph would put the same
    // rectangle into the list twice and fail the check for gaps.
    TextLayoutResult more = Lay(atlas, "BCDEFHIJKLMNOPQRSTUVWXYZ \xE6\xBC\xA2\xE5\xAD\x97\xED\x95\x9C\xEA\xB8\x80", 40);
    EXPECT_GT(atlas.Size().y, 32);
    EXPECT_EQ(atlas.Size().x, 128);
    EXPECT_EQ(atlas.Pixels().size(), static_cast<size_t>(atlas.Size().x * atlas.Size().y));
    TextLayoutResult again = Lay(atlas, "Ag", 40);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(again.quads[i].atlasRect, first.quads[i].atlasRect);
        EXPECT_EQ(PixelsOf(atlas, again.quads[i].atlasRect), before[i]);
    }

    std::vector<glm::ivec4> rects;
    for (const GlyphQuad& q : first.quads) rects.push_back(q.atlasRect);
    for (const GlyphQuad& q : more.quads) rects.push_back(q.atlasRect);
    for (size_t i = 0; i < rects.size(); ++i) {
        glm::ivec4 a = rects[i];
        // One free pixel is kept along each border of the atlas.
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.z, atlas.Size().x - 1);
        EXPECT_LE(a.y + a.w, atlas.Size().y - 1);
        for (size_t j = i + 1; j < rects.size(); ++j) {
            glm::ivec4 b = rects[j];
            // Two glyphs are apart if one free pixel column or row lies between them. A glyph at x
            // = 1, 20 wide, lets its right neighbour start at 1 + 20 + 1 = 22 at the earliest.
            bool apart = a.x + a.z + 1 <= b.x || b.x + b.z + 1 <= a.x || a.y + a.w + 1 <= b.y || b.y + b.w + 1 <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " touch";
        }
    }
}

TEST_F(GlyphAtlasTest, RasterisesEachGlyphOncePerSize) {
    GlyphAtlas atlas;
    const std::string text = "Level 12 \xE6\xBC\xA2\xE5\xAD\x97";
    Lay(atlas, text, 44);
    uint64_t version = atlas.Version();
    int count = atlas.GlyphCount();
    // A full copy, so that the comparison after the second layout covers the whole bitmap and not
    // just the counters.
    std::vector<uint8_t> pixels = atlas.Pixels();
    TextLayoutResult second = Lay(atlas, text, 44);
    EXPECT_FALSE(second.quads.empty());
    EXPECT_EQ(atlas.Version(), version);
    EXPECT_EQ(atlas.GlyphCount(), count);
    EXPECT_EQ(atlas.Pixels(), pixels);

    Lay(atlas, text, 45);
    EXPECT_NE(atlas.Version(), version) << "another pixel size is another bitmap";
    // Bold synthesis for the CJK face is part of the key.
    int plain = atlas.GlyphCount();
    TextSettings bold;
    bold.weight = FontWeight::BOLD;
    bold.fontSize = 44;
    // The same character was already drawn at size 44 in the regular weight, so the one added
    // glyph is due to the bold weight alone.
    TextLayout::Layout("\xE6\xBC\xA2", bold, {500, 500}, 1.0f, atlas, fonts);
    EXPECT_EQ(atlas.GlyphCount(), plain + 1);
}

TEST_F(GlyphAtlasTest, FullAtlasStartsOverAtMostOncePerIntervalAndKeepsQuadsValid) {
    // The height can grow from 32 to 64 and no further, too little for 26 letters at this size.
    // The interval of an hour rules out a second start within the test.
    GlyphAtlas atlas(64, 32, 64, std::chrono::hours(1));
    LogCapture log;
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    TextLayoutResult r = Lay(atlas, text, 40);
    EXPECT_EQ(atlas.Size(), glm::ivec2(64, 64));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#GlyphAtlas# Atlas full"), 2) << "once before, once after starting over";
    EXPECT_TRUE(log.HasText("starting over"));
    uint64_t generation = atlas.Generation();
    EXPECT_EQ(generation, 2u) << "started over once";
    // The quads come from the fresh atlas, drawn again after it started over: a quad from before
    // would point at cleared pixels.
    ASSERT_FALSE(r.quads.empty());
    // A glyph that finds no room leaves no quad, so there are fewer quads than letters.
    EXPECT_LT(r.quads.size(), text.size());
    for (const GlyphQuad& q : r.quads) {
        std::vector<uint8_t> px = PixelsOf(atlas, q.atlasRect);
        EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](uint8_t v) { return v > 0; })) << "char " << q.charIndex;
    }
    TextLayoutResult again = Lay(atlas, text, 40);
    EXPECT_EQ(again.quads.size(), r.quads.size());
    for (size_t i = 0; i < r.quads.size(); ++i) EXPECT_EQ(again.quads[i].atlasRect, r.quads[i].atlasRect);
    EXPECT_EQ(atlas.Generation(), generation) << "within the interval it does not start over again";
    EXPECT_GT(atlas.Dropped(), 0);

    // Clearing also begins a new generation, forgets the dropped count and returns to the first
    // height of 32.
    atlas.Clear();
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_EQ(atlas.GlyphCount(), 0);
    EXPECT_EQ(atlas.Dropped(), 0);
    EXPECT_EQ(atlas.Size(), glm::ivec2(64, 32));
}

TEST_F(GlyphAtlasTest, FullAtlasStartsOverForANewScreenAfterTheInterval) {
    // With an interval of zero, the earlier start never holds back the next one.
    GlyphAtlas atlas(64, 32, 64, std::chrono::milliseconds(0));
    TextLayoutResult first = Lay(atlas, "ABCDEFGHIJKLMNOP", 40);
    uint64_t generation = atlas.Generation();
    // A different text that alone fits: the atlas starts over and draws all of it.
    TextLayoutResult second = Lay(atlas, "xyz", 40);
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_EQ(second.quads.size(), 3u);
    EXPECT_EQ(atlas.Dropped(), 0);
}

}  // namespace
