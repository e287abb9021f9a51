#include "platform/app/FrameTimeDisplay.h"
#include "platform/app/CommandLine.h"
#include "platform/app/FrameTimeMeter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FrameTimeMeter, LastSecondHoldsOnlyTheFramesOfTheLastSecond) {
    FrameTimeMeter m;
    m.Add(0.0, 50.0);  // more than a second before the newest: gone
    m.Add(0.5, 10.0);
    m.Add(0.9, 30.0);
    m.Add(1.2, 20.0);
    m.Add(1.4, 12.0);
    auto s = m.LastSecond();
    EXPECT_EQ(s.frames, 4);
    EXPECT_DOUBLE_EQ(s.medianMs, 16.0);  // even count: between 12 and 20
    EXPECT_DOUBLE_EQ(s.worstMs, 30.0);
    m.Add(1.5, 14.0);
    EXPECT_DOUBLE_EQ(m.LastSecond().medianMs, 14.0);
    // A broken sample changes nothing.
    m.Add(1.6, -1.0);
    m.Add(1.6, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m.LastSecond().frames, 5);
    EXPECT_EQ(FrameTimeMeter::Format(m.LastSecond()), "median 14.0 ms, worst 30.0 ms");
}

TEST(FrameTimeMeter, ReportsEveryTenSecondsTheFramesSinceTheLastReport) {
    FrameTimeMeter m;
    EXPECT_EQ(m.TakeReport(0.0).frames, 0);  // nothing yet
    for (int i = 0; i < 600; ++i) m.Add(5.0 + i / 60.0, i == 300 ? 40.0 : 16.0);
    EXPECT_EQ(m.TakeReport(14.9).frames, 0);  // not ten seconds since the first frame
    auto r = m.TakeReport(15.0);
    EXPECT_EQ(r.frames, 600);
    EXPECT_DOUBLE_EQ(r.medianMs, 16.0);
    EXPECT_DOUBLE_EQ(r.worstMs, 40.0);
    m.Add(16.0, 8.0);
    EXPECT_EQ(m.TakeReport(24.0).frames, 0);
    auto next = m.TakeReport(25.0);
    EXPECT_EQ(next.frames, 1);
    EXPECT_DOUBLE_EQ(next.worstMs, 8.0);
}

TEST(FrameTimeDisplay, ShowsTheLastSecondLogsEveryTenSecondsAndOutlivesAnEngineReset) {
    Engine::Reset();
    LogCapture log;
    FrameTimeDisplay d;
    // The text is refreshed every quarter second; at 1.75 s it shows the second before.
    for (int i = 0; i < 110; ++i) d.Frame(i / 60.0, i == 100 ? 30.0 : 12.0);
    EXPECT_EQ(d.Shown(), "frame median 12.0 ms, worst 30.0 ms");
    EXPECT_FALSE(log.HasText("#FrameTime#"));
    for (int i = 110; i < 660; ++i) d.Frame(i / 60.0, 12.0);
    EXPECT_EQ(log.Count(LogLevel::INFO, "#FrameTime# last 10 s: "), 1);
    EXPECT_TRUE(log.HasText("frames, median 12.0 ms, worst 30.0 ms"));
    EXPECT_EQ(d.Shown(), "frame median 12.0 ms, worst 12.0 ms");
    // A test or scene reset that takes every object with it: the display comes back.
    Engine::Reset();
    EXPECT_EQ(d.Shown(), "");
    d.Frame(11.0, 16.0);
    EXPECT_EQ(d.Shown(), "frame median 12.0 ms, worst 16.0 ms");
    Engine::Reset();
}

TEST(FrameTimeDisplay, TheCommandLineTurnsItOn) {
    EXPECT_FALSE(CommandLine::Parse(std::vector<std::string>{}).options.showFps);
    auto r = CommandLine::Parse(std::vector<std::string>{"--show-fps"});
    EXPECT_TRUE(r.run);
    EXPECT_TRUE(r.options.showFps);
    EXPECT_NE(CommandLine::Usage().find("--show-fps"), std::string::npos);
}

}  // namespace
