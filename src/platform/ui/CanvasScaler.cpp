/*
 * Sets the scale of the canvas on the same node from the window size, on enabling and again on
 * every update, so it follows a resize.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

#include <cmath>

float CanvasScaler::ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (!(reference.x > 0 && reference.y > 0 && screen.x > 0 && screen.y > 0) || !std::isfinite(match)) return 1.0f;
    // For 2160x1920 against 1080x1920 the logs are 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    float f = std::exp2(lw + (lh - lw) * match);
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetSceneObject().GetComponent<Canvas>())
        canvas->SetScaleFactor(
            ScaleFactor({Screen::Width(), Screen::Height()}, referenceResolution, matchWidthOrHeight));
}
