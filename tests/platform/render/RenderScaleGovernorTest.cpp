#include "platform/render/RenderScaleGovernor.h"
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double BUDGET = 1000.0 / 60.0;

// Runs `frames` frames whose time the load gives for the scale in use; counts the scale changes.
int Play(RenderScaleGovernor& g, int frames, const std::function<double(float)>& load) {
    int changes = 0;
    float scale = g.Scale();
    for (int i = 0; i < frames; ++i) {
        float next = g.Frame(load(scale));
        changes += next != scale;
        scale = next;
    }
    return changes;
}

TEST(RenderScaleGovernorTest, SettlesOnAScaleThatFitsAndHoldsIt) {
    struct Case {
        const char* name;
        double fixedMs, pixelMs;  // a frame: fixed + pixel x scale^2
        float expectAtMost, expectAtLeast;
    };
    const Case cases[] = {
        {"light: stays at full size", 2.0, 6.0, 1.0f, 1.0f},
        {"heavy, all pixels", 1.0, 29.0, 0.67f, 0.5f},
        {"heavy, much fixed work", 7.0, 20.0, 0.67f, 0.5f},
        {"beyond any scale: the smallest", 30.0, 10.0, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderScaleGovernor g(BUDGET);
        auto load = [&](float s) { return c.fixedMs + c.pixelMs * s * s; };
        Play(g, 60 * 10, load);
        EXPECT_LE(g.Scale(), c.expectAtMost);
        EXPECT_GE(g.Scale(), c.expectAtLeast);
        // Once settled, a steady load moves it no more.
        EXPECT_EQ(Play(g, 60 * 60, load), 0);
        if (load(RenderScaleGovernor::STEPS.back()) < BUDGET) {
            EXPECT_LE(load(g.Scale()), RenderScaleGovernor::DOWN_SHARE * BUDGET + 1e-9);
        }
    }
}

TEST(RenderScaleGovernorTest, ClimbsBackWhenTheLoadFallsButNotOnOneFastWindow) {
    RenderScaleGovernor g(BUDGET);
    Play(g, 600, [](float s) { return 30.0 * s * s; });
    const float low = g.Scale();
    ASSERT_LT(low, 1.0f);
    // One light window alone is not enough to climb.
    Play(g, RenderScaleGovernor::WINDOW, [](float) { return 3.0; });
    EXPECT_EQ(g.Scale(), low);
    Play(g, 60 * 20, [](float s) { return 4.0 * s * s; });
    EXPECT_EQ(g.Scale(), 1.0f);
}

TEST(RenderScaleGovernorTest, SpikesDoNotMoveItAndBadTimesAreIgnored) {
    RenderScaleGovernor g(BUDGET);
    int frame = 0;
    // A level being built: one frame in every window takes 250 ms.
    int changes = Play(g, 60 * 30, [&](float) { return ++frame % RenderScaleGovernor::WINDOW == 0 ? 250.0 : 8.0; });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(g.Scale(), 1.0f);
    for (double bad : {-1.0, std::nan(""), static_cast<double>(INFINITY)}) EXPECT_EQ(g.Frame(bad), 1.0f);
}

TEST(RenderScaleGovernorTest, DoesNotPumpBetweenTwoSteps) {
    // Just over budget at one step, well under at the next: a naive rule would go up and down
    // every second. Fixed work that the pixel estimate does not see makes climbing look cheap.
    RenderScaleGovernor g(BUDGET);
    auto load = [](float s) { return s > 0.8f ? 15.0 : 6.0; };
    int changes = Play(g, 60 * 120, load);
    EXPECT_GE(changes, 3) << "it does try the larger step again";
    EXPECT_LE(changes, 12) << "two minutes of play: tries 10, 20, 40 s apart";
    // Later it is barred for longer: the last minute of three more sees at most one more try.
    Play(g, 60 * 120, load);
    EXPECT_LE(Play(g, 60 * 60, load), 2);
}

TEST(RenderScaleGovernorTest, AFixedScaleHoldsAndIsClamped) {
    RenderScaleGovernor g(BUDGET);
    g.Fix(0.8f);
    EXPECT_FALSE(g.IsAuto());
    EXPECT_EQ(Play(g, 600, [](float) { return 50.0; }), 0);
    EXPECT_FLOAT_EQ(g.Scale(), 0.8f);
    g.Fix(0.1f);
    EXPECT_FLOAT_EQ(g.Scale(), RenderScaleGovernor::STEPS.back());
    g.Fix(3.0f);
    EXPECT_FLOAT_EQ(g.Scale(), 1.0f);
    g.SetAuto();
    EXPECT_TRUE(g.IsAuto());
    Play(g, 600, [](float s) { return 40.0 * s * s; });
    EXPECT_LT(g.Scale(), 1.0f);
}

TEST(RenderScaleGovernorTest, TheCommandLineFixesOrFreesTheScale) {
    struct Case {
        std::vector<std::string> args;
        bool run;
        float scale;
        bool automatic;
    };
    const Case cases[] = {
        {{}, true, 0.0f, false},
        {{"--render-scale", "auto"}, true, 0.0f, true},
        {{"--render-scale", "0.75"}, true, 0.75f, false},
        {{"--render-scale", "1"}, true, 1.0f, false},
        {{"--render-scale", "0.4"}, false, 0.0f, false},
        {{"--render-scale", "1.5"}, false, 0.0f, false},
        {{"--render-scale", "0.7x"}, false, 0.0f, false},
        {{"--render-scale", "nan"}, false, 0.0f, false},
        {{"--render-scale"}, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        auto r = CommandLine::Parse(c.args);
        EXPECT_EQ(r.run, c.run);
        if (!c.run) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_NE(r.message.find("--render-scale"), std::string::npos);
            continue;
        }
        EXPECT_FLOAT_EQ(r.options.renderScale, c.scale);
        EXPECT_EQ(r.options.renderScaleAuto, c.automatic);
    }
}

}  // namespace
