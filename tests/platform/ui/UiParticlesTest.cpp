/*
 * Checks that a particle system inside a canvas is drawn as part of the canvas mesh. The fixture
 * places an emitter on a panel and fixes the particle settings, so that a burst gives the same
 * quads each time. The tests play the system, run a frame, then read the mesh through Mesh(), and
 * one of them also checks the draw list, batching and raycasts.
 */
#include "platform/ui/UiParticles.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class UiParticlesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        SceneObject* root = SceneObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        RectTransform& panel = Canvas::CreateNode("Panel", root);
        panel.Place({0.5f, 0.5f}, {800, 800}, {0, 0});
        panelImage = panel.GetSceneObject().AddComponent<Image>();
        RectTransform& node = Canvas::CreateNode("Confetti", &panel.GetSceneObject());
        node.Place({0.5f, 0.5f}, {100, 100}, {200, 100});
        particles = node.GetSceneObject().AddComponent<UiParticles>();
        ParticleSystem* ps = particles->System();
        // Ten particles come from one burst and none from the rate. Each range has equal ends,
        // which leaves no random spread, and zero speed keeps the particles on the emitter.
        ps->burstCount = 10;
        ps->rate = 0;
        ps->lifetime = {0.5f, 0.5f};
        ps->startSpeed = {0, 0};
        ps->startSize = {20, 20};
        ps->tumbleSpeed = {0, 0};
        Frames(1);
    }
    // Updates the layout before asking for the mesh. The result is a reference, not a copy, so
    // read it before running more frames and call this again afterwards.
    const UiMesh& Mesh() {
        Canvas::UpdateAll(true);
        return particles->GetMesh(canvas->ScaleFactor());
    }

    Canvas* canvas = nullptr;
    Image* panelImage = nullptr;
    UiParticles* particles = nullptr;
};

TEST_F(UiParticlesTest, DrawsEachParticleAsAFlatQuadOnTheCanvasAndNothingOfItsOwn) {
    // Both spaces must give the same mesh relative to the node. The node sits at (200, 100), so
    // world positions left unconverted would be off by that much.
    for (auto space : {ParticleSystem::Space::LOCAL, ParticleSystem::Space::WORLD}) {
        ParticleSystem* ps = particles->System();
        ps->simulationSpace = space;
        ps->Play();
        Frames(1);
        const UiMesh& mesh = Mesh();
        ASSERT_EQ(mesh.vertices.size(), 10u * 4u);
        // Born at the emitter, still: centred on the node's pivot, 20 units across.
        EXPECT_NEAR(mesh.vertices[0].position.x, -10.0f, 1e-3f);
        EXPECT_NEAR(mesh.vertices[0].position.y, -10.0f, 1e-3f);
        EXPECT_NEAR(mesh.vertices[2].position.x, 10.0f, 1e-3f);
        EXPECT_NEAR(mesh.vertices[2].position.y, 10.0f, 1e-3f);
        // The system draws nothing itself: no quads object of its own beside the canvas's.
        EXPECT_EQ(particles->GetTransform().ChildCount(), 0u);
        // Drawn after the panel it sits on, in the panel's batch, and no touch stops on it.
        const auto& list = canvas->DrawList();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].graphic, panelImage);
        EXPECT_EQ(list[1].graphic, particles);
        UiRenderer::Render();
        EXPECT_EQ(UiRenderer::LastStats().drawCalls, 1);
        EXPECT_EQ(UiRenderer::LastStats().graphics, 2);
        // The point is the emitter's own centre, yet the hit goes to the panel behind it.
        EXPECT_EQ(Canvas::Raycast(canvas->CanvasToScreen({200, 100})), panelImage);

        Frames(40);  // past their life: the mesh empties
        EXPECT_TRUE(Mesh().Empty());
        // Clears the system so that the second pass starts with no particles left from the first.
        ps->Stop(true);
    }
}

TEST_F(UiParticlesTest, SpinAndColourOverLifeReachTheQuads) {
    ParticleSystem* ps = particles->System();
    ps->startRotation = {90, 90};
    ps->colorOverLife = {{0.0f, {1, 0, 0, 1}}, {1.0f, {1, 0, 0, 0}}};
    particles->SetColor({1, 1, 1, 0.5f});
    ps->Play();
    Frames(1);
    const UiMesh& mesh = Mesh();
    ASSERT_FALSE(mesh.vertices.empty());
    // Turned a quarter: the first corner (-1, -1) lands at (+10, -10).
    EXPECT_NEAR(mesh.vertices[0].position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(mesh.vertices[0].position.y, -10.0f, 1e-3f);
    const glm::vec4 c = mesh.vertices[0].color;
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_GT(c.a, 0.0f);
    // The tint alone would give exactly 0.5 and the fade alone a value close to 1 after one frame,
    // so a result below 0.5 needs both multiplied. A particle faded to 0.9, for instance, would
    // give 0.45.
    EXPECT_LT(c.a, 0.5f);  // faded by its life and tinted by the graphic's alpha
}

}  // namespace
