/*
 * Checks that RotationFitter sizes a child so that, once turned by a quarter, it covers its
 * parent's rectangle. The fitter works through the child's anchors, which are compared first; then
 * the child is really turned and the two screen rectangles are compared. Layout has to run between
 * a change and a reading, hence the Canvas::UpdateAll calls. The second test covers parents for
 * which no fit can be computed.
 */
#include "ui/RotationFitter.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

class RotationFitterTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Frames(1);
    }

    // Places the parent off centre, so that a fit which ignored the parent's position would show.
    // Layout runs here so that the parent's size is settled before a fitter wakes beneath it.
    RectTransform& Parent(glm::vec2 size) {
        RectTransform& p = Canvas::CreateNode("Parent", &canvas->GetSceneObject());
        p.Place({0.5f, 0.5f}, size, {30, -40});
        Canvas::UpdateAll(true);
        return p;
    }

    Canvas* canvas = nullptr;
};

TEST_F(RotationFitterTest, ATurnedChildExactlyCoversItsParent) {
    struct Case {
        glm::vec2 parent, anchorMin, anchorMax;
    };
    // The child needs the parent's sides swapped. For 1000x500 it must be 500 wide, a span of 500
    // / 1000 = 0.5 about the middle (0.25 to 0.75), and 1000 high, a span of 1000 / 500 = 2 (-0.5
    // to 1.5). A square parent gives plain full stretch.
    const Case cases[] = {
        {{1000, 500}, {0.25f, -0.5f}, {0.75f, 1.5f}},
        {{500, 1000}, {-0.5f, 0.25f}, {1.5f, 0.75f}},
        {{300, 300}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        RectTransform& parent = Parent(c.parent);
        RectTransform& child = Canvas::CreateNode("Turned", &parent.GetSceneObject());
        // Starts with a size and offset that do not fit, so the zero checks below prove the fitter
        // overwrites both.
        child.Place({0.5f, 0.5f}, {10, 20}, {5, 5});
        child.GetSceneObject().AddComponent<RotationFitter>();
        // On waking already.
        EXPECT_NEAR(child.AnchorMin().x, c.anchorMin.x, 1e-6f);
        EXPECT_NEAR(child.AnchorMin().y, c.anchorMin.y, 1e-6f);
        EXPECT_NEAR(child.AnchorMax().x, c.anchorMax.x, 1e-6f);
        EXPECT_NEAR(child.AnchorMax().y, c.anchorMax.y, 1e-6f);
        EXPECT_EQ(child.AnchoredPosition(), glm::vec2(0.0f));
        EXPECT_EQ(child.SizeDelta(), glm::vec2(0.0f));

        // The fitter sets only the size; the quarter turn is applied by the test.
        child.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
        Canvas::UpdateAll(true);
        UiRect turned = child.ScreenRect(), target = parent.ScreenRect();
        EXPECT_NEAR(turned.x, target.x, 1e-3f);
        EXPECT_NEAR(turned.y, target.y, 1e-3f);
        EXPECT_NEAR(turned.width, target.width, 1e-3f);
        EXPECT_NEAR(turned.height, target.height, 1e-3f);

        // The parent changes shape: the child follows at the next layout.
        parent.SetSizeDelta({c.parent.y, c.parent.x});
        Canvas::UpdateAll(true);
        // With its sides swapped, the 1000x500 parent is now 500x1000, so the child's own unturned
        // rectangle must be 1000 wide and 500 high.
        EXPECT_NEAR(child.GetRect().width, c.parent.x, 1e-3f);
        EXPECT_NEAR(child.GetRect().height, c.parent.y, 1e-3f);
        parent.GetSceneObject().SetActive(false);
    }
}

TEST_F(RotationFitterTest, NoParentRectangleOrAFlatOneLeavesTheNodeAlone) {
    LogCapture log;
    // With a height of 0 the anchor span, width / height, has no finite value.
    RectTransform& parent = Parent({400, 0});
    RectTransform& child = Canvas::CreateNode("Turned", &parent.GetSceneObject());
    child.Place({0.5f, 0.5f}, {10, 20});
    child.GetSceneObject().AddComponent<RotationFitter>();
    Canvas::UpdateAll(true);
    // A second layout shows that the warning is not repeated on each pass.
    Canvas::UpdateAll(true);
    EXPECT_EQ(child.AnchorMin(), glm::vec2(0.5f));
    EXPECT_EQ(child.SizeDelta(), glm::vec2(10, 20));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#RotationFitter#"), 1);

    SceneObject* loose = SceneObject::Create("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    rt->Place({0.5f, 0.5f}, {10, 20});
    // This node has no parent rectangle at all. Fit is called directly because the node is under
    // no canvas.
    loose->AddComponent<RotationFitter>()->Fit();
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(0.5f));
}

}  // namespace
