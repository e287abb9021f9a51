/*
 * Checks particle emission, lifetime, caps, seeding and motion by stepping the engine a known
 * number of frames and reading the live particles. Most tests build a plain emitter through one
 * helper and change only the fields they are about; the seed test uses the paper burst for its
 * random ranges. Playing emits the burst at once, so whatever shapes it must be set before Play.
 */
#include "PaperBurst.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineFixture.h"

#include <glm/glm.hpp>

namespace {

constexpr float DT = 1.0f / 60.0f;

class ParticleSystemTest : public EngineFixture {
protected:
    // Equal lifetime bounds make all particles of a burst die together, and the cap of 1000 stays
    // out of the way unless a test lowers it.
    static ParticleSystem* Make(float rate, int burst, float life) {
        SceneObject* o = SceneObject::Create("emitter");
        auto* p = o->AddComponent<ParticleSystem>();
        p->rate = rate;
        p->burstCount = burst;
        p->lifetime = {life, life};
        p->maxParticles = 1000;
        return p;
    }
};

TEST_F(ParticleSystemTest, EmissionOnAndOffStartsAndStopsTheGrowthOfTheLiveCount) {
    // Ten seconds of life outlasts the 110 frames stepped here, so the count can change only
    // through emission, not through deaths.
    ParticleSystem* p = Make(60.0f, 0, 10.0f);
    Frames(10);
    EXPECT_EQ(p->ParticleCount(), 0) << "nothing before Play";
    p->Play();
    EXPECT_TRUE(p->IsEmitting());
    Frames(30);
    int afterOn = p->ParticleCount();
    // One particle of slack, since summing fractional frame times may put an emission just before
    // or after the last frame.
    EXPECT_NEAR(afterOn, 30, 1) << "60 a second for half a second";

    p->SetEmission(false);
    EXPECT_FALSE(p->IsEmitting());
    EXPECT_TRUE(p->IsPlaying());
    Frames(30);
    EXPECT_EQ(p->ParticleCount(), afterOn) << "emission off: the live ones stay, no new ones";

    p->SetEmission(true);
    Frames(30);
    EXPECT_NEAR(p->ParticleCount(), afterOn + 30, 1);

    p->Stop();
    EXPECT_FALSE(p->IsEmitting());
    int afterStop = p->ParticleCount();
    Frames(10);
    EXPECT_EQ(p->ParticleCount(), afterStop) << "Stop ends emission and leaves the particles";
    EXPECT_TRUE(p->IsAlive());
}

TEST_F(ParticleSystemTest, ClearEmptiesAndEmissionGoesOn) {
    ParticleSystem* p = Make(60.0f, 20, 10.0f);
    p->Play();
    Frames(6);
    ASSERT_GT(p->ParticleCount(), 20);
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0);
    Frames(6);
    // About 6 and not 26: clearing does not fire the burst of 20 again.
    EXPECT_NEAR(p->ParticleCount(), 6, 1) << "still playing: the rate refills it";
    p->Stop(true);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* p = Make(0.0f, 10, 0.5f);
    p->Play();
    // Half a second is 30 frames. The checks fall after 29 and 31, so rounding on the frame of
    // death itself does not matter.
    Frames(29);
    EXPECT_EQ(p->ParticleCount(), 10);
    Frames(2);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsPlaying()) << "a system without emission plays on, empty";
}

TEST_F(ParticleSystemTest, BurstsEmitAtOnceUpToTheCap) {
    struct Case {
        int burst, cap, plays, expected;
    };
    for (const Case& c : {Case{25, 1000, 1, 25}, Case{25, 40, 2, 40}, Case{0, 100, 1, 0}, Case{12, 100, 3, 36}}) {
        // Each case needs an empty engine; the emitter of the previous case must not be used after
        // this.
        Engine::Reset();
        ParticleSystem* p = Make(0.0f, c.burst, 10.0f);
        p->maxParticles = c.cap;
        // No frame is stepped, so the count comes from Play alone. Two bursts of 25 under a cap of
        // 40 give 40, and Emit(5) then adds none; three of 12 give 36, then 41.
        for (int i = 0; i < c.plays; ++i) p->Play();
        EXPECT_EQ(p->ParticleCount(), c.expected) << "burst " << c.burst << " cap " << c.cap << " plays " << c.plays;
        p->Emit(5);
        EXPECT_EQ(p->ParticleCount(), std::min(c.cap, c.expected + 5));
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticlesAndAnotherSeedDoesNot) {
    auto run = [](std::uint32_t seed) {
        Engine::Reset();
        ParticleSystem* p = PaperBurst(*SceneObject::Create("c"));
        // The seed has to be in place before Play, which already draws the burst's random values.
        p->seed = seed;
        p->Play();
        Frames(20);
        return p->Particles();
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    bool allSame = true, anyDiffers = false;
    for (size_t i = 0; i < a.size(); ++i) {
        allSame =
            allSame && a[i].position == b[i].position && a[i].color == b[i].color && a[i].rotation == b[i].rotation;
        // The size of the third run is not asserted, so the index is checked before reading from
        // it.
        anyDiffers = anyDiffers || (i < c.size() && a[i].position != c[i].position);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDiffers);
}

TEST_F(ParticleSystemTest, GravityPullsAndLocalSpaceFollowsTheEmitter) {
    ParticleSystem* world = Make(0.0f, 1, 10.0f);
    world->startSpeed = {0.0f, 0.0f};
    world->gravity = {0.0f, -10.0f, 0.0f};
    ParticleSystem* local = Make(0.0f, 1, 10.0f);
    local->startSpeed = {0.0f, 0.0f};
    local->simulationSpace = ParticleSystem::Space::LOCAL;
    world->Play();
    local->Play();
    // Sixty steps of 1/60 s under a gravity of 10 add up to a fall of 5.08 if velocity is updated
    // before position and 4.92 if after; the tolerance of 0.2 admits both.
    Frames(60);
    // v = g t, x = sum of v dt: about half of g t^2.
    EXPECT_NEAR(world->Particles()[0].position.y, -5.0f, 0.2f);
    EXPECT_GT(world->Particles()[0].velocity.y, -10.01f);

    // Moving the emitters: the world particle stays where it is, the local one comes along.
    world->GetTransform().SetPosition({3, 0, 0});
    local->GetTransform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_NEAR(world->Particles()[0].position.x, 0.0f, 1e-4f);
    // A local particle's position is relative to its emitter, so it goes through the transform
    // before it is compared with world x = 3.
    EXPECT_NEAR(local->GetTransform().TransformPoint(local->Particles()[0].position).x, 3.0f, 1e-4f);
}

}  // namespace
