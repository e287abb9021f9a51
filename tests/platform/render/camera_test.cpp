/*
 * Checks the camera's conversions between world points, screen points and rays without drawing
 * anything. A render texture is attached only to give the screen a known size. The first test
 * sends points to the screen and back under both projections, and the second pins down the
 * directions and the depth, which a round trip alone would not reveal if both ways were flipped
 * alike.
 */
#include "RenderFixture.h"

#include "platform/core/Transform.h"

namespace {

class CameraTest : public RenderFixture {};

struct CameraCase {
    const char* name;
    bool ortho;
    glm::vec3 position;
    glm::vec3 euler;
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripAndRaysHitWhatIsShown) {
    const CameraCase cases[] = {
        {"perspective", false, {0, 0, -5}, {0, 0, 0}},
        {"perspective tilted", false, {-0.35f, 2.1f, -4.6f}, {19, 0, 0}},
        {"orthographic", true, {1, 2, -10}, {0, 0, 0}},
        {"orthographic turned", true, {0, 0, -10}, {10, 30, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SceneObject* o = SceneObject::Create("cam");
        o->GetTransform().SetPosition(c.position);
        o->GetTransform().SetLocalEulerAngles(c.euler);
        auto* cam = o->AddComponent<Camera>();
        cam->orthographic = c.ortho;
        cam->orthographicSize = 2.0f;
        cam->fieldOfView = 40.0f;
        // Twice as wide as high, so a mix-up of the two sides shows.
        RenderTexture rt(200, 100, 0);
        cam->targetTexture = &rt;
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(0.3f, -0.2f, 0.5f), glm::vec3(-0.5f, 0.4f, 1.0f)}) {
            glm::vec3 s = cam->WorldToScreenPoint(world);
            glm::vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
            Ray r = cam->ScreenPointToRay(s);
            glm::vec3 toWorld = world - r.origin;
            // The cross product of two unit vectors is as long as the sine of their angle, so 0
            // also fits a ray pointing backwards; the dot product below rules that out.
            EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toWorld), r.direction)), 0.0f, 1e-3f);
            EXPECT_GT(glm::dot(toWorld, r.direction), 0.0f);
        }
        cam->targetTexture = nullptr;
    }
}

TEST_F(CameraTest, PictureAxesFollowTheCameraFrame) {
    // Looking along +z: world +x is to the right, +y up, and the centre is the view's middle.
    SceneObject* o = SceneObject::Create("cam");
    o->GetTransform().SetPosition({0, 0, -5});
    auto* cam = o->AddComponent<Camera>();
    RenderTexture rt(100, 100, 0);
    cam->targetTexture = &rt;
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    // z is the distance along the view in world units, from -5 to 0, not a 0 to 1 depth.
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 50.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 50.0f);
    cam->targetTexture = nullptr;
}

}  // namespace
