// The robot's finger: a seed gives one finger again and again, and every finger plays as a person
// does: strokes that begin and end (a few cancelled off the screen's edge), pauses between them,
// slow downward drags, some lifted back up before their end, all on the screen.
#include "RobotFinger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int W = 540, H = 960;

struct Frame {
    int index;
    RobotFinger::Event event;
};

std::vector<Frame> Play(uint32_t seed, float seconds, int w = W, int h = H) {
    RobotFinger finger(seed, w, h);
    std::vector<Frame> out;
    for (int i = 0; i < static_cast<int>(seconds / DT); ++i)
        if (auto e = finger.Next(DT)) out.push_back({i, *e});
    return out;
}

TEST(RobotFingerTest, ASeedGivesTheSameFingerAndSeedsDiffer) {
    auto a = Play(7, 60.0f), b = Play(7, 60.0f), c = Play(8, 60.0f);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].index, b[i].index);
        EXPECT_EQ(a[i].event.phase, b[i].event.phase);
        EXPECT_EQ(a[i].event.position, b[i].event.position);
    }
    bool differ = a.size() != c.size();
    for (size_t i = 0; !differ && i < a.size(); ++i)
        differ = a[i].index != c[i].index || a[i].event.position != c[i].event.position;
    EXPECT_TRUE(differ);
}

TEST(RobotFingerTest, StrokesArePausedSlowDownwardDragsOnTheScreen) {
    int strokes = 0, lifted = 0, downward = 0, leftHalf = 0, rightHalf = 0, cancelled = 0;
    float longestPause = 0.0f;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const auto frames = Play(seed, 120.0f);
        ASSERT_FALSE(frames.empty()) << "seed " << seed << " never touched";
        bool down = false;
        int endedAt = -1;
        glm::vec2 last{0.0f}, start{0.0f};
        float lowest = 0.0f;
        bool wentUp = false;
        for (const Frame& f : frames) {
            const glm::vec2 p = f.event.position;
            ASSERT_TRUE(p.x >= 0.0f && p.x < W && p.y >= 0.0f && p.y < H) << "seed " << seed << " frame " << f.index;
            switch (f.event.phase) {
            case TouchPhase::BEGAN:
                ASSERT_FALSE(down) << "seed " << seed << ": a touch-down while the finger is down, frame " << f.index;
                if (endedAt >= 0) {
                    const float pause = static_cast<float>(f.index - endedAt) * DT;
                    EXPECT_GE(pause, 0.15f) << "seed " << seed << " frame " << f.index;
                    longestPause = std::max(longestPause, pause);
                }
                down = true;
                start = last = p;
                lowest = p.y;
                wentUp = false;
                ++strokes;
                (p.x < W / 2 ? leftHalf : rightHalf)++;
                break;
            case TouchPhase::MOVED: {
                ASSERT_TRUE(down) << "seed " << seed << ": a move with no finger down, frame " << f.index;
                // Slow: under 1.2 screen heights a second, also in the quickest frame.
                EXPECT_LT(std::abs(p.y - last.y), 1.2f * H * DT) << "seed " << seed << " frame " << f.index;
                if (p.y < lowest - 1.0f && lowest > start.y) wentUp = true;
                lowest = std::max(lowest, p.y);
                last = p;
                break;
            }
            case TouchPhase::CANCELED:
                ++cancelled;
                [[fallthrough]];
            case TouchPhase::ENDED:
                ASSERT_TRUE(down) << "seed " << seed << ": a lift with no finger down, frame " << f.index;
                down = false;
                endedAt = f.index;
                if (lowest > start.y + 0.02f * H) ++downward;
                if (wentUp && lowest > start.y) ++lifted;
                break;
            default:
                FAIL() << "seed " << seed << ": phase " << static_cast<int>(f.event.phase);
            }
        }
    }
    // Most strokes drag down; some go back up before their end, a few slide off the screen;
    // places spread over the screen; now and then a long pause.
    EXPECT_GT(downward, strokes * 7 / 10);
    EXPECT_GT(lifted, strokes / 10);
    EXPECT_GT(cancelled, 0);
    EXPECT_LT(cancelled, strokes / 10);
    EXPECT_GT(leftHalf, strokes / 4);
    EXPECT_GT(rightHalf, strokes / 4);
    EXPECT_GT(longestPause, 3.5f);
}

}  // namespace
