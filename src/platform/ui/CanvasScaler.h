#pragma once
#include "platform/ui/UiBehaviour.h"

#include <glm/vec2.hpp>

// Scales its canvas from a reference resolution: 2^lerp(log2(w / refW), log2(h / refH), match),
// so match 0 follows the width, 1 the height, 0.5 both alike.
class CanvasScaler : public UiBehaviour {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{1080.0f, 1920.0f};

    glm::vec2 referenceResolution = REFERENCE_RESOLUTION;
    float matchWidthOrHeight = 0.5f;

    // The factor for a screen; a zero, negative or non-finite reference or screen gives 1 rather
    // than an infinite or NaN scale.
    static float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};
