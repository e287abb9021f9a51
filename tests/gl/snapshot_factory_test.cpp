/*
 * Exercises the taking of pictures of whatever hangs under a holder: the camera is placed to frame
 * the content, renders it to a texture and is switched off again. The tests cover the static calls
 * without an instance, the pixels and layers after a snapshot, and the camera placement alone
 * through DoPositionCamera. The tests that need an instance get their camera and holder from
 * Factory and then hang content under the holder.
 */
#include "GlFixture.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "slicer_scene/SnapshotFactory.h"

namespace {

class SnapshotFactoryTest : public GlFixture {
protected:
    // The 30 degree field of view fixes the distances expected below, because half of it gives the
    // tangent of 15 degrees. The camera sees only the SNAPSHOT layer, so content made on another
    // layer can appear only if the snapshot moves it there for the render.
    SnapshotFactory* Factory() {
        SceneObject* root = SceneObject::Create("snapshot");
        SceneObject* camObj = SceneObject::Create("camera", root);
        auto* cam = camObj->AddComponent<Camera>();
        cam->fieldOfView = 30.0f;
        cam->cullingMask = Layers::MaskOf(Layers::SNAPSHOT);
        cam->clearFlags = CameraClearFlags::NOTHING;  // keep the factory's white
        SceneObject* holder = SceneObject::Create("holder", root);
        auto* f = root->AddComponent<SnapshotFactory>();
        f->cameraRender = cam;
        f->holder = &holder->GetTransform();
        // One frame passes before the tests look at Instance and the camera's enabled flag, so
        // start-up work has run by then.
        Engine::RunFrames(1);
        return f;
    }
};

TEST_F(SnapshotFactoryTest, WithoutAnInstanceThereIsNoSnapshot) {
    EXPECT_EQ(SnapshotFactory::Instance, nullptr);
    EXPECT_EQ(SnapshotFactory::Snapshot({64, 64}, {}, {}, ""), nullptr);
    EXPECT_EQ(SnapshotFactory::Holder(), nullptr);
}

TEST_F(SnapshotFactoryTest, PhotographsTheHolderOnWhiteAndPutsLayersBack) {
    SnapshotFactory* f = Factory();
    EXPECT_EQ(SnapshotFactory::Instance, f);
    EXPECT_FALSE(f->cameraRender->Enabled());
    SceneObject* holder = &SnapshotFactory::Holder()->GetSceneObject();
    MeshRenderer* a = Show("a", BoxMesh({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), Layers::OBJECTS, holder);
    a->GetMaterials()[0]->SetColor({1, 0, 0, 1});
    SceneObject* b = SceneObject::Create("b", &a->GetSceneObject());
    b->SetLayer(Layers::SLICES);  // the last descendant: its layer is the one every object gets back
    holder->SetLayer(Layers::UI);

    auto tex = SnapshotFactory::Snapshot({100.4f, 50.6f}, {}, {}, "ignored");
    ASSERT_NE(tex, nullptr);
    // Sizes are rounded to the nearest pixel, 100.4 to 100 and 50.6 to 51, while the aspect
    // checked below keeps the unrounded ratio.
    EXPECT_EQ(tex->Width(), 100);
    EXPECT_EQ(tex->Height(), 51);
    EXPECT_NEAR(f->cameraRender->Aspect(), 100.4f / 50.6f, 1e-5f);
    EXPECT_FALSE(f->cameraRender->Enabled());
    EXPECT_EQ(a->GetSceneObject().Layer(), Layers::SLICES);
    EXPECT_EQ(b->Layer(), Layers::SLICES);
    // The holder does not take the descendants' layer; it ends with the one it had.
    EXPECT_EQ(holder->Layer(), Layers::UI);

    auto px = tex->ReadPixels();
    auto at = [&](int x, int y) {
        return glm::ivec4(px[(y * 100 + x) * 4], px[(y * 100 + x) * 4 + 1], px[(y * 100 + x) * 4 + 2],
                          px[(y * 100 + x) * 4 + 3]);
    };
    EXPECT_EQ(at(1, 1), glm::ivec4(255, 255, 255, 255));  // opaque white around the object
    glm::ivec4 mid = at(50, 25);
    EXPECT_GT(mid.r, 2 * mid.g);  // the red box fills the middle
    EXPECT_EQ(mid.a, 255);
    // Framed: the box is wholly inside the picture, not touching its edges.
    for (int x = 0; x < 100; ++x) EXPECT_EQ(at(x, 0), glm::ivec4(255, 255, 255, 255)) << x;
}

TEST_F(SnapshotFactoryTest, EmptyHolderPlacesTheCameraAtTheOriginWithMinimalClipPlanes) {
    SnapshotFactory* f = Factory();
    f->DoPositionCamera({64, 64}, {}, {});
    EXPECT_TRUE(f->cameraRender->Enabled());  // stays on until the next snapshot ends
    // With nothing to frame the radius is 0, so the distance is 0 too and the clip planes fall
    // back to 0.01 and 1.
    EXPECT_EQ(f->cameraRender->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(f->cameraRender->nearClipPlane, 0.01f);
    EXPECT_FLOAT_EQ(f->cameraRender->farClipPlane, 1.0f);
    auto tex = SnapshotFactory::Snapshot({8, 8}, {}, {}, "");
    EXPECT_FALSE(f->cameraRender->Enabled());
}

TEST_F(SnapshotFactoryTest, FramingFollowsRadiusRotationAndOffset) {
    SnapshotFactory* f = Factory();
    Show("unit", BoxMesh({-1, -1, -1}, {1, 1, 1}), Layers::OBJECTS, &SnapshotFactory::Holder()->GetSceneObject());
    // The box reaches 1 from the centre on each axis, so its bounding sphere has radius sqrt(3),
    // about 1.73. Divided by tan(15 degrees), about 0.268, that gives a camera distance of about
    // 6.46.
    float r = std::sqrt(3.0f), t = std::tan(glm::radians(15.0f));
    f->DoPositionCamera({200, 100}, {}, {});
    EXPECT_NEAR(glm::distance(f->cameraRender->GetTransform().Position(), glm::vec3(0, 0, -r / t)), 0.0f, 1e-4f);
    // A tall picture backs off by 1 / aspect.
    f->DoPositionCamera({100, 200}, {}, {});
    // Aspect 100 / 200 = 0.5 doubles the distance to about 12.93, while the wide picture above
    // stayed at r / t.
    EXPECT_NEAR(f->cameraRender->GetTransform().Position().z, -2.0f * r / t, 1e-3f);
    // 90 degrees about y: the camera looks along -x from +x.
    f->DoPositionCamera({100, 100}, {}, {0, 90, 0});
    glm::vec3 p = f->cameraRender->GetTransform().Position();
    glm::vec3 fwd = f->cameraRender->GetTransform().Forward();
    EXPECT_NEAR(glm::distance(glm::normalize(p), -fwd), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(p), r / t, 1e-3f);
    // An offset of (0, 0, 1) moves one radius closer along the view: the far plane follows.
    f->DoPositionCamera({100, 100}, {0, 0, 1}, {});
    // The camera moves from -6.46 to -6.46 + 1.73 = -4.73.
    EXPECT_NEAR(f->cameraRender->GetTransform().Position().z, -r / t + r, 1e-3f);
    // The clip planes lie two radii either side of the centre: far at 4.73 + 3.46 = 8.20, near at
    // 4.73 - 3.46 = 1.27, which is above the floor of 0.01.
    EXPECT_NEAR(f->cameraRender->farClipPlane, r / t - r + 2 * r, 1e-3f);
    EXPECT_NEAR(f->cameraRender->nearClipPlane, std::max(0.01f, r / t - r - 2 * r), 1e-3f);
}

}  // namespace
