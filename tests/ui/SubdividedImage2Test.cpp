#include "ui/SubdividedImage2.h"
#include "platform/ui/Sprite.h"
#include "ui/UiTestCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Quillfen::Utils::SubdividedImage2;
using Mode = SubdividedImage2::Mode;

namespace {

// A 100x100 picture with the given borders (left, bottom, right, top) in pixels.
std::shared_ptr<Sprite> SlicedSprite(glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->name = "bar";
    s->sizePixels = {100, 100};
    s->borderPixels = border;
    s->innerUV = {border.x / 100, border.y / 100, 1 - border.z / 100, 1 - border.w / 100};
    return s;
}

// One quad of a mesh: its corners and texture corners.
struct QuadView {
    glm::vec2 min, max, uvMin, uvMax;
    glm::vec4 color;
};

std::vector<QuadView> Quads(const UiMesh& mesh) {
    std::vector<QuadView> out;
    for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4)
        out.push_back({mesh.vertices[i].position, mesh.vertices[i + 2].position, mesh.vertices[i].uv,
                       mesh.vertices[i + 2].uv, mesh.vertices[i].color});
    return out;
}

class SubdividedImage2Test : public UiTestCanvas {
protected:
    SubdividedImage2* Make(glm::vec2 size, Mode mode, int subdivide, glm::vec4 border) {
        RectTransform& node = Node("Bar", {0, 0}, size);
        node.SetPivot({0.0f, 0.0f});  // rectangle space starts at the corner
        auto* img = node.GetSceneObject().AddComponent<SubdividedImage2>();
        img->SetMode(mode);
        img->SetSubdivide(subdivide);
        img->SetSprite(SlicedSprite(border));
        return img;
    }
    std::vector<QuadView> Build(SubdividedImage2* img) {
        Canvas::UpdateAll(true);
        return Quads(img->GetMesh(canvas->ScaleFactor()));
    }
};

TEST_F(SubdividedImage2Test, TiledBarAtHalfFillCollapsesItsRightAndUpperHalvesOntoTheLimits) {
    SubdividedImage2* img = Make({400, 100}, Mode::TILE_HORIZONTAL, 4, {10, 10, 10, 10});
    img->SetFill(0.5f);
    auto quads = Build(img);
    ASSERT_EQ(quads.size(), 4u * 9u);
    const float U = 200, V = 50;
    for (size_t q = 0; q < quads.size(); ++q) {
        EXPECT_LE(quads[q].max.x, U);
        EXPECT_LE(quads[q].max.y, V);
        // Cells 2 and 3 lie wholly past the limit: flat on it, texture range kept.
        if (q >= 18) {
            EXPECT_EQ(quads[q].min.x, U);
            EXPECT_EQ(quads[q].max.x, U);
        }
        // The top row of pieces (from 90 to 100) collapses onto the height limit.
        if (q % 3 == 2) {
            EXPECT_EQ(quads[q].min.y, V);
        }
    }
    // Cell 1's pieces keep their places (100 + 0, 10, 90) and their texture corners.
    EXPECT_EQ(quads[9].min, glm::vec2(100, 0));
    EXPECT_EQ(quads[9 + 3].min.x, 110.0f);
    EXPECT_EQ(quads[9 + 8].uvMax, glm::vec2(1, 1));
    EXPECT_EQ(quads[27 + 8].uvMin, glm::vec2(0.9f, 0.9f));

    img->SetMode(Mode::TILE_VERTICAL);
    img->SetFill(1.0f);
    img->SetFillBorder(false);  // centres only, one per cell
    quads = Build(img);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[3].min, glm::vec2(10, 75 + 10));
    EXPECT_EQ(quads[3].max, glm::vec2(390, 100 - 10));
}

TEST_F(SubdividedImage2Test, FilledBarOfFourSegmentsAtSixTenthsCutsTheThirdAndDropsTheFourth) {
    SubdividedImage2* img = Make({400, 100}, Mode::FILL_HORIZONTAL, 4, {20, 10, 20, 10});
    img->SetFill(0.6f);
    auto quads = Build(img);
    // Left middle, three pieces for each of segments 0-2, the two left corners; no right cap.
    ASSERT_EQ(quads.size(), 1u + 3u * 3u + 2u);
    EXPECT_EQ(quads[0].min, glm::vec2(0, 10));
    EXPECT_EQ(quads[0].max, glm::vec2(20, 90));
    const float segments[3][2] = {{20, 100}, {100, 200}, {200, 240}};
    for (int s = 0; s < 3; ++s) {
        for (int piece = 0; piece < 3; ++piece) {
            const QuadView& q = quads[static_cast<size_t>(1 + s * 3 + piece)];
            EXPECT_NEAR(q.min.x, segments[s][0], 1e-3f) << s;
            EXPECT_NEAR(q.max.x, segments[s][1], 1e-3f) << s;
            EXPECT_FLOAT_EQ(q.uvMin.x, 0.2f);  // segment pieces keep their whole texture range
            EXPECT_FLOAT_EQ(q.uvMax.x, 0.8f);
        }
    }
    for (const QuadView& q : quads) EXPECT_LE(q.max.x, 240.0f + 1e-3f);
    // The left corners lie wholly inside the fill: their whole cap texture.
    EXPECT_EQ(quads[10].max, glm::vec2(20, 10));
    EXPECT_EQ(quads[10].uvMax, glm::vec2(0.2f, 0.1f));

    // Full: the right cap and its corners too; fill 0.03 cuts the left cap's texture at 12 of 20.
    img->SetFill(1.0f);
    EXPECT_EQ(Build(img).size(), 1u + 4u * 3u + 1u + 4u);
    img->SetFill(0.03f);
    quads = Build(img);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR(quads[1].max.x, 12.0f, 1e-4f);
    EXPECT_NEAR(quads[1].uvMax.x, 0.12f, 1e-6f);

    // A picture of 2 pixels per unit has caps half as wide; the segments still fill the bar.
    auto dense = SlicedSprite({20, 10, 20, 10});
    dense->pixelsPerUnit = 2.0f;
    img->SetSprite(dense);
    img->SetFill(1.0f);
    quads = Build(img);
    ASSERT_EQ(quads.size(), 18u);
    EXPECT_EQ(quads[0].max, glm::vec2(10, 95));          // left middle: cap 10 wide, between caps 5 high
    EXPECT_NEAR(quads[1 + 3 * 3].max.x, 390.0f, 1e-3f);  // the last segment ends at the right cap
    EXPECT_NEAR(quads[13].min.x, 390.0f, 1e-3f);         // the right middle starts there
    EXPECT_NEAR(quads[13].max.x, 400.0f, 1e-3f);
}

TEST_F(SubdividedImage2Test, CellColumnPastItsColoursKeepsTheLastForTheRestAndTheTopCap) {
    SubdividedImage2* img = Make({100, 500}, Mode::CELL_VERTICAL, 5, {10, 10, 10, 10});
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    img->SetColors({red, green, blue});
    auto quads = Build(img);
    // Bottom centre, three pieces per cell, top centre, four corners.
    ASSERT_EQ(quads.size(), 1u + 5u * 3u + 1u + 4u);
    EXPECT_EQ(quads[0].color, red);
    const glm::vec4 cellColours[5] = {red, green, blue, blue, blue};
    for (int j = 0; j < 5; ++j)
        for (int piece = 0; piece < 3; ++piece)
            EXPECT_EQ(quads[static_cast<size_t>(1 + j * 3 + piece)].color, cellColours[j]) << j;
    EXPECT_EQ(quads[16].color, blue);  // top cap
    EXPECT_EQ(quads[16].min, glm::vec2(10, 490));
    EXPECT_EQ(quads[17].color, red);   // bottom-left
    EXPECT_EQ(quads[18].color, blue);  // top-left
    EXPECT_EQ(quads[19].color, blue);  // top-right
    EXPECT_EQ(quads[20].color, red);   // bottom-right
    // Cells are cut at 100 units each, inside the caps.
    EXPECT_EQ(quads[1].min.y, 10.0f);
    EXPECT_EQ(quads[1].max.y, 100.0f);
    EXPECT_EQ(quads[13].max.y, 490.0f);

    img->SetColors({});  // no colours: the graphic's own
    img->SetColor({0.5f, 0.5f, 0.5f, 1});
    for (const QuadView& q : Build(img)) EXPECT_EQ(q.color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(SubdividedImage2Test, AnyModeWithoutAPictureDrawsThePlainQuad) {
    for (Mode mode :
         {Mode::DEFAULT, Mode::TILE_HORIZONTAL, Mode::TILE_VERTICAL, Mode::FILL_HORIZONTAL, Mode::CELL_VERTICAL}) {
        SubdividedImage2* img = Make({300, 80}, mode, 3, {10, 10, 10, 10});
        img->SetSprite(nullptr);
        auto quads = Build(img);
        ASSERT_EQ(quads.size(), 1u) << static_cast<int>(mode);
        EXPECT_EQ(quads[0].min, glm::vec2(0, 0));
        EXPECT_EQ(quads[0].max, glm::vec2(300, 80));
        SceneObject::DestroyImmediate(&img->GetSceneObject());
    }
}

// A side without a border (or a cap squeezed away by the spacing) used to divide the corner's
// texture by a zero width; and a subdivision of 0 divided the bar by zero.
TEST_F(SubdividedImage2Test, NoSideBorderAndAZeroCountStillGiveFiniteMeshes) {
    struct Case {
        Mode mode;
        glm::vec4 border;
        int subdivide;
        float spacing;
    };
    const Case cases[] = {
        {Mode::FILL_HORIZONTAL, {0, 10, 0, 10}, 4, 0},
        {Mode::FILL_HORIZONTAL, {20, 10, 20, 10}, 4, 100},  // spacing as wide as a segment: L = 0
        {Mode::FILL_HORIZONTAL, {20, 10, 20, 10}, 0, 0},
        {Mode::CELL_VERTICAL, {10, 0, 10, 0}, 0, 0},
        {Mode::TILE_HORIZONTAL, {10, 10, 10, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        SubdividedImage2* img = Make({400, 100}, c.mode, c.subdivide, c.border);
        img->SetSpacing(c.spacing);
        img->SetFill(0.5f);
        auto quads = Build(img);
        EXPECT_FALSE(quads.empty());
        for (const QuadView& q : quads) {
            for (float v : {q.min.x, q.min.y, q.max.x, q.max.y, q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y})
                EXPECT_TRUE(std::isfinite(v)) << static_cast<int>(c.mode) << " subdivide " << c.subdivide;
        }
        EXPECT_EQ(img->Subdivide(), std::max(1, c.subdivide));
        SceneObject::DestroyImmediate(&img->GetSceneObject());
    }
}

}  // namespace
