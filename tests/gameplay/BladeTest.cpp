// The knife's four sound and motion models, its optional parts, tilt and mute rule.
#include "gameplay/Blade.h"
#include "GameplayTestSupport.h"
#include "content/BladeData.h"
#include "gameplay/Game.h"
#include "gameplay/GameController.h"
#include "gameplay/GameModel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gameplay_test::AppModel;
using gameplay_test::LevelTable;
using Type = Blade::BladeType;

// 2205 samples at 22050 a second make 0.1 s of one constant level. The tests tell clips apart by
// name.
std::shared_ptr<AudioClip> Clip(const char* name) {
    return AudioClip::FromSamples(name, std::vector<std::int16_t>(2205, 500), 22050);
}

class BladeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app = std::make_unique<AppModel>(LevelTable({{1}}));
        SceneObject* scene = SceneObject::Create("scene");
        model = scene->AddComponent<GameModel>();
        game = scene->AddComponent<Game>();
        game->defaultSoundLoop = Clip("default_loop");
        game->defaultSoundEnd = Clip("default_end");
        controller = scene->AddComponent<GameController>();
        // The controller's references are wired by hand, and its Init is left to the tests, which
        // call it before they make a blade.
        controller->model = model;
        controller->game = game;
        loop = SceneObject::Create("loop")->AddComponent<AudioSource>();
        fx = SceneObject::Create("fx")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The app model goes first, while the engine is still up.
        app.reset();
        EngineFixture::TearDown();
    }

    // Type and ambient source are set before Init, so the blade starts with its final kind and
    // parts. All blades of a test share the same loop and fx sources, which is why a test that
    // compares types destroys one blade before it makes the next.
    Blade* MakeBlade(Type type, bool ambient, float speedMax = 2.0f, glm::vec3 range = {0, 0, 0.2f},
                     float rotate = 10.0f) {
        SceneObject* o = SceneObject::Create("knife");
        auto* b = o->AddComponent<Blade>();
        b->type = type;
        if (ambient) {
            b->soundAmbient = SceneObject::Create("ambient", o)->AddComponent<AudioSource>();
            b->soundAmbient->SetClip(Clip("hum"));
        }
        auto def = std::make_shared<BladeDef>();
        def->Model = "knife";
        def->SpeedMax = speedMax;
        def->Range = range;
        def->Rotate = rotate;
        def->Offset = {0.0f, 0.05f, 0.0f};
        b->Init(std::make_shared<BladeData>(def, BladeData::BladeState::UNLOCKED), loop, fx);
        return b;
    }

    std::unique_ptr<AppModel> app;
    GameModel* model = nullptr;
    Game* game = nullptr;
    GameController* controller = nullptr;
    AudioSource* loop = nullptr;
    AudioSource* fx = nullptr;
};

TEST_F(BladeTest, InitPlacesTheKnifeAndFallsBackToTheGamesSounds) {
    controller->Init();  // no pools: no level is set, but the accessors are live
    Blade* b = MakeBlade(Type::DEFAULT, false);
    EXPECT_EQ(b->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.05f, 0.0f));
    ASSERT_NE(loop->Clip(), nullptr);
    EXPECT_EQ(loop->Clip()->Name(), "default_loop");
    // The history is static; clearing it leaves only the plays from here on to be counted.
    AudioSource::ClearPlayHistory();
    b->BoardHit();
    ASSERT_EQ(AudioSource::PlayHistory().size(), 1u);
    EXPECT_EQ(AudioSource::PlayHistory()[0].clip, "default_end");

    // Set after Init and still used by the next hit, so the fallback is chosen at the hit and not
    // fixed at Init.
    b->soundCuttingEnd = Clip("own_end");
    b->BoardHit();
    EXPECT_EQ(AudioSource::PlayHistory().back().clip, "own_end");
    // Without a one-shot source nothing is played.
    Blade* silent = SceneObject::Create("k2")->AddComponent<Blade>();
    // Null data and null sources are accepted by Init. The history stays at the two plays of the
    // first blade.
    silent->Init(nullptr, nullptr, nullptr);
    silent->BoardHit();
    EXPECT_EQ(AudioSource::PlayHistory().size(), 2u);
}

TEST_F(BladeTest, SoundModelsByType) {
    controller->Init();
    // DEFAULT: the loop follows the cutting intensity.
    Blade* knife = MakeBlade(Type::DEFAULT, false);
    // The last argument switches smoothing on. With false the given intensity is taken over at
    // once, so one call is enough to read the result.
    knife->SetSpeed(-1.0f, 0.6f, false);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.6f);
    knife->SetSpeed(0.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(loop->Volume(), 0.0f);
    knife->Destroy();

    // SAW: volume smooth^0.7, pitch 0.6 + 1.3 smooth^0.4.
    Blade* saw = MakeBlade(Type::SAW, false);
    saw->SetSpeed(-1.0f, 0.5f, false);
    EXPECT_FLOAT_EQ(saw->SpeedSmooth(), 0.5f);
    // With 0.5 this is a volume of about 0.62 and a pitch of about 1.59: both curves rise steeply
    // at low speed, so a slow cut can already be heard.
    EXPECT_NEAR(loop->Volume(), std::pow(0.5f, 0.7f), 1e-5f);
    EXPECT_NEAR(loop->Pitch(), 0.6f + 1.3f * std::pow(0.5f, 0.4f), 1e-5f);
    // A smoothed step keeps 0.4 of the old value and takes 0.6 of the new one: 0.5 * 0.4 + 1.0 *
    // 0.6 = 0.8.
    saw->SetSpeed(-1.0f, 1.0f, true);
    EXPECT_NEAR(saw->SpeedSmooth(), 0.5f * 0.4f + 0.6f, 1e-6f);
    saw->Destroy();

    // LIGHTSABER: the loop settles at 1 while cutting and 0 idle; the hum follows the move speed.
    Blade* saber = MakeBlade(Type::LIGHTSABER, true, 2.0f);
    // A smoothed step closes only part of the gap, so the call is repeated until the volume has
    // settled.
    for (int i = 0; i < 40; ++i) saber->SetSpeed(-0.1f, 0.5f, true);
    EXPECT_NEAR(loop->Volume(), 1.0f, 1e-3f);
    // The hum uses the size of the move speed relative to SpeedMax (2 here): 0.1 * 3 / 2 + 0.4 =
    // 0.55.
    EXPECT_NEAR(saber->soundAmbient->Volume(), 0.1f * 3.0f / 2.0f + 0.4f, 1e-5f);
    // 4 * 3 / 2 + 0.4 would be 6.4, far over the limit of 1.
    saber->SetSpeed(-4.0f, 0.5f, true);
    EXPECT_EQ(saber->soundAmbient->Volume(), 1.0f) << "clamped";
    for (int i = 0; i < 40; ++i) saber->SetSpeed(0.0f, 0.0f, true);
    EXPECT_NEAR(loop->Volume(), 0.0f, 1e-3f);
    saber->Destroy();

    // CHAINSAW: the engine settles at volume 1 / pitch 1.2 cutting, 0.5 / 0.8 idle.
    Blade* chainsaw = MakeBlade(Type::CHAINSAW, true);
    for (int i = 0; i < 60; ++i) chainsaw->SetSpeed(-0.5f, 0.8f, true);
    EXPECT_NEAR(chainsaw->soundAmbient->Volume(), 1.0f, 1e-3f);
    EXPECT_NEAR(chainsaw->soundAmbient->Pitch(), 1.2f, 1e-3f);
    // The idle engine keeps running at half volume, unlike the lightsaber's loop, which fades to
    // 0.
    for (int i = 0; i < 60; ++i) chainsaw->SetSpeed(0.0f, 0.0f, true);
    EXPECT_NEAR(chainsaw->soundAmbient->Volume(), 0.5f, 1e-3f);
    EXPECT_NEAR(chainsaw->soundAmbient->Pitch(), 0.8f, 1e-3f);
    chainsaw->Destroy();

    // Without a loop source the chainsaw leaves its engine alone.
    SceneObject* o = SceneObject::Create("bare");
    auto* bare = o->AddComponent<Blade>();
    bare->type = Type::CHAINSAW;
    bare->soundAmbient = o->AddComponent<AudioSource>();
    bare->Init(nullptr, nullptr, nullptr);
    // The source's own starting values are recorded instead of assumed, as the claim is only that
    // they do not change.
    float volume = bare->soundAmbient->Volume();
    float pitch = bare->soundAmbient->Pitch();
    for (int i = 0; i < 10; ++i) bare->SetSpeed(-1.0f, 1.0f, true);
    EXPECT_EQ(bare->soundAmbient->Volume(), volume);
    EXPECT_EQ(bare->soundAmbient->Pitch(), pitch);
}

TEST_F(BladeTest, SawStrokeOnlyForSawsAndTheTiltByHeight) {
    controller->Init();
    Blade* saw = MakeBlade(Type::SAW, false);
    // Set by hand so that the bounds below are known. The unsmoothed full speed on the next line
    // gives the stroke its full swing at once.
    saw->amplitude = 0.1f;
    saw->SetSpeed(-1.0f, 1.0f, false);
    float maxZ = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The largest excursion is kept, because a blade that stood still would pass the upper
        // bound; it also has to get past half the amplitude.
        maxZ = std::max(maxZ, std::fabs(saw->GetTransform().LocalPosition().z));
        EXPECT_LE(std::fabs(saw->GetTransform().LocalPosition().z), 0.1f + 1e-6f);
        EXPECT_FLOAT_EQ(saw->GetTransform().LocalPosition().y, 0.05f) << "the stroke runs along z only";
    }
    EXPECT_GT(maxZ, 0.05f);

    Blade* chef = MakeBlade(Type::DEFAULT, false, 2.0f, {0, 0, 0.2f}, 10.0f);
    // The same full speed as the saw got, yet this type must stay exactly at its offset.
    chef->SetSpeed(-1.0f, 1.0f, false);
    Frames(10);
    EXPECT_EQ(chef->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.05f, 0.0f));

    // Tilt: Rotate degrees at Range.z above the top or more, straight on the object.
    SceneObject* rot = SceneObject::Create("rotator", &chef->GetSceneObject());
    chef->rotator = &rot->GetTransform();
    // 0.3 above the top is more than Range.z = 0.2, so the tilt stops at the full 10 degrees.
    chef->ApplyTilt(1.0f + 0.3f, 1.0f);
    EXPECT_NEAR(rot->GetTransform().LocalEulerAngles().x, 10.0f, 1e-3f);
    // 0.1 of 0.2 is half the way, so half of 10 degrees.
    chef->ApplyTilt(1.0f + 0.1f, 1.0f);
    EXPECT_NEAR(rot->GetTransform().LocalEulerAngles().x, 5.0f, 1e-3f);
    // Below the top the height difference is negative and the tilt is held at 0 instead of turning
    // the other way.
    chef->ApplyTilt(0.5f, 1.0f);
    EXPECT_NEAR(rot->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);
    Blade* flat = MakeBlade(Type::DEFAULT, false, 2.0f, {0, 0, 0.0f}, 10.0f);
    SceneObject* rot2 = SceneObject::Create("rotator", &flat->GetSceneObject());
    flat->rotator = &rot2->GetTransform();
    // The knife is 2 above the top, where a positive range would give the full tilt.
    flat->ApplyTilt(3.0f, 1.0f);
    EXPECT_NEAR(rot2->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f) << "Range.z of 0 keeps it straight";
}

TEST_F(BladeTest, MoveParticlesSwitchOnlyOnChangeOrForce) {
    controller->Init();
    Blade* b = MakeBlade(Type::DEFAULT, false);
    b->particlesMove = SceneObject::Create("dust", &b->GetSceneObject())->AddComponent<ParticleSystem>();
    b->particles = SceneObject::Create("crumbs", &b->GetSceneObject())->AddComponent<ParticleSystem>();
    // The state starts as not moving down, so this counts as a change and switches the emission on
    // without force.
    b->SetMoveParticles(true, false);
    EXPECT_TRUE(b->MoveDown());
    EXPECT_TRUE(b->particlesMove->IsEmitting());
    // Someone else switched the emission off; the same value without force changes nothing.
    b->particlesMove->SetEmission(false);
    b->SetMoveParticles(true, false);
    EXPECT_FALSE(b->particlesMove->IsEmitting());
    b->SetMoveParticles(true, true);
    EXPECT_TRUE(b->particlesMove->IsEmitting());
    // The cutting particles follow the smoothed speed over 0.1.
    b->SetSpeed(-1.0f, 0.5f, false);
    EXPECT_TRUE(b->particles->IsEmitting());
    // Smoothing is off on purpose: a smoothed step from 0.5 would give 0.5 * 0.4 + 0.05 * 0.6 =
    // 0.23, still over 0.1. The move speed of 0 also clears the moving-down state set above.
    b->SetSpeed(0.0f, 0.05f, false);
    EXPECT_FALSE(b->particles->IsEmitting());
    EXPECT_FALSE(b->MoveDown());
}

TEST_F(BladeTest, AmbientIsMutedWhenSoundIsOffOrTheGameIsPaused) {
    controller->Init();
    Blade* b = MakeBlade(Type::LIGHTSABER, true);
    EXPECT_FALSE(b->soundAmbient->Mute());
    // No frame runs between the change and the check, so the pause has to reach the blade within
    // this call.
    model->SetPaused(true);
    EXPECT_TRUE(b->soundAmbient->Mute());
    model->SetPaused(false);
    EXPECT_FALSE(b->soundAmbient->Mute());
    app->Model().Settings().SetHasSound(false);
    EXPECT_TRUE(b->soundAmbient->Mute());
    // Sets the pause to the value it already has: this must not lift a mute that comes from the
    // sound setting.
    model->SetPaused(false);
    EXPECT_TRUE(b->soundAmbient->Mute()) << "sound off mutes whatever the pause";
    b->Destroy();
    app->Model().Settings().SetHasSound(true);  // no listener left on the settings
}

}  // namespace
