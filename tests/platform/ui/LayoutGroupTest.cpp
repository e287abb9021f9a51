/*
 * Builds small UI trees under a canvas, runs one layout pass and compares where the children end
 * up with positions worked out by hand. Node and Child make the rectangles, Layout runs the pass,
 * and ExpectPlaced measures the outcome as insets from the parent's left and top edges. Groups
 * read the wishes of their children, hand out the room and write the rectangles, while fitters
 * size the node they sit on. Settings are plain fields changed between passes, so a rectangle is
 * checked only after Layout has run again.
 */
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where a child sits in its parent: insets from the parent's left and top edges, and its size.
struct Placed {
    float left, top, width, height;
};

// The child's rectangle is relative to its own position, and y grows upwards, so the top inset is
// the parent's upper edge minus the child's. With centred pivots, a 60 x 30 child at (-170, 0) in
// a 400 x 100 parent gives left = -170 - 30 + 200 = 0 and top = -50 + 100 - (0 - 15 + 30) = 35.
// The child must have a parent with a rectangle, since the pointer is used unchecked.
Placed PlacedIn(const RectTransform& child) {
    UiRect parent = child.ParentRect()->GetRect();
    glm::vec3 at = child.GetTransform().LocalPosition();
    UiRect r = child.GetRect();
    return {at.x + r.x - parent.x, parent.y + parent.height - (at.y + r.y + r.height), r.width, r.height};
}

class LayoutGroupTest : public EngineFixture {
protected:
    // The base set-up comes first, and the screen has its size before the canvas is made. One
    // frame then runs so that the tests begin with a canvas that has been through an update.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Frames(1);
    }

    RectTransform& Node(const std::string& name, glm::vec2 size, SceneObject* parent = nullptr) {
        // Without a parent given, the node hangs directly under the canvas.
        RectTransform& rt = Canvas::CreateNode(name, parent ? parent : &canvas->GetSceneObject());
        rt.Place({0.5f, 0.5f}, size);
        return rt;
    }

    // A child whose wishes come from a LayoutElement.
    RectTransform& Child(SceneObject& group, glm::vec2 min, glm::vec2 preferred, glm::vec2 flexible = {-1, -1}) {
        // The name counts the children already there, so siblings get different names. None of the
        // row and column cases expects a size of 33, so a child that its group failed to size is
        // noticed.
        RectTransform& rt = Node("Child" + std::to_string(group.GetTransform().Children().size()), {33, 33}, &group);
        auto* e = rt.GetSceneObject().AddComponent<LayoutElement>();
        e->minWidth = min.x;
        e->minHeight = min.y;
        e->preferredWidth = preferred.x;
        e->preferredHeight = preferred.y;
        // The default of -1 states no flexible wish, and such a child gets none of the spare room
        // unless the group forces expansion.
        e->flexibleWidth = flexible.x;
        e->flexibleHeight = flexible.y;
        return rt;
    }

    // Runs the canvas update directly, so no frame has to pass between a change and its check.
    static void Layout() { Canvas::UpdateAll(true); }

    Canvas* canvas = nullptr;
};

// The tolerance is there for shares that do not divide evenly, such as 123.333; the text names the
// case and child in a failure.
void ExpectPlaced(const RectTransform& child, Placed want, const std::string& what) {
    Placed got = PlacedIn(child);
    EXPECT_NEAR(got.left, want.left, 1e-3f) << what;
    EXPECT_NEAR(got.top, want.top, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(LayoutGroupTest, RowsAndColumnsShareTheirRoomByMinimumPreferredAndFlexibleSizes) {
    // Three children: min 20, preferred 50 / 100 / 50 wide, preferred 40 high; padding 10 at the
    // sides and 5 at top and bottom, spacing 10, so the row prefers 240 x 50.
    struct Case {
        const char* name;
        // Picks the group's class and also which index of a vector counts as along.
        bool vertical;
        float length;  // the group's size along its row or column (across it: 100)
        TextAnchor align;
        // Applied to width and height together, so children also fill the group across: 100 less 5
        // on both sides is 90.
        bool forceExpand;
        // With 2 for the middle child and no wish from the others, the whole spare 160 goes to it:
        // 100 + 160 = 260. The size of the number does not matter while it is the only one.
        float flexibleMiddle;
        // Both lists are in child order. Each start is the previous start plus its size plus the
        // spacing, as in 10 + 50 + 10 = 70.
        std::vector<float> starts, sizes;  // along
        // The alignment decides this start for a child 40 across in a group of 100: 5 at the upper
        // side, 5 + (90 - 40) / 2 = 30 in the middle, 100 - 5 - 40 = 55 at the lower side.
        float crossStart, crossSize;       // across, the same for all
    };
    // Inside the padding a length of 400 leaves 380, and the children with their spacing take 220,
    // so 160 is spare. Centred, half of it goes in front: 10 + 80 = 90. Forced expansion adds 160
    // / 3 = 53.333 to each child. At 170 the group is (170 - 100) / (240 - 100) = 0.5 of the way,
    // so the sizes are 20 + 0.5 * 30 = 35 and 20 + 0.5 * 80 = 60. At 60 the children keep their 20
    // and the last one ends at 90, outside the group.
    const Case cases[] = {
        {"room to spare, aligned left",
         false,
         400,
         TextAnchor::UPPER_LEFT,
         false,
         -1,
         {10, 70, 180},
         {50, 100, 50},
         5,
         40},
        {"room to spare, centred",
         false,
         400,
         TextAnchor::MIDDLE_CENTER,
         false,
         -1,
         {90, 150, 260},
         {50, 100, 50},
         30,
         40},
        {"forced expansion shares it alike",
         false,
         400,
         TextAnchor::UPPER_LEFT,
         true,
         -1,
         {10, 123.333f, 286.667f},
         {103.333f, 153.333f, 103.333f},
         5,
         90},
        {"the flexible child takes it all",
         false,
         400,
         TextAnchor::LOWER_RIGHT,
         false,
         2,
         {10, 70, 340},
         {50, 260, 50},
         55,
         40},
        // Min sizes add to 100 with padding and spacing: at 170, halfway to the preferred 240.
        {"too small: between min and preferred",
         false,
         170,
         TextAnchor::UPPER_LEFT,
         false,
         -1,
         {10, 55, 125},
         {35, 60, 35},
         5,
         40},
        {"below every minimum: the minimums overflow",
         false,
         60,
         TextAnchor::UPPER_LEFT,
         false,
         -1,
         {10, 40, 70},
         {20, 20, 20},
         5,
         40},
        {"a column, the same numbers",
         true,
         400,
         TextAnchor::UPPER_LEFT,
         false,
         -1,
         {10, 70, 180},
         {50, 100, 50},
         5,
         40},
    };
    for (const Case& c : cases) {
        // Index 0 is x and 1 is y. Writing sizes through these two indices lets one table serve
        // rows and columns.
        int along = c.vertical ? 1 : 0, across = 1 - along;
        glm::vec2 size(0.0f);
        size[along] = c.length;
        size[across] = 100;
        RectTransform& g = Node(c.name, size);
        // The settings below belong to the common base class, so they are written once for both
        // kinds of group.
        HorizontalOrVerticalLayoutGroup* group;
        if (c.vertical)
            group = g.GetSceneObject().AddComponent<VerticalLayoutGroup>();
        else
            group = g.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
        // Padding and spacing follow the axis: 10 at the row's ends, 5 at its sides.
        group->padding = c.vertical ? LayoutGroup::Padding{5, 5, 10, 10} : LayoutGroup::Padding{10, 10, 5, 5};
        group->spacing = 10;
        group->childAlignment = c.align;
        group->childForceExpandWidth = group->childForceExpandHeight = c.forceExpand;
        std::vector<RectTransform*> kids;
        for (int i = 0; i < 3; ++i) {
            // The minimum of 20 holds on both axes; the preferred size is filled in per axis
            // below.
            glm::vec2 min(20.0f), preferred(0.0f), flexible(-1.0f);
            preferred[along] = i == 1 ? 100.0f : 50.0f;
            preferred[across] = 40.0f;
            if (i == 1) flexible[along] = c.flexibleMiddle;
            kids.push_back(&Child(g.GetSceneObject(), min, preferred, flexible));
        }
        Layout();
        for (int i = 0; i < 3; ++i) {
            // Turns along and across back into left and top. The middle child of the column, with
            // along = 1, becomes left 5, top 70, width 40 and height 100.
            float pos[2], len[2];
            pos[along] = c.starts[i];
            len[along] = c.sizes[i];
            pos[across] = c.crossStart;
            len[across] = c.crossSize;
            ExpectPlaced(*kids[i], {pos[0], pos[1], len[0], len[1]}, std::string(c.name) + " #" + std::to_string(i));
        }
        // Switched off so that the next case is laid out with only its own group active.
        g.GetSceneObject().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, RowSkipsIgnoredAndInactiveChildrenAndPlacesUncontrolledOnesAtTheirOwnSize) {
    RectTransform& g = Node("Row", {400, 100});
    auto* row = g.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    // With control off, the group only positions its children and takes their present sizes as
    // their wishes.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->spacing = 10;
    row->childAlignment = TextAnchor::MIDDLE_LEFT;
    RectTransform& a = Node("A", {60, 30}, &g.GetSceneObject());
    // Larger than the row itself, so counting this child or the inactive one by mistake would
    // spoil both the positions and the preferred size.
    RectTransform& ignored = Node("Ignored", {500, 500}, &g.GetSceneObject());
    ignored.GetSceneObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    ignored.SetAnchoredPosition({7, 9});
    RectTransform& inactive = Node("Inactive", {500, 500}, &g.GetSceneObject());
    inactive.GetSceneObject().SetActive(false);
    RectTransform& b = Node("B", {80, 50}, &g.GetSceneObject());
    Layout();
    // A is centred across at (100 - 30) / 2 = 35. B starts after A and the spacing, at 60 + 10 =
    // 70, and is centred at (100 - 50) / 2 = 25.
    ExpectPlaced(a, {0, 35, 60, 30}, "A");
    ExpectPlaced(b, {70, 25, 80, 50}, "B");
    // The ignored child stays where it was put.
    EXPECT_EQ(ignored.AnchoredPosition(), glm::vec2(7, 9));
    EXPECT_EQ(ignored.AnchorMin(), glm::vec2(0.5f));
    // Only A and B count: 60 + 10 + 80 = 150 wide, and the taller of the two gives the height.
    EXPECT_FLOAT_EQ(row->PreferredWidth(), 150.0f);
    EXPECT_FLOAT_EQ(row->PreferredHeight(), 50.0f);
}

TEST_F(LayoutGroupTest, GridFillsRowsFromItsCornerAndWraps) {
    // One way of filling the same 350 x 400 grid with five cells. Neighbouring columns lie 100 +
    // 10 = 110 apart and rows 50 + 10 = 60; three columns take 320, while a fourth would need 430.
    struct Case {
        const char* name;
        // Where the first child goes within the block of cells. From the upper right it lands at
        // left 220, because the block is 320 wide and itself aligned left; from the lower left it
        // takes the second row, at top 60.
        GridLayoutGroup::Corner corner;
        // The direction filled first. Going down, six rows take 6 * 50 + 5 * 10 = 350 and a
        // seventh would need 410, so five children never reach a second column.
        GridLayoutGroup::Axis axis;
        // Flexible takes as many cells as fit. With two rows fixed, five children need three
        // columns, which gives the same picture as the flexible case.
        GridLayoutGroup::Constraint constraint;
        // Moves the block of cells as a whole. Two columns and three rows make 210 x 170, so
        // centred it starts at (350 - 210) / 2 = 70 and (400 - 170) / 2 = 115.
        TextAnchor align;
        std::vector<glm::vec2> cells;  // left, top inset of each of the 5 children
    };
    using G = GridLayoutGroup;
    // Cells 100 x 50 with spacing 10 in 350 x 400: three fit in a row.
    const Case cases[] = {
        {"rows from the top left",
         G::Corner::UPPER_LEFT,
         G::Axis::HORIZONTAL,
         G::Constraint::FLEXIBLE,
         TextAnchor::UPPER_LEFT,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
        {"rows from the top right",
         G::Corner::UPPER_RIGHT,
         G::Axis::HORIZONTAL,
         G::Constraint::FLEXIBLE,
         TextAnchor::UPPER_LEFT,
         {{220, 0}, {110, 0}, {0, 0}, {220, 60}, {110, 60}}},
        {"rows from the bottom left",
         G::Corner::LOWER_LEFT,
         G::Axis::HORIZONTAL,
         G::Constraint::FLEXIBLE,
         TextAnchor::UPPER_LEFT,
         {{0, 60}, {110, 60}, {220, 60}, {0, 0}, {110, 0}}},
        {"two columns, centred block",
         G::Corner::UPPER_LEFT,
         G::Axis::HORIZONTAL,
         G::Constraint::FIXED_COLUMN_COUNT,
         TextAnchor::MIDDLE_CENTER,
         {{70, 115}, {180, 115}, {70, 175}, {180, 175}, {70, 235}}},
        // Columns first: 400 high holds 6 rows, so all five go down the first column.
        {"columns first",
         G::Corner::UPPER_LEFT,
         G::Axis::VERTICAL,
         G::Constraint::FLEXIBLE,
         TextAnchor::UPPER_LEFT,
         {{0, 0}, {0, 60}, {0, 120}, {0, 180}, {0, 240}}},
        {"two rows",
         G::Corner::UPPER_LEFT,
         G::Axis::HORIZONTAL,
         G::Constraint::FIXED_ROW_COUNT,
         TextAnchor::UPPER_LEFT,
         {{0, 0}, {110, 0}, {220, 0}, {0, 60}, {110, 60}}},
    };
    for (const Case& c : cases) {
        RectTransform& g = Node(c.name, {350, 400});
        auto* grid = g.GetSceneObject().AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        // The fixed count itself is left at its default; the expected cells of both fixed cases go
        // with a count of 2.
        grid->constraint = c.constraint;
        grid->childAlignment = c.align;
        std::vector<RectTransform*> kids;
        // The 7 x 7 start size must give way to the cell size, which the check below expects for
        // every child.
        for (int i = 0; i < 5; ++i) kids.push_back(&Node("Cell" + std::to_string(i), {7, 7}, &g.GetSceneObject()));
        Layout();
        for (int i = 0; i < 5; ++i)
            ExpectPlaced(*kids[i], {c.cells[i].x, c.cells[i].y, 100, 50},
                         std::string(c.name) + " #" + std::to_string(i));
        g.GetSceneObject().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, GridWishesFollowItsCellsAndTheWidthItGets) {
    // The height of 10 is far too small on purpose of none of the wishes: the rows wished for
    // follow from the width alone.
    RectTransform& g = Node("Grid", {350, 10});
    auto* grid = g.GetSceneObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->padding = {5, 5, 20, 20};
    for (int i = 0; i < 5; ++i) Node("Cell" + std::to_string(i), {7, 7}, &g.GetSceneObject());
    Layout();
    // ceil(sqrt(5)) = 3 columns preferred, 1 at least; 3 fit in 340, so 2 rows.
    EXPECT_FLOAT_EQ(grid->MinWidth(), 110.0f);
    // Three columns take 3 * 100 + 2 * 10 = 320, plus 10 of padding. The height below is two rows,
    // 2 * 50 + 10 = 110, plus 40 of padding.
    EXPECT_FLOAT_EQ(grid->PreferredWidth(), 330.0f);
    EXPECT_FLOAT_EQ(grid->PreferredHeight(), 150.0f);
    // A grid that fits its content grows with it.
    auto* fitter = g.GetSceneObject().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    Node("Cell5", {7, 7}, &g.GetSceneObject());
    Node("Cell6", {7, 7}, &g.GetSceneObject());
    Layout();
    // Seven cells in three columns need three rows: 40 of padding, three steps of 60, less the
    // spacing that does not follow the last row, which is 210.
    EXPECT_FLOAT_EQ(g.GetRect().height, 40.0f + 3 * 60.0f - 10.0f);
}

TEST_F(LayoutGroupTest, LayoutElementOverridesOnlyTheWishesItSets) {
    // In a row, so the canvas asks the label for its wishes.
    RectTransform& row = Node("Row", {600, 100});
    row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    RectTransform& n = Node("Label", {300, 100}, &row.GetSceneObject());
    auto* text = n.GetSceneObject().AddComponent<Text>();
    text->SetText("Hello there");
    auto* e = n.GetSceneObject().AddComponent<LayoutElement>();
    // Only these two wishes are set, so preferred width must still come from the text on the same
    // node.
    e->minWidth = 10;
    e->preferredHeight = 77;
    Layout();
    EXPECT_GT(text->PreferredWidth(), 50.0f);
    // The second argument is the axis, 0 for width and 1 for height.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(n, 0), text->PreferredWidth());
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(n, 1), 77.0f);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinSize(n, 0), 10.0f);
    // The preferred size never drops below the minimum; a lower priority loses.
    e->minHeight = 90;
    // The minimum of 90 wins over the preferred 77. No layout pass is run in between: the utility
    // reads the changed fields directly.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(n, 1), 90.0f);
    e->layoutPriority = -1;
    // With the element now ranked below the text, its 77 and its minimum of 90 both give way to
    // the text's own height.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredSize(n, 1), text->PreferredHeight());
    // A disabled element is left out altogether, so its minimum width of 10 is gone and the answer
    // falls to 0.
    e->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinSize(n, 0), 0.0f);
}

TEST_F(LayoutGroupTest, ContentSizeFitterFollowsATextsPreferredSize) {
    RectTransform& n = Node("Label", {10, 10});
    auto* text = n.GetSceneObject().AddComponent<Text>();
    // Changes a copy and hands it back, so settings other than the font size stay as they were.
    TextSettings s = text->Settings();
    s.fontSize = 44;
    text->SetSettings(s);
    auto* fitter = n.GetSceneObject().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    text->SetText("Short");
    Layout();
    glm::vec2 shortSize = n.GetRect().Size();
    EXPECT_FLOAT_EQ(shortSize.x, text->PreferredWidth());
    EXPECT_FLOAT_EQ(shortSize.y, text->PreferredHeight());
    EXPECT_GT(shortSize.x, 44.0f);
    EXPECT_GT(shortSize.y, 30.0f);
    text->SetText("A much longer line of text");
    Layout();
    // Both axes are fitted, so longer text makes the node wider and stays on one line, as the
    // unchanged height shows.
    EXPECT_GT(n.GetRect().width, shortSize.x * 2.0f);
    EXPECT_FLOAT_EQ(n.GetRect().height, shortSize.y);

    // A fixed width: the height follows the wrapped lines.
    fitter->horizontalFit = ContentSizeFitter::FitMode::UNCONSTRAINED;
    // Keeps the present height and sets only the width, which the fitter no longer touches. The
    // text is wider than 200 and has to wrap.
    n.SetSizeDelta({200, n.SizeDelta().y});
    Layout();
    EXPECT_FLOAT_EQ(n.GetRect().width, 200.0f);
    EXPECT_GT(n.GetRect().height, shortSize.y * 2.5f);
    EXPECT_FLOAT_EQ(n.GetRect().height, text->PreferredHeight());
}

TEST_F(LayoutGroupTest, AFitterOnAGroupsNodeSizesItBeforeTheGroupPlacesChildren) {
    // Bottom-aligned children show the fault: placed inside the old height, they would sit low.
    RectTransform& g = Node("Column", {200, 1000});
    auto* column = g.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    column->childAlignment = TextAnchor::LOWER_LEFT;
    // Left on, forced expansion would stretch the children over any spare height and hide where
    // the alignment puts them.
    column->childForceExpandHeight = false;
    column->padding = {0, 0, 10, 10};
    g.GetSceneObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PREFERRED_SIZE;
    RectTransform& a = Child(g.GetSceneObject(), {0, 0}, {100, 40});
    RectTransform& b = Child(g.GetSceneObject(), {0, 0}, {100, 60});
    Layout();
    // The padding and both children: 10 + 40 + 60 + 10 = 120.
    EXPECT_FLOAT_EQ(g.GetRect().height, 120.0f);
    // Measured in the fitted height of 120, A starts right after the padding. In the old height of
    // 1000 it would start at 1000 - 10 - 100 = 890. The width of 200 shows that children fill the
    // column across, beyond their preferred 100.
    ExpectPlaced(a, {0, 10, 200, 40}, "A");
    ExpectPlaced(b, {0, 50, 200, 60}, "B");
}

TEST_F(LayoutGroupTest, AspectRatioFitterKeepsItsRatioOrLeavesABadOneAlone) {
    using M = AspectRatioFitter::AspectMode;
    struct Case {
        M mode;
        // A controlling side keeps its size: width 100 gives 100 / 2 = 50, height 80 gives 80 * 2
        // = 160. Fitting uses the parent's full width, as 400 / 2 = 200 stays within 300.
        // Enveloping uses its full height, and 300 * 2 = 600 covers the 400.
        glm::vec2 expected;
    };
    // Ratio 2 in a 400 x 300 parent; the node starts 100 x 80.
    const Case cases[] = {
        {M::WIDTH_CONTROLS_HEIGHT, {100, 50}},
        {M::HEIGHT_CONTROLS_WIDTH, {160, 80}},
        {M::FIT_IN_PARENT, {400, 200}},
        {M::ENVELOPE_PARENT, {600, 300}},
        {M::NONE, {100, 80}},
    };
    RectTransform& parent = Node("Parent", {400, 300});
    for (const Case& c : cases) {
        RectTransform& n = Node("Fitted", {100, 80}, &parent.GetSceneObject());
        auto* fitter = n.GetSceneObject().AddComponent<AspectRatioFitter>();
        fitter->aspectMode = c.mode;
        fitter->aspectRatio = 2.0f;
        Layout();
        EXPECT_NEAR(n.GetRect().width, c.expected.x, 1e-3f) << static_cast<int>(c.mode);
        EXPECT_NEAR(n.GetRect().height, c.expected.y, 1e-3f) << static_cast<int>(c.mode);
        // Only these two modes are checked for centring. The enveloping node sticks out equally on
        // both sides, so its left inset is (400 - 600) / 2 = -100.
        if (c.mode == M::FIT_IN_PARENT || c.mode == M::ENVELOPE_PARENT) {
            EXPECT_NEAR(PlacedIn(n).left, (400 - c.expected.x) / 2, 1e-3f);
        }
        n.GetSceneObject().SetActive(false);
    }

    // Capturing starts after the good ratios, so the count below concerns the bad one alone.
    LogCapture log;
    RectTransform& n = Node("Bad", {100, 80}, &parent.GetSceneObject());
    auto* fitter = n.GetSceneObject().AddComponent<AspectRatioFitter>();
    fitter->aspectMode = M::FIT_IN_PARENT;
    fitter->aspectRatio = 0.0f;
    Layout();
    // The second pass meets the same bad ratio again; the single warning expected below shows that
    // it is not repeated with each layout.
    Layout();
    EXPECT_EQ(n.GetRect().Size(), glm::vec2(100, 80));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#AspectRatioFitter#"), 1);
}

}  // namespace
