/*
 * Checks that GradientEffect colours a text's mesh from StartColor at the left edge of its
 * rectangle to EndColor at the right. The fixture puts both components on one node, and the tests
 * change text, colour or enabled state and read the mesh again.
 */
#include "ui/GradientEffect.h"
#include "platform/ui/Text.h"
#include "ui/UiTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GradientEffectTest : public UiTestCanvas {
protected:
    void SetUp() override {
        UiTestCanvas::SetUp();
        RectTransform& node = Node("Title", {0, 0}, {600, 120});
        text = node.GetSceneObject().AddComponent<Text>();
        text->SetFontSize(64);
        text->SetText("Gradient");
        text->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        gradient = node.GetSceneObject().AddComponent<GradientEffect>();
        gradient->StartColor = {1, 0, 0, 1};
        gradient->EndColor = {0, 0, 1, 1};
        // Colours written to the fields show in the mesh after Refresh.
        gradient->Refresh();
        Canvas::UpdateAll(true);
    }
    const UiMesh& Mesh() { return text->GetMesh(canvas->ScaleFactor()); }

    // Every vertex carries the colour of its place across the rectangle.
    void ExpectGradient(const UiMesh& mesh) {
        ASSERT_FALSE(mesh.vertices.empty());
        UiRect r = text->Rect()->GetRect();
        float minX = 1e9f, maxX = -1e9f;
        for (const UiVertex& v : mesh.vertices) {
            // The place is measured across the whole rectangle, not the text or a single letter.
            // In a rectangle 600 wide, a vertex 150 from the left has t = 0.25 and the colour
            // (0.75, 0, 0.25).
            float t = std::clamp((v.position.x - r.x) / r.width, 0.0f, 1.0f);
            glm::vec4 expected = gradient->StartColor + (gradient->EndColor - gradient->StartColor) * t;
            EXPECT_NEAR(v.color.r, expected.r, 1e-5f);
            EXPECT_NEAR(v.color.b, expected.b, 1e-5f);
            // The text's own green is 0.4, so an exact 0 shows that the gradient replaces the text
            // colour and doesn't multiply it.
            EXPECT_EQ(v.color.g, 0.0f);
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
        }
        // The text spans a good part of the rectangle, so the colours differ across it.
        EXPECT_GT(maxX - minX, r.width * 0.3f);
    }

    Text* text = nullptr;
    GradientEffect* gradient = nullptr;
};

TEST_F(GradientEffectTest, ColoursEveryVertexByItsPlaceAcrossTheRectangleAndFollowsTextChanges) {
    ExpectGradient(Mesh());
    text->SetText("A longer title");
    Canvas::UpdateAll(true);
    ExpectGradient(Mesh());
    gradient->SetEnabled(false);
    // Switching the effect off gives the plain colour back without a Refresh.
    for (const UiVertex& v : Mesh().vertices) EXPECT_EQ(v.color, text->Color());
}

TEST_F(GradientEffectTest, ANewColourShowsAfterRefresh) {
    gradient->EndColor = {0, 0, 0.5f, 1};
    gradient->Refresh();
    ExpectGradient(Mesh());
}

}  // namespace
