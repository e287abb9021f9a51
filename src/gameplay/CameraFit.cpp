#include "gameplay/CameraFit.h"

#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

CameraFit* CameraFit::Init(Camera* target) {
    camera = target;
    referenceFieldOfView = camera ? camera->fieldOfView : 0.0f;
    fittedAspect = 0.0f;
    Fit();
    return this;
}

void CameraFit::Destroy() {
    if (camera) camera->fieldOfView = referenceFieldOfView;
    camera = nullptr;
}

float CameraFit::FieldOfViewFor(float referenceFieldOfView, float aspect) {
    if (!(aspect > 0.0f) || aspect >= REFERENCE_ASPECT) return referenceFieldOfView;
    const float halfRef = 0.5f * referenceFieldOfView * 3.14159265f / 180.0f;
    // Same horizontal half-angle: tan(h) = tan(v) * aspect.
    const float half = std::atan(std::tan(halfRef) * REFERENCE_ASPECT / aspect);
    return 2.0f * half * 180.0f / 3.14159265f;
}

// The screen can change size (a window resized, a phone turned); the fit follows it.
void CameraFit::Update() {
    Fit();
}

void CameraFit::Fit() {
    if (!camera) return;
    float aspect = camera->Aspect();
    if (aspect == fittedAspect) return;
    fittedAspect = aspect;
    camera->fieldOfView = FieldOfViewFor(referenceFieldOfView, aspect);
}
