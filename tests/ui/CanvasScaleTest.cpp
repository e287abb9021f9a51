/*
 * Checks the factor CanvasScale puts on its canvas for several screen sizes, for unusable input
 * and for nested canvases. Each test changes the screen or the component's fields, runs a frame so
 * the component picks them up, then reads the factor back from the canvas.
 */
#include "ui/CanvasScale.h"
#include "support/LogCapture.h"
#include "ui/UiTestCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CanvasScaleTest : public UiTestCanvas {
protected:
    void SetUp() override {
        UiTestCanvas::SetUp();
        SceneObject* root = SceneObject::Create("Layer");
        layer = root->AddComponent<Canvas>();
        scale = root->AddComponent<CanvasScale>();
    }
    void TearDown() override {
        // The global factor is static and would otherwise carry over into the next test.
        CanvasScale::globalScale = 1.0f;
        UiTestCanvas::TearDown();
    }

    Canvas* layer = nullptr;
    CanvasScale* scale = nullptr;
};

TEST_F(CanvasScaleTest, FollowsTheScreenWithTheGlobalAndOwnFactorsOnTop) {
    struct Case {
        glm::ivec2 screen;
        float global, own, expected;
    };
    // In the second case both ratios are 2/3 (720 / 1080 and 1280 / 1920), so any blend of them
    // gives 2/3. In the third the screen factor is 1, leaving 2.0 * 0.75 = 1.5.
    const Case cases[] = {
        {{1080, 2340}, 1.0f, 1.0f, 1.1039f},  // 2^(0.5 log2(1) + 0.5 log2(2340 / 1920))
        {{720, 1280}, 1.0f, 1.0f, 2.0f / 3.0f},
        {{1080, 1920}, 2.0f, 0.75f, 1.5f},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.screen.x, c.screen.y);
        CanvasScale::globalScale = c.global;
        scale->m_Scale = c.own;
        Frames(1);
        EXPECT_NEAR(layer->ScaleFactor(), c.expected, 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(scale->PrevScaleFactor(), layer->ScaleFactor());
    }
    scale->SetEnabled(false);
    // No frame runs in between: disabling must restore the factor at once.
    EXPECT_EQ(layer->ScaleFactor(), 1.0f);
    EXPECT_EQ(scale->PrevScaleFactor(), 1.0f);
}

TEST_F(CanvasScaleTest, ADegenerateReferenceOrScreenNeverGivesAnInfiniteOrNaNFactor) {
    LogCapture logs;
    Screen::SetSize(1080, 2340);
    for (glm::vec2 ref : {glm::vec2(0, 1920), glm::vec2(1080, 0), glm::vec2(-5, 5), glm::vec2(NAN, 1920)}) {
        scale->m_ReferenceResolution = ref;
        Frames(1);
        EXPECT_TRUE(std::isfinite(layer->ScaleFactor()));
        EXPECT_EQ(layer->ScaleFactor(), 1.0f) << ref.x << "x" << ref.y;
    }
    // Four bad references in a row, yet one warning: it must not repeat every frame or for each
    // new value.
    EXPECT_EQ(logs.Count(LogLevel::WARNING, "#CanvasScale# Reference resolution"), 1);
    EXPECT_EQ(CanvasScale::ScaleFactor({0, 0}, {1080, 1920}, 0.5f, 1.0f), 1.0f);
    // A zero own factor falls back to 1 as well, instead of scaling the canvas to nothing.
    EXPECT_EQ(CanvasScale::ScaleFactor({1080, 1920}, {1080, 1920}, 0.5f, 0.0f), 1.0f);
}

TEST_F(CanvasScaleTest, LeavesACanvasInsideAnotherAlone) {
    SceneObject* inner = SceneObject::Create("Inner", &layer->GetSceneObject());
    Canvas* nested = inner->AddComponent<Canvas>();
    nested->SetScaleFactor(0.8f);
    auto* innerScale = inner->AddComponent<CanvasScale>();
    innerScale->m_Scale = 3.0f;
    Frames(1);
    // The 0.8 set by hand survives, although an own factor of 3 would have changed it visibly.
    EXPECT_EQ(nested->ScaleFactor(), 0.8f);
}

}  // namespace
