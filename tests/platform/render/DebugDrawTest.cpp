#include "RenderFixture.h"

#include "platform/core/Time.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Layers.h"
#include "platform/render/RenderPipeline.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <cmath>
#include <limits>

namespace {

// Quarter-second frames: their sums are exact, so "the time is up" has no rounding slack.
constexpr float DT = 0.25f;
const glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};

class DebugDrawLifetime : public EngineFixture {
protected:
    // Adds the line from inside the next frame, as game code does, and steps that frame.
    static void AddDuringNextFrame(float duration) {
        int stage = Engine::AddStage(FrameStage::TWEENS, [duration] {
            DebugDraw::Line({0, 0, 0}, {1, 0, 0}, GREEN, duration);
        });
        Engine::Step(DT);
        Engine::RemoveStage(stage);
    }
    // Frames after the adding one whose picture still holds the line (a line seen after a frame
    // was drawn by it), up to `limit`.
    static int FramesStillDrawn(int limit) {
        int n = 0;
        while (n < limit && !DebugDraw::Lines().empty()) {
            Engine::Step(DT);
            if (!DebugDraw::Lines().empty()) ++n;
        }
        return n;
    }
};

TEST_F(DebugDrawLifetime, LinesLastTheirDurationOfGameTimeWhetherShownOrNot) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float duration;
        int laterFrames;  // frames after the adding one that still draw it
    };
    const Case cases[] = {
        {0.0f, 0},  {-1.0f, 0}, {std::nanf(""), 0},             // one frame
        {0.1f, 0},                                              // shorter than a frame: still drawn once
        {0.25f, 0}, {0.5f, 1},  {1.0f, 3},          {inf, 20},  // never expires (checked up to the limit)
    };
    for (bool shown : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "duration " << c.duration << (shown ? ", view on" : ", view off"));
            Engine::Reset();
            DebugDraw::SetEnabled(shown);
            Engine::Step(DT);
            AddDuringNextFrame(c.duration);
            ASSERT_EQ(DebugDraw::Lines().size(), 1u);
            EXPECT_EQ(FramesStillDrawn(20), c.laterFrames);
        }
    }
}

TEST_F(DebugDrawLifetime, PausedTimeHoldsTimedLinesButNotOneFrameLines) {
    Engine::Step(DT);
    AddDuringNextFrame(0.5f);
    Time::SetTimeScale(0.0f);
    AddDuringNextFrame(0.0f);
    ASSERT_EQ(DebugDraw::Lines().size(), 2u);
    Engine::RunFrames(10, DT);
    ASSERT_EQ(DebugDraw::Lines().size(), 1u);
    EXPECT_FALSE(DebugDraw::Lines()[0].oneFrame);
    Time::SetTimeScale(1.0f);
    Engine::Step(DT);
    EXPECT_EQ(DebugDraw::Lines().size(), 1u);
    Engine::Step(DT);  // its 0.5 s of game time are up
    EXPECT_TRUE(DebugDraw::Lines().empty());
}

TEST_F(DebugDrawLifetime, LiveLinesAreCappedWithOneLogLineAndTheOldestKept) {
    LogCapture log;
    for (size_t i = 0; i < DebugDraw::MAX_LINES + 5; ++i)
        DebugDraw::Line({static_cast<float>(i), 0, 0}, {0, 1, 0}, GREEN, 1.0f);
    ASSERT_EQ(DebugDraw::Lines().size(), DebugDraw::MAX_LINES);
    EXPECT_EQ(DebugDraw::Lines().back().from.x, static_cast<float>(DebugDraw::MAX_LINES - 1));
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#DebugDraw#"), 1);
    DebugDraw::Line({-1, 0, 0}, {0, 1, 0}, GREEN, 1.0f);
    EXPECT_EQ(log.Count(LogLevel::WARNING, "#DebugDraw#"), 1);

    Engine::RunFrames(4, DT);  // all of them expire
    EXPECT_TRUE(DebugDraw::Lines().empty());
    DebugDraw::Line({-2, 0, 0}, {0, 1, 0}, GREEN, 1.0f);
    ASSERT_EQ(DebugDraw::Lines().size(), 1u);
    EXPECT_EQ(DebugDraw::Lines()[0].from.x, -2.0f);
}

TEST_F(DebugDrawLifetime, EngineResetDropsTheLinesAndTurnsTheViewOff) {
    DebugDraw::SetEnabled(true);
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, GREEN, 100.0f);
    Engine::Reset();
    EXPECT_TRUE(DebugDraw::Lines().empty());
    EXPECT_FALSE(DebugDraw::IsEnabled());
}

constexpr int W = 64, H = 64;

bool Reddish(const glm::vec4& c) {
    return c.r > 0.3f && c.r > c.g * 2.0f && c.r > c.b * 2.0f;
}

class DebugDrawRender : public RenderFixture {
protected:
    // World y of the middle of pixel row `row` under OrthoCamera(1) on a 64-pixel target: a line
    // there lights that row and no other.
    static float RowY(int row) { return -1.0f + (static_cast<float>(row) + 0.5f) * 2.0f / H; }

    // The frame's camera pass into a fresh target, as RenderAll draws every enabled camera.
    static std::vector<std::uint8_t> FramePass(Camera& camera) {
        RenderTexture rt(W, H, 24);
        camera.targetTexture = &rt;
        camera.SetEnabled(true);
        RenderPipeline::RenderAll();
        camera.SetEnabled(false);
        camera.targetTexture = nullptr;
        return rt.ReadPixels();
    }
};

TEST_F(DebugDrawRender, LinesShowOverTheSceneOnlyInTheFramePassOfWorldCamerasWhileOn) {
    // A red box in the middle; the line runs behind it (further from the camera) across the
    // middle row, from pixel 8 to 56, so it shows only because the depth test is off.
    AddRenderer("box", Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), {Colored({1, 0, 0, 1})}, Layers::OBJECTS);
    DebugDraw::Line({-0.75f, RowY(32), 3.0f}, {0.75f, RowY(32), 3.0f}, GREEN, 10.0f);
    Camera* cam = OrthoCamera(1.0f);

    DebugDraw::SetEnabled(true);
    auto px = FramePass(*cam);
    for (int x : {10, 32, 54}) EXPECT_EQ(Pixel(px, W, x, 32), GREEN) << "x " << x;  // over background, box, background
    EXPECT_TRUE(Reddish(Pixel(px, W, 32, 34)));                                     // the box off the line's row
    EXPECT_EQ(Pixel(px, W, 10, 34), glm::vec4(0.0f));                               // background off the line's row
    EXPECT_EQ(Pixel(px, W, 4, 32), glm::vec4(0.0f));                                // past the line's end

    struct Case {
        const char* what;
        bool enabled;
        std::uint32_t mask;
        bool framePass;
    };
    const Case hidden[] = {
        {"view off", false, Layers::EVERYTHING, true},
        {"interface-only camera", true, Layers::MaskOf(Layers::UI), true},
        {"explicit render (probe, thumbnail)", true, Layers::EVERYTHING, false},
    };
    for (const Case& c : hidden) {
        SCOPED_TRACE(c.what);
        DebugDraw::SetEnabled(c.enabled);
        cam->cullingMask = c.mask;
        auto p = c.framePass ? FramePass(*cam) : RenderToPixels(*cam, W, H);
        EXPECT_NE(Pixel(p, W, 10, 32), GREEN);
        EXPECT_NE(Pixel(p, W, 32, 32), GREEN);
        if (c.mask == Layers::EVERYTHING) {
            EXPECT_TRUE(Reddish(Pixel(p, W, 32, 32)));
        }
    }
}

TEST_F(DebugDrawRender, EachPassDrawsTheLinesLiveThen) {
    DebugDraw::SetEnabled(true);
    Camera* cam = OrthoCamera(1.0f);
    const glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
    DebugDraw::Line({-0.75f, RowY(20), 0.0f}, {0.75f, RowY(20), 0.0f}, GREEN, 0.25f);
    DebugDraw::Line({RowY(40), -0.75f, 0.0f}, {RowY(40), 0.75f, 0.0f}, blue, 10.0f);  // vertical, column 40
    auto first = FramePass(*cam);
    EXPECT_EQ(Pixel(first, W, 32, 20), GREEN);
    EXPECT_EQ(Pixel(first, W, 40, 32), blue);

    Engine::Step(0.25f);  // the green line's time is up
    auto second = FramePass(*cam);
    EXPECT_EQ(Pixel(second, W, 32, 20), glm::vec4(0.0f));
    EXPECT_EQ(Pixel(second, W, 40, 32), blue);
}

}  // namespace
