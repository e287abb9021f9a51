/*
 * Checks the scale that shrinks a widget until it fits its parent with a margin on both sides,
 * first as a plain calculation and then over live frames while the screen changes shape.
 */
#include "UiTestCanvas.h"

#include "platform/core/Transform.h"
#include "ui/FitToSafeWidth.h"

#include <gtest/gtest.h>

namespace {

TEST(FitToSafeWidth_, ShrinksOnlyWhatWouldLeaveTheMargins) {
    struct Case {
        float width, parent, scale;
    };
    // Both margins together take 96, so 984 in a parent of 1080 fits exactly and stays at 1, while
    // a parent of 966 leaves 870 and gives 870 / 984, about 0.88.
    for (const Case& c : {Case{984, 1080, 1.0f},                      // fits the 1080 layout
                          Case{984, 966, (966.0f - 96.0f) / 984.0f},  // a 1080 x 2400 phone's canvas
                          Case{500, 300, (300.0f - 96.0f) / 500.0f}, Case{984, 50, 0.1f},  // never to nothing
                          Case{0, 966, 1.0f}, Case{984, 0, 1.0f}}) {                       // nothing laid out yet
        EXPECT_NEAR(FitToSafeWidth::ScaleFor(c.width, c.parent, FitToSafeWidth::SAFE_SIDE), c.scale, 1e-5f)
            << c.width << " in " << c.parent;
    }
}

class FitToSafeWidthTest : public UiTestCanvas {};

TEST_F(FitToSafeWidthTest, APanelOnATallPhoneKeepsItsMarginsAndComesBackOnAWideScreen) {
    Screen::SetSize(1080, 2400);
    Frames(1);
    RectTransform& panel = Node("panel", {0, 0}, {984, 600});
    panel.GetSceneObject().AddComponent<FitToSafeWidth>()->width = 984.0f;
    Frames(2);
    Canvas::UpdateAll(true);
    auto corners = panel.CanvasCorners();
    float canvasWidth = canvas->GetSceneObject().GetComponent<RectTransform>()->Size().x;
    ASSERT_LT(canvasWidth, 1080.0f);
    // Canvas x is measured from the centre, so half the width is added to get the distance from
    // the left edge.
    EXPECT_NEAR(corners[0].x + canvasWidth * 0.5f, FitToSafeWidth::SAFE_SIDE, 1.0f);
    EXPECT_NEAR(canvasWidth * 0.5f - corners[2].x, FitToSafeWidth::SAFE_SIDE, 1.0f);
    Screen::SetSize(1080, 1920);
    Frames(2);
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
