#include "PaperBurst.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/RenderFixture.h"

#include <set>

namespace {

class ParticleRenderTest : public RenderFixture {};

// Counts pixels that are clearly coloured (not grey, not the black background) and the distinct
// hues among them.
struct Coverage {
    int coloured = 0;
    std::set<int> hues;
};

Coverage Measure(const std::vector<std::uint8_t>& px) {
    Coverage c;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        int r = px[i], g = px[i + 1], b = px[i + 2];
        int mx = std::max({r, g, b}), mn = std::min({r, g, b});
        if (mx < 60 || mx - mn < 60) continue;
        ++c.coloured;
        c.hues.insert(r == mx ? 0 : g == mx ? 1 : 2);
    }
    return c;
}

TEST_F(ParticleRenderTest, ABurstOfPaperPutsColouredPiecesInTheFrame) {
    Camera* cam = OrthoCamera(3.0f);
    ParticleSystem* confetti = PaperBurst(*SceneObject::Create("celebration"));
    confetti->startSize = {0.3f, 0.4f};  // large enough to cover whole pixels of a small frame
    auto before = Measure(RenderToPixels(*cam, 64, 64));
    EXPECT_EQ(before.coloured, 0);

    confetti->Play();
    Engine::RunFrames(6);
    auto during = Measure(RenderToPixels(*cam, 64, 64));
    EXPECT_GT(during.coloured, 40);
    EXPECT_GE(during.hues.size(), 2u) << "pieces of several colours";

    confetti->Stop(true);
    Engine::RunFrames(1);
    EXPECT_EQ(Measure(RenderToPixels(*cam, 64, 64)).coloured, 0) << "cleared: nothing left drawn";
}

}  // namespace
