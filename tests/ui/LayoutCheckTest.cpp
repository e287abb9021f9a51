#include "LayoutCheck.h"
#include "UiTestCanvas.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

// Canvas points: (0, 0) is the centre of the 1080x1920 canvas.
class LayoutCheckTest : public UiTestCanvas {
protected:
    Text& AddText(const std::string& name, glm::vec2 at, glm::vec2 size, const std::string& text,
                  SceneObject* parent = nullptr) {
        RectTransform& rt = Node(name, at, size, parent);
        auto* t = rt.GetSceneObject().AddComponent<Text>();
        t->SetFontSize(44.0f);
        t->SetWrap(false);
        t->SetText(text);
        return *t;
    }
    Image& AddImage(const std::string& name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        auto* i = Node(name, at, size, parent).GetSceneObject().AddComponent<Image>();
        i->SetSprite("panel");
        return *i;
    }
    Button& AddButton(const std::string& name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        Image& face = AddImage(name, at, size, parent);
        auto* b = face.GetSceneObject().AddComponent<Button>();
        b->targetGraphic = &face;
        return *b;
    }
    // Rule, widget and other widget of each finding.
    static std::set<std::tuple<std::string, std::string, std::string>>
    Rules(const std::vector<LayoutCheck::Finding>& found) {
        std::set<std::tuple<std::string, std::string, std::string>> out;
        for (auto& f : found) out.insert({f.rule, f.path, f.other});
        return out;
    }
};

TEST_F(LayoutCheckTest, ReportsEachBreachOfTheScreenGuide) {
    // A popup: its body runs under its OK button.
    Image& panel = AddImage("popup", {0, 0}, {900, 640});
    AddText("title", {0, 200}, {780, 100}, "No connection", &panel.GetSceneObject());
    AddText("body", {0, -100}, {780, 100}, "Connect and try again", &panel.GetSceneObject());
    Button& ok = AddButton("ok", {0, -160}, {480, 150}, &panel.GetSceneObject());
    AddText("label", {0, 0}, {400, 100}, "OK", &ok.GetSceneObject());
    // A small close button in a corner outside the safe area, and two buttons on top of each other.
    AddButton("close", {500, 920}, {100, 100});
    AddButton("left", {-300, -700}, {200, 150});
    AddButton("right", {-200, -700}, {200, 150});

    auto found = Rules(LayoutCheck::Find());
    using R = std::tuple<std::string, std::string, std::string>;
    EXPECT_TRUE(found.count(R{"text overlap", "Canvas/popup/body", "Canvas/popup/ok"}));
    EXPECT_TRUE(found.count(R{"small tappable", "Canvas/close", ""}));
    EXPECT_TRUE(found.count(R{"outside safe area", "Canvas/close", ""}));
    EXPECT_TRUE(found.count(R{"tappables overlap", "Canvas/left", "Canvas/right"}));
    // A text on its own face (the panel, the button) is no overlap, nor is the title clear of the rest.
    for (auto& [rule, path, other] : found) {
        EXPECT_NE(path, "Canvas/popup/title") << rule << " " << other;
        EXPECT_NE(path, "Canvas/popup/ok/label") << rule << " " << other;
    }
    EXPECT_EQ(found.size(), 4u) << "and nothing else";
}

TEST_F(LayoutCheckTest, BadgesOnTheirFaceHiddenTextsAndWorldShapes) {
    // A count on its badge over an icon's corner: the badge covers the icon there.
    Button& button = AddButton("gear", {-300, -500}, {132, 132});
    AddImage("icon", {0, 0}, {96, 96}, &button.GetSceneObject());
    Image& badge = AddImage("badge", {48, 48}, {48, 48}, &button.GetSceneObject());
    AddText("count", {0, 0}, {48, 48}, "3", &badge.GetSceneObject()).SetBestFit(30.0f, 34.0f);
    // Texts that are hidden or see-through are not on screen.
    AddText("hidden", {0, 0}, {400, 80}, "Under the gear").GetSceneObject().SetActive(false);
    AddText("clear", {0, 0}, {400, 80}, "Faded out").SetColor({1, 1, 1, 0});
    EXPECT_TRUE(LayoutCheck::Find().empty());

    // A display text and a thing of the world that covers the middle of the screen.
    Text& hint = AddText("hint", {0, 300}, {600, 80}, "Drag down");
    LayoutCheck::WorldShape knife;
    knife.name = "the knife";
    knife.box = {0, 0, 540, 480};  // the window's upper half, in pixels
    knife.columns = static_cast<int>(540 / knife.cell) + 1;
    knife.rows = static_cast<int>(480 / knife.cell) + 1;
    knife.covered.assign(static_cast<size_t>(knife.columns * knife.rows), 0);
    // Only the lower right quarter of that half is the knife.
    for (int y = knife.rows / 2; y < knife.rows; ++y)
        for (int x = knife.columns / 2; x < knife.columns; ++x)
            knife.covered[static_cast<size_t>(y * knife.columns + x)] = 1;
    // The world rule holds for the game's display only.
    EXPECT_TRUE(LayoutCheck::Find({knife}).empty());
    canvas->GetSceneObject().SetName("CanvasUI");
    auto found = LayoutCheck::Find({knife});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].rule, "over the world");
    EXPECT_EQ(found[0].path, "CanvasUI/hint");
    EXPECT_EQ(found[0].other, "the knife");
    // Left of the knife, inside the shape's box but on none of its cells.
    hint.GetSceneObject().GetComponent<RectTransform>()->SetAnchoredPosition({-300, 300});
    hint.SetText("Drag");
    EXPECT_TRUE(LayoutCheck::Find({knife}).empty());
}

}  // namespace
