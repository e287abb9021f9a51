#pragma once
#include "platform/core/Component.h"

class Camera;

// Keeps the world camera's picture alike on every screen shape. The camera's field of view is
// vertical, so on a screen narrower than the reference (a 9:20 phone against 9:16) a fixed field
// of view would crop the sides: the object's far end, the knife's range and the bucket. The fit
// shows at least the reference view on every screen: narrower screens keep the reference's
// horizontal span and see more above and below, wider ones (tablets) keep its vertical span and
// see more at the sides. The interface has its own scaling and is not touched.
class CameraFit : public Component {
public:
    // The shape and vertical field of view (degrees) the scene was composed for.
    static constexpr float REFERENCE_ASPECT = 540.0f / 960.0f;

    // Takes `camera`'s present field of view as the reference one and fits it at once.
    CameraFit* Init(Camera* camera);
    void Destroy();

    // The vertical field of view that shows the reference view at `aspect` (width / height).
    static float FieldOfViewFor(float referenceFieldOfView, float aspect);

    void Update() override;

private:
    void Fit();

    Camera* camera = nullptr;
    float referenceFieldOfView = 0.0f;
    float fittedAspect = 0.0f;
};
