/*
 * Checks where FlowLayoutGroupEx puts children of different sizes and what widths and heights it
 * asks for. Each test builds a group under the fixture's canvas, fills it with plain nodes, runs
 * frames so that layout happens, and then reads back rectangles and cell counts. Positions are
 * compared as distances from the parent's left and top edges, which keeps the expected numbers
 * independent of pivots.
 */
#include "ui/FlowLayoutGroupEx.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FlowLayoutGroupExTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Frames(1);
    }

    RectTransform& Node(const std::string& name, glm::vec2 size, SceneObject* parent) {
        RectTransform& rt = Canvas::CreateNode(name, parent);
        rt.Place({0.5f, 0.5f}, size);
        return rt;
    }

    // Borrowed pointer: the component sits on the scene object made in SetUp, and the fixture
    // doesn't delete it.
    Canvas* canvas = nullptr;
};

// Insets of a child from its parent's left and top edges.
glm::vec2 InsetOf(const RectTransform& child) {
    // The local position is that of the child's pivot, and both rectangles are relative to their
    // own pivots, so at + r gives the child's edges in the parent's space. For a 400 x 500 parent
    // starting at (-200, -250), a 150 x 50 child centred at (-125, 225) has its left edge at -200
    // and its top at 250, an inset of (0, 0).
    UiRect parent = child.ParentRect()->GetRect();
    glm::vec3 at = child.GetTransform().LocalPosition();
    UiRect r = child.GetRect();
    return {at.x + r.x - parent.x, parent.y + parent.height - (at.y + r.y + r.height)};
}

TEST_F(FlowLayoutGroupExTest, ChildrenKeepTheirSizesAndWrapIntoLinesAsDeepAsTheirDeepestChild) {
    // Insets are matched to sizes by child number, so both lists must be equally long. The counts
    // come from cellSize and not from the children: in the first case 400 / 100 gives 4 per axis
    // and five children need 2 rows of cells, although children 150 wide stand two to a line.
    struct Case {
        const char* name;
        bool horizontal;
        glm::vec2 groupSize, cellSize, spacing;
        TextAnchor align;
        std::vector<glm::vec2> sizes, insets;
        int perMainAxis, countX, countY;
    };
    const Case cases[] = {
        // 400 wide, children 150 wide, no spacing or padding: two to a line. The last line's tall
        // child must not deepen the first line at the next layout.
        {"two per line",
         true,
         {400, 500},
         {100, 100},
         {0, 0},
         TextAnchor::UPPER_LEFT,
         {{150, 50}, {150, 80}, {150, 60}, {150, 40}, {150, 120}},
         {{0, 0}, {150, 0}, {0, 80}, {150, 80}, {0, 140}},
         4,
         4,
         2},
        {"spacing between, in both directions",
         true,
         {400, 500},
         {100, 100},
         {20, 10},
         TextAnchor::UPPER_LEFT,
         {{100, 50}, {100, 70}, {100, 60}, {100, 40}},
         {{0, 0}, {120, 0}, {240, 0}, {0, 80}},
         3,
         3,
         2},
        // Columns: down until the next would pass the bottom, then a column as wide as the widest.
        {"down columns",
         false,
         {400, 200},
         {100, 100},
         {0, 0},
         TextAnchor::UPPER_LEFT,
         {{60, 90}, {40, 90}, {50, 90}, {50, 90}},
         {{0, 0}, {0, 90}, {60, 0}, {60, 90}},
         4,
         4,
         1},
        // The block is aligned as cells of 150 x 100: 2 x 3 of them in 400 x 500.
        {"centred block of cells",
         true,
         {400, 500},
         {150, 100},
         {0, 0},
         TextAnchor::MIDDLE_CENTER,
         {{150, 80}, {150, 80}, {150, 80}, {150, 80}, {150, 80}},
         {{50, 100}, {200, 100}, {50, 180}, {200, 180}, {50, 260}},
         2,
         2,
         3},
    };
    for (const Case& c : cases) {
        RectTransform& g = Node(c.name, c.groupSize, &canvas->GetSceneObject());
        auto* flow = g.GetSceneObject().AddComponent<FlowLayoutGroupEx>();
        flow->SetHorizontal(c.horizontal);
        flow->SetCellSize(c.cellSize);
        flow->SetSpacing(c.spacing);
        flow->childAlignment = c.align;
        std::vector<RectTransform*> kids;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            kids.push_back(&Node("Child" + std::to_string(i), c.sizes[i], &g.GetSceneObject()));
        // More than one frame, so that a line depth carried over from an earlier layout could show
        // up in the insets.
        Frames(3);
        for (size_t i = 0; i < kids.size(); ++i) {
            glm::vec2 at = InsetOf(*kids[i]);
            EXPECT_NEAR(at.x, c.insets[i].x, 1e-3f) << c.name << " #" << i;
            EXPECT_NEAR(at.y, c.insets[i].y, 1e-3f) << c.name << " #" << i;
            EXPECT_EQ(kids[i]->GetRect().Size(), c.sizes[i]) << c.name << " #" << i;
        }
        EXPECT_EQ(flow->cellsPerMainAxis, c.perMainAxis) << c.name;
        EXPECT_EQ(flow->actualCellCountX, c.countX) << c.name;
        EXPECT_EQ(flow->actualCellCountY, c.countY) << c.name;
        // The groups share one canvas, so a finished one is switched off before the next case is
        // built.
        g.GetSceneObject().SetActive(false);
    }
}

TEST_F(FlowLayoutGroupExTest, WishesAreOneRowOfCellsAtLeastAndASquareOfThemPreferred) {
    RectTransform& g = Node("Flow", {400, 300}, &canvas->GetSceneObject());
    auto* flow = g.GetSceneObject().AddComponent<FlowLayoutGroupEx>();
    flow->padding = {10, 10, 5, 5};
    flow->SetSpacing({10, 7});
    Frames(1);
    // No children: nothing placed, nothing broken.
    EXPECT_EQ(flow->actualCellCountX, 0);
    // With no cells across, the 20 of padding remains and one spacing of 10 still comes off, which
    // leaves 10.
    EXPECT_FLOAT_EQ(flow->PreferredWidth(), 20.0f - 10.0f);

    for (int i = 0; i < 5; ++i) Node("Child" + std::to_string(i), {30, 30}, &g.GetSceneObject());
    Frames(1);
    // ceil(sqrt(5)) = 3 cells of 100 plus spacing across; one cell high.
    EXPECT_FLOAT_EQ(flow->MinWidth(), 120.0f);
    // Three cells with their spacing take 330; the gap after the last one comes off and the
    // padding goes on, giving 340.
    EXPECT_FLOAT_EQ(flow->PreferredWidth(), 20.0f + 110.0f * 3 - 10.0f);
    // Top and bottom padding add 10 to one cell of 100. The vertical spacing of 7 doesn't enter,
    // as a single row has no gap.
    EXPECT_FLOAT_EQ(flow->MinHeight(), 110.0f);
    EXPECT_FLOAT_EQ(flow->PreferredHeight(), 110.0f);
}

}  // namespace
