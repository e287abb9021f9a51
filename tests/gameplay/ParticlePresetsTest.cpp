/*
 * Checks that the three particle presets emit nothing until played, then follows them over
 * simulated frames as crumbs and dust build up and the confetti dies out.
 */
#include "gameplay/ParticlePresets.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

class ParticlePresetsTest : public EngineFixture {};

TEST_F(ParticlePresetsTest, PresetsAreReadyToAttachAndStayQuietUntilPlayed) {
    SceneObject* knife = SceneObject::Create("knife");
    ParticleSystem* crumbs = ParticlePresets::Crumbs(*knife, {0.9f, 0.7f, 0.4f, 1.0f});
    ParticleSystem* dust = ParticlePresets::MoveDown(*knife);
    ParticleSystem* confetti = ParticlePresets::Confetti(*SceneObject::Create("celebration"));
    Frames(5);
    for (ParticleSystem* p : {crumbs, dust, confetti}) EXPECT_EQ(p->ParticleCount(), 0);
    crumbs->Play();
    dust->Play();
    confetti->Play();
    // Read before another frame runs, so Play itself has to emit the burst.
    EXPECT_GT(confetti->ParticleCount(), 50) << "confetti is one burst";
    Frames(30);
    EXPECT_GT(crumbs->ParticleCount(), 5);
    EXPECT_GT(dust->ParticleCount(), 3);
    for (const auto& q : crumbs->Particles()) {
        // Compares the ratio of red to green, about 1.29, so particles may differ in brightness
        // but not in hue.
        EXPECT_NEAR(q.color.r / q.color.g, 0.9f / 0.7f, 0.05f) << "crumbs take the object's colour";
    }
    Frames(240);
    EXPECT_EQ(confetti->ParticleCount(), 0) << "the celebration ends by itself";
}

}  // namespace
