/*
 * Checks the UI layer from scaling and layout through hit testing and button presses to the JSON
 * dump and batched drawing. The tests build nodes under one canvas, bring the layout up to date
 * with Canvas::UpdateAll or a few frames, and compare with numbers worked out by hand. Canvas
 * points start at the centre with y up, window pixels at the top left with y down, so a conversion
 * halves distances and flips y. Touches are injected into the global Input and need frames to take
 * effect.
 */
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiRenderer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// A 540x960 window showing a 1080x1920 canvas at half scale.
class UiCoreTest : public EngineFixture {
protected:
    // The window size is set before the canvas exists, and the closing frame lets the scaler work
    // out its factor; the scaler test reads ScaleFactor right away and relies on both.
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Frames(1);
    }
    void TearDown() override {
        Input::Reset();
        EngineFixture::TearDown();
    }

    // A node at a canvas point (centre of the screen is 0,0) with a size, holding component T.
    template <typename T>
    T* Add(const std::string& name, glm::vec2 at, glm::vec2 size, SceneObject* parent = nullptr) {
        // With no parent the node hangs directly under the canvas; with one, the point counts from
        // the parent's centre instead.
        RectTransform& rt = Canvas::CreateNode(name, parent ? parent : &canvas->GetSceneObject());
        rt.Place({0.5f, 0.5f}, size, at);
        return rt.GetSceneObject().AddComponent<T>();
    }

    // Window pixels (top left) of a canvas point.
    glm::vec2 Px(glm::vec2 canvasPoint) {
        // Layout is forced first, since a node changed a moment ago may not be laid out yet.
        // Canvas point (100, 50) gives pixel (270 + 50, 480 - 25) = (320, 455).
        Canvas::UpdateAll(true);
        return canvas->CanvasToScreen(canvasPoint);
    }

    void Tap(glm::vec2 from, glm::vec2 to) {
        // Press, move and release get separate frames so that the UI sees three phases, even when
        // both points are the same.
        Input::InjectTouch(TouchPhase::BEGAN, from.x, from.y);
        Frames(1);
        Input::InjectTouch(TouchPhase::MOVED, to.x, to.y);
        Frames(1);
        Input::InjectTouch(TouchPhase::ENDED, to.x, to.y);
        Frames(2);
    }

    Canvas* canvas = nullptr;
};

TEST_F(UiCoreTest, ScalerFollowsTheReferenceAndRefusesADegenerateOne) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    // The widths give a ratio of 1 and the heights 2340 / 1920 = 1.219. Half weight takes the
    // geometric mean, sqrt(1.219) = 1.104; a plain average of 1.109 would miss the tolerance.
    EXPECT_NEAR(CanvasScaler::ScaleFactor({1080, 2340}, {1080, 1920}, 0.5f), 1.104f, 1e-3f);
    EXPECT_NEAR(CanvasScaler::ScaleFactor({720, 1280}, {1080, 1920}, 0.5f), 2.0f / 3.0f, 1e-5f);
    // A reference side of zero or less has no usable ratio, so the factor falls back to 1 instead
    // of infinity or NaN.
    for (glm::vec2 ref : {glm::vec2(0, 1920), glm::vec2(1080, 0), glm::vec2(-5, 5)})
        EXPECT_EQ(CanvasScaler::ScaleFactor({540, 960}, ref, 0.5f), 1.0f);
}

TEST_F(UiCoreTest, AnchorsStretchAndPlaceInWindowPixels) {
    RectTransform& panel = Canvas::CreateNode("Panel", &canvas->GetSceneObject());
    panel.SetAnchors({0.0f, 0.0f}, {1.0f, 0.25f});  // the bottom quarter
    panel.SetSizeDelta({-96.0f, 0.0f});             // 48 units in from each side
    RectTransform& corner = Canvas::CreateNode("Corner", &panel.GetSceneObject());
    corner.Place({1.0f, 1.0f}, {100.0f, 50.0f});  // pinned to the panel's top right
    Canvas::UpdateAll(true);
    // The canvas is 1080 x 1920 units: the width is (1080 - 96) / 2 = 492 pixels starting at 48 /
    // 2 = 24, and the bottom quarter is 240 pixels high, starting 720 from the top.
    UiRect p = panel.ScreenRect();
    EXPECT_NEAR(p.x, 24.0f, 1e-3f);
    EXPECT_NEAR(p.width, 492.0f, 1e-3f);
    EXPECT_NEAR(p.y, 720.0f, 1e-3f);
    EXPECT_NEAR(p.height, 240.0f, 1e-3f);
    UiRect c = corner.ScreenRect();
    // Place pins the matching corner, not the centre: the right edge lands on the panel's right
    // edge, 24 + 492 = 516.
    EXPECT_NEAR(c.x + c.width, 516.0f, 1e-3f);
    EXPECT_NEAR(c.y, 720.0f, 1e-3f);
    EXPECT_NEAR(c.width, 50.0f, 1e-3f);

    // A zero or negative size lays out as empty and draws nothing.
    auto* img = Add<Image>("Empty", {0, 0}, {-10.0f, 40.0f});
    Canvas::UpdateAll(true);
    EXPECT_TRUE(img->GetMesh(canvas->ScaleFactor()).Empty());
}

TEST_F(UiCoreTest, NineSliceKeepsItsCornersAtEverySize) {
    const glm::vec4 border(20, 10, 30, 40);  // left, bottom, right, top
    // Texture rectangles as left, bottom, right, top. The inner one suits a 100 x 100 picture with
    // the border above: 20 / 100 = 0.2 and 1 - 30 / 100 = 0.7.
    const glm::vec4 outer(0, 0, 1, 1), inner(0.2f, 0.1f, 0.7f, 0.6f);
    struct Case {
        glm::vec2 size;
        glm::vec4 expected;  // borders as drawn
    };
    // Borders along one axis share a factor of size / (sum of borders) once they no longer fit. At
    // width 25 that is 25 / (20 + 30) = 0.5, giving 10 and 15. Height 50 equals 10 + 40 exactly,
    // so nothing shrinks there.
    const Case cases[] = {
        {{300, 200}, border},
        {{50.5f, 50}, border},
        {{25, 200}, {10, 10, 15, 40}},  // too narrow: left and right shrink 1:1.5 to fit
        {{300, 25}, {20, 5, 30, 20}},   // too low: bottom and top shrink to fit
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        Image::AddSliced(mesh, {0, 0, c.size.x, c.size.y}, border, outer, inner, glm::vec4(1), true);
        ASSERT_FALSE(mesh.Empty());
        // The bottom-left corner quad spans exactly the left and bottom border.
        const UiVertex& a = mesh.vertices[0];
        const UiVertex& b = mesh.vertices[2];
        EXPECT_FLOAT_EQ(b.position.x - a.position.x, c.expected.x) << c.size.x << "x" << c.size.y;
        EXPECT_FLOAT_EQ(b.position.y - a.position.y, c.expected.y) << c.size.x << "x" << c.size.y;
        // The texture coordinates stay at the full border even when the drawn border shrank, so
        // the corner picture is squeezed and not cut off.
        EXPECT_EQ(b.uv, glm::vec2(inner.x, inner.y));
        // Every corner keeps its own texture corner, and no quad is inside out.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (size_t q = 0; q < mesh.vertices.size(); q += 4) {
            EXPECT_LE(mesh.vertices[q].position.x, mesh.vertices[q + 2].position.x);
            EXPECT_LE(mesh.vertices[q].position.y, mesh.vertices[q + 2].position.y);
            for (int k = 0; k < 4; ++k) {
                lo = glm::min(lo, mesh.vertices[q + k].position);
                hi = glm::max(hi, mesh.vertices[q + k].position);
            }
        }
        EXPECT_EQ(lo, glm::vec2(0, 0));
        EXPECT_EQ(hi, c.size);
    }
}

TEST_F(UiCoreTest, HitTestTakesTheTopmostTargetAndGroupsCanLetTouchesThrough) {
    auto* below = Add<Image>("Below", {0, 0}, {400, 400});
    auto* above = Add<Image>("Above", {100, 0}, {400, 400});
    // Below covers x from -200 to 200 and Above from -100 to 300, so x = 50 lies in both and x =
    // -150 in Below alone.
    glm::vec2 overlap = Px({50, 0}), onlyBelow = Px({-150, 0}), outside = Px({0, 700});
    EXPECT_EQ(Canvas::Raycast(overlap), above);
    EXPECT_EQ(Canvas::Raycast(onlyBelow), below);
    EXPECT_EQ(Canvas::Raycast(outside), nullptr);

    // Sorted on top wins even when it comes first in the hierarchy.
    below->Rect()->SetOnTop(true);
    EXPECT_EQ(Canvas::Raycast(overlap), below);
    below->Rect()->SetOnTop(false);

    above->raycastTarget = false;
    EXPECT_EQ(Canvas::Raycast(overlap), below);
    above->raycastTarget = true;
    above->GetSceneObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(Canvas::Raycast(overlap), below);

    // A mask clips touches too: the child sticks out of its masked parent.
    auto* clip = Add<Image>("Clip", {0, -600}, {200, 200});
    clip->GetSceneObject().AddComponent<Mask>();
    auto* child = Add<Image>("Child", {0, 150}, {100, 200}, &clip->GetSceneObject());
    // Clip covers y from -700 to -500 and Child, centred at -600 + 150, from -550 to -350. So -520
    // is inside both, while -460 is in the child but cut off by the mask.
    EXPECT_EQ(Canvas::Raycast(Px({0, -520})), child);
    EXPECT_EQ(Canvas::Raycast(Px({0, -460})), nullptr);

    // The game's touch flag comes from the same test.
    Input::InjectTouch(TouchPhase::BEGAN, overlap.x, overlap.y);
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(Input::GetTouch(0).overUi);
    Input::InjectTouch(TouchPhase::ENDED, overlap.x, overlap.y);
    Frames(1);
    Input::InjectTouch(TouchPhase::BEGAN, outside.x, outside.y);
    Frames(1);
    EXPECT_FALSE(Input::GetTouch(0).overUi);
}

TEST_F(UiCoreTest, ButtonClicksOnReleaseInsideOnly) {
    auto* back = Add<Image>("Button", {0, 0}, {300, 150});
    auto* button = back->GetSceneObject().AddComponent<Button>();
    int clicks = 0, downs = 0, ups = 0;
    button->OnClick.Add([&] { ++clicks; });
    button->OnDown.Add([&](PointerEventData&) { ++downs; });
    button->OnUp.Add([&](PointerEventData&) { ++ups; });
    glm::vec2 in = Px({0, 0}), alsoIn = Px({100, 50}), out = Px({0, 500});

    Tap(in, alsoIn);
    EXPECT_EQ(clicks, 1);
    Tap(in, out);  // slid off before letting go
    EXPECT_EQ(clicks, 1);
    Tap(out, in);  // started elsewhere
    EXPECT_EQ(clicks, 1);
    // The first two taps pressed the button. The second let go outside, yet its up event still
    // went to the pressed button; the third began outside and raised neither.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);

    button->SetInteractable(false);
    Tap(in, in);
    EXPECT_EQ(clicks, 1);
    // The button's own switch goes back on, so that the group alone has to block the next tap.
    button->SetInteractable(true);
    back->GetSceneObject().AddComponent<CanvasGroup>()->interactable = false;
    Tap(in, in);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiCoreTest, DumpListsWhatIsDrawnWithGroupAlphaAndTypes) {
    RectTransform& panel = Canvas::CreateNode("Panel", &canvas->GetSceneObject());
    panel.Place({0.5f, 0.5f}, {600, 400});
    auto* group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* label = Add<Text>("Label", {0, 100}, {500, 100}, &panel.GetSceneObject());
    label->SetText("Hello");
    auto* ok = Add<Image>("Ok", {0, -100}, {300, 132}, &panel.GetSceneObject());
    ok->SetColor({1, 1, 1, 0.8f});
    ok->GetSceneObject().AddComponent<Button>();
    RectTransform& hidden = Canvas::CreateNode("Hidden", &panel.GetSceneObject());
    hidden.GetSceneObject().SetActive(false);
    Frames(1);

    nlohmann::json dump = UiDump::Capture();
    std::map<std::string, nlohmann::json> byPath;
    for (auto& w : dump["widgets"]) byPath[w["path"]] = w;
    EXPECT_EQ(byPath.count("Canvas/Panel/Hidden"), 0u);
    ASSERT_EQ(byPath.count("Canvas/Panel/Label"), 1u);
    EXPECT_EQ(byPath["Canvas/Panel/Label"]["type"], "Text");
    EXPECT_EQ(byPath["Canvas/Panel/Label"]["text"], "Hello");
    EXPECT_EQ(byPath["Canvas/Panel/Label"]["interactable"], false);
    auto& okw = byPath["Canvas/Panel/Ok"];
    EXPECT_EQ(okw["type"], "Button");
    EXPECT_EQ(okw["interactable"], true);
    EXPECT_NEAR(okw["alpha"].get<float>(), 0.4f, 1e-3f);  // group 0.5 x colour 0.8
    // The left edge is 270 - 150 / 2 = 195 pixels. For the top edge, the centre lies 100 units or
    // 50 pixels under the middle of the window, and half of the 66 pixel height comes off.
    EXPECT_NEAR(okw["rect"][0].get<float>(), 195.0f, 0.01f);
    EXPECT_NEAR(okw["rect"][1].get<float>(), 480.0f + 50.0f - 33.0f, 0.01f);
    EXPECT_NEAR(okw["rect"][2].get<float>(), 150.0f, 0.01f);
    group->interactable = false;
    // No frame runs in between, so the capture has to read the group's state as it is now.
    nlohmann::json after = UiDump::Capture();
    for (auto& w : after["widgets"])
        if (w["path"] == "Canvas/Panel/Ok") {
            EXPECT_EQ(w["interactable"], false);
        }
}

TEST_F(UiCoreTest, CanvasDrawsInFewBatchesAndFadesThroughGroups) {
    RectTransform& panel = Canvas::CreateNode("Panel", &canvas->GetSceneObject());
    panel.Stretch();
    auto* group = panel.GetSceneObject().AddComponent<CanvasGroup>();
    for (int i = 0; i < 20; ++i) {
        auto* img = Add<Image>("Img" + std::to_string(i), {0, i * 10.0f}, {50, 50}, &panel.GetSceneObject());
        img->SetColor({1, 0, 0, 1});
        Add<Text>("Txt" + std::to_string(i), {0, i * 10.0f}, {200, 60}, &panel.GetSceneObject())->SetText("abc");
    }
    // Images and texts alternate and overlap, yet all 40 must fit one draw call, so plain images
    // and glyphs have to share a batch.
    UiRenderer::Render();
    EXPECT_EQ(UiRenderer::LastStats().drawCalls, 1);
    EXPECT_EQ(UiRenderer::LastStats().graphics, 40);
    // At zero alpha the graphics are left out altogether, not drawn invisibly.
    group->alpha = 0.0f;
    UiRenderer::Render();
    EXPECT_EQ(UiRenderer::LastStats().graphics, 0);
}

TEST_F(UiCoreTest, AMissingSpriteLogsOnceAndDrawsAPlainQuad) {
    LogCapture log;
    auto* img = Add<Image>("Missing", {0, 0}, {100, 100});
    img->SetSprite("no_such_sprite");
    // Slicing needs a sprite's border; with no sprite the mesh falls back to one quad of 4
    // vertices and no texture.
    img->type = Image::Type::SLICED;
    Add<Image>("MissingToo", {0, 0}, {100, 100})->SetSprite("no_such_sprite");
    EXPECT_EQ(log.Count(LogLevel::WARNING, "no_such_sprite"), 1);
    EXPECT_EQ(img->GetSprite(), nullptr);
    const UiMesh& mesh = img->GetMesh(canvas->ScaleFactor());
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(img->MainTexture(), nullptr);
    // The committed atlas is found: the game's pictures are there.
    for (const char* name : {"panel", "capsule", "coin", "hand", "close"})
        EXPECT_NE(SpriteAtlas::Get(name), nullptr) << name;
}

}  // namespace
