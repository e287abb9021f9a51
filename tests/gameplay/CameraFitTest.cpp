// The world camera shows at least the reference (540 x 960) view on every screen shape.
#include "gameplay/CameraFit.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Half the height seen at distance 1 for a vertical field of view; multiplied by the aspect it
// gives half the width. Spans can be compared this way, angles cannot.
float HalfTan(float degrees) {
    return std::tan(0.5f * degrees * 3.14159265f / 180.0f);
}

TEST(CameraFitTest, NarrowScreensKeepTheHorizontalSpanWideOnesTheVertical) {
    const float ref = 38.0f, refAspect = CameraFit::REFERENCE_ASPECT;
    struct Case {
        const char* screen;
        float aspect;
    };
    for (const Case& c :
         {Case{"540x960", 540.0f / 960.0f}, Case{"1080x2400", 1080.0f / 2400.0f}, Case{"720x1600", 0.45f},
          Case{"1536x2048", 1536.0f / 2048.0f}, Case{"1920x1080", 16.0f / 9.0f}}) {
        SCOPED_TRACE(c.screen);
        // For 1080 x 2400 the aspect is 0.45 against 0.5625, so the height must grow by 0.5625 /
        // 0.45 = 1.25 to keep the width: 38 degrees become about 46.6.
        float fov = CameraFit::FieldOfViewFor(ref, c.aspect);
        float horizontal = HalfTan(fov) * c.aspect, vertical = HalfTan(fov);
        // Never less than the reference in either direction, and equal to it in one.
        EXPECT_GE(horizontal, HalfTan(ref) * refAspect - 1e-5f);
        EXPECT_GE(vertical, HalfTan(ref) - 1e-5f);
        // Without this a view that is simply too wide would pass the two lower bounds.
        EXPECT_TRUE(std::abs(horizontal - HalfTan(ref) * refAspect) < 1e-4f ||
                    std::abs(vertical - HalfTan(ref)) < 1e-4f);
    }
    EXPECT_GT(CameraFit::FieldOfViewFor(ref, 0.45f), ref) << "a 9:20 phone sees more above and below";
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(ref, 0.75f), ref) << "a tablet keeps the reference height";
    EXPECT_FLOAT_EQ(CameraFit::FieldOfViewFor(ref, 0.0f), ref) << "no screen yet: the reference";
}

TEST(CameraFitTest, FollowsTheScreenAndGivesTheReferenceBackOnDestroy) {
    SceneObject* o = SceneObject::Create("CameraWorld");
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 38.0f;
    cam->SetAspect(0.45f);
    // Init takes the camera's current field of view as the reference, so 38 has to be set before
    // this line.
    auto* fit = o->AddComponent<CameraFit>()->Init(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, CameraFit::FieldOfViewFor(38.0f, 0.45f));
    cam->SetAspect(0.75f);
    // Back to exactly 38 only if the fit starts from the stored reference and not from the widened
    // value.
    fit->Update();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 38.0f);
    cam->SetAspect(0.45f);
    // Widens the view again, so that Destroy has something to give back.
    fit->Update();
    fit->Destroy();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 38.0f);
    SceneObject::DestroyImmediate(o);
}

}  // namespace
