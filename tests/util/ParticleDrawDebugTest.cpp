#include "util/Particle.h"

#include "platform/render/DebugDraw.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Quillfen::Utils::Particle;

const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 YELLOW{1, 1, 0, 1};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class ParticleDrawDebug : public EngineFixture {};

TEST_F(ParticleDrawDebug, TangentsInRedThenTheCurveInYellowPieces) {
    // A flight's shape: out along +x, in from below the target.
    const Particle::Bezier b{{0, 0, 0}, {1, 0, 0}, {2, -1, 1}, {2, 0, 1}};
    b.DrawDebug(2.0f);
    const auto& lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 2u + 100u);

    EXPECT_EQ(lines[0].from, b.p0);
    EXPECT_EQ(lines[0].to, b.p1);
    EXPECT_EQ(lines[1].from, b.p2);
    EXPECT_EQ(lines[1].to, b.p3);
    EXPECT_EQ(lines[0].color, RED);
    EXPECT_EQ(lines[1].color, RED);

    // 100 pieces joined end to end from p0 to p3.
    EXPECT_EQ(lines[2].from, b.p0);
    EXPECT_EQ(lines.back().to, b.p3);
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].color, YELLOW) << i;
        if (i + 1 < lines.size()) {
            EXPECT_EQ(lines[i].to, lines[i + 1].from) << i;
        }
    }
    // The joints sit on the curve at steps of 0.01: after 25 and 50 pieces, t = 1/4 and 1/2
    // (Bernstein weights 27/64, 27/64, 9/64, 1/64 and 1/8, 3/8, 3/8, 1/8).
    ExpectNear(lines[2 + 24].to, (27.0f * b.p0 + 27.0f * b.p1 + 9.0f * b.p2 + b.p3) / 64.0f);
    ExpectNear(lines[2 + 49].to, (b.p0 + 3.0f * b.p1 + 3.0f * b.p2 + b.p3) / 8.0f);
}

TEST_F(ParticleDrawDebug, EveryLineLastsTheGivenTime) {
    const Particle::Bezier b{{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 0, 0}};
    b.DrawDebug(1.0f);
    ASSERT_EQ(DebugDraw::Lines().size(), 102u);
    Frames(3, 0.25f);
    EXPECT_EQ(DebugDraw::Lines().size(), 102u);
    Frames(1, 0.25f);
    EXPECT_TRUE(DebugDraw::Lines().empty());
}

}  // namespace
