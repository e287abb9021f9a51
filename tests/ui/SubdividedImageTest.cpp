#include "ui/SubdividedImage.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "support/LogCapture.h"
#include "ui/UiTestCanvas.h"

#include <gtest/gtest.h>

#include <memory>

using Quillfen::Utils::SubdividedImage;

namespace {

// A 100x100 picture with the given borders (left, bottom, right, top) in pixels.
std::shared_ptr<Sprite> SlicedSprite(glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->name = "frame";
    s->sizePixels = {100, 100};
    s->borderPixels = border;
    s->innerUV = {border.x / 100, border.y / 100, 1 - border.z / 100, 1 - border.w / 100};
    return s;
}

class SubdividedImageTest : public UiTestCanvas {
protected:
    SubdividedImage* Make(glm::vec2 size) {
        RectTransform& node = Node("Frames", {0, 0}, size);
        node.SetPivot({0.0f, 0.0f});  // rectangle space starts at the corner
        auto* img = node.GetSceneObject().AddComponent<SubdividedImage>();
        Canvas::UpdateAll(true);
        return img;
    }
    const UiMesh& Mesh(SubdividedImage* img) {
        Canvas::UpdateAll(true);
        return img->GetMesh(canvas->ScaleFactor());
    }
};

TEST_F(SubdividedImageTest, EveryCellIsACompleteNineSliceWithTheWholeRectanglesBorders) {
    SubdividedImage* img = Make({300, 60});
    img->SetSprite(SlicedSprite({20, 10, 20, 10}));
    img->SetSubdivideX(3);
    const UiMesh& mesh = Mesh(img);
    ASSERT_EQ(mesh.vertices.size(), 3u * 9u * 4u);
    ASSERT_EQ(mesh.indices.size(), 3u * 9u * 6u);
    const float xStops[4] = {0, 20, 80, 100}, yStops[4] = {0, 10, 50, 60};
    const float uStops[4] = {0, 0.2f, 0.8f, 1}, vStops[4] = {0, 0.1f, 0.9f, 1};
    for (int k = 0; k < 3; ++k) {
        for (int a = 0; a < 3; ++a) {
            for (int c = 0; c < 3; ++c) {
                const UiVertex* q = &mesh.vertices[static_cast<size_t>((k * 9 + a * 3 + c) * 4)];
                // Vertices in the order (x0, y0), (x0, y1), (x1, y1), (x1, y0).
                EXPECT_EQ(q[0].position, glm::vec2(k * 100 + xStops[a], yStops[c]));
                EXPECT_EQ(q[2].position, glm::vec2(k * 100 + xStops[a + 1], yStops[c + 1]));
                EXPECT_EQ(q[1].position, glm::vec2(q[0].position.x, q[2].position.y));
                EXPECT_EQ(q[3].position, glm::vec2(q[2].position.x, q[0].position.y));
                EXPECT_EQ(q[0].uv, glm::vec2(uStops[a], vStops[c]));
                EXPECT_EQ(q[2].uv, glm::vec2(uStops[a + 1], vStops[c + 1]));
            }
        }
    }
    EXPECT_EQ(std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6),
              (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));

    // Without the centre each cell keeps its eight border pieces; two rows double the cells.
    img->SetFillCenter(false);
    img->SetSubdivideY(2);
    EXPECT_EQ(Mesh(img).vertices.size(), 6u * 8u * 4u);
}

TEST_F(SubdividedImageTest, ACountBelowOneCountsAsOneAndNoPictureDrawsThePlainQuad) {
    SubdividedImage* img = Make({200, 100});
    img->SetSubdivideX(0);
    img->SetSubdivideY(-3);
    EXPECT_EQ(img->SubdivideX(), 1);
    EXPECT_EQ(img->SubdivideY(), 1);
    const UiMesh& plain = Mesh(img);
    ASSERT_EQ(plain.vertices.size(), 4u);
    EXPECT_EQ(plain.vertices[0].position, glm::vec2(0, 0));
    EXPECT_EQ(plain.vertices[2].position, glm::vec2(200, 100));
    img->SetSprite(SlicedSprite({20, 20, 20, 20}));
    EXPECT_EQ(Mesh(img).vertices.size(), 9u * 4u);
}

TEST_F(SubdividedImageTest, AlphaHitTestReadsThePictureThroughItsBorders) {
    SubdividedImage* img = Make({300, 100});
    auto sprite = SlicedSprite({20, 20, 20, 20});
    // Opaque on the picture's left half, clear on the right.
    sprite->texture = std::make_shared<Texture2D>(100, 100, false);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) sprite->texture->SetPixel(x, y, {1, 1, 1, x < 50 ? 1.0f : 0.0f});
    img->SetSprite(sprite);
    img->SetAlphaHitTestMinimumThreshold(0.5f);
    struct Case {
        float x;  // across the 300-wide rectangle, at mid height
        bool hit;
    };
    // In the borders a point keeps its distance to its edge (10 → pixel 10, 290 → pixel 90); in
    // between it stretches (100 → pixel 38.5, 200 → pixel 61.5).
    for (Case c : {Case{10, true}, Case{100, true}, Case{200, false}, Case{290, false}})
        EXPECT_EQ(img->IsRaycastLocationValid({c.x, 50}), c.hit) << c.x;
    EXPECT_FALSE(img->IsRaycastLocationValid({310, 50}));  // outside the rectangle

    img->SetAlphaHitTestMinimumThreshold(1.5f);
    EXPECT_FALSE(img->IsRaycastLocationValid({10, 50}));
    img->SetAlphaHitTestMinimumThreshold(0.0f);
    EXPECT_TRUE(img->IsRaycastLocationValid({290, 50}));

    LogCapture logs;
    img->SetAlphaHitTestMinimumThreshold(0.5f);
    img->SetSprite(SlicedSprite({20, 20, 20, 20}));  // no page to read
    EXPECT_TRUE(img->IsRaycastLocationValid({290, 50}));
    EXPECT_TRUE(logs.Has(LogLevel::ERROR, "whose sprite texture cannot be read."));
}

}  // namespace
