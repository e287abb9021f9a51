/*
 * Keeps a root canvas's scale factor in step with the screen. Enabling applies the factor once and
 * each Update works it out again, so a resize or a change to any of the factors takes hold without
 * a notification. Disabling puts the canvas back to 1, and none of these does anything when there
 * is no root canvas.
 */
#include "ui/CanvasScale.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"

#include <cmath>
#include <string>

float CanvasScale::globalScale = 1.0f;

float CanvasScale::ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match, float scale) {
    // CanvasScaler's formula, which refuses a degenerate screen or reference with 1.
    float factor = globalScale * scale * CanvasScaler::ScaleFactor(screen, reference, match);
    // globalScale or scale can still spoil the product: either one at zero, or just one of them
    // negative, gives 1 here.
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

Canvas* CanvasScale::RootCanvas() const {
    auto* canvas = GetSceneObject().GetComponent<Canvas>();
    if (!canvas) return nullptr;
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return nullptr;
    return canvas;
}

void CanvasScale::OnEnable() {
    Apply();
}

void CanvasScale::Update() {
    Apply();
}

// The toolkit measures sprites in canvas units already (its reference is one sprite pixel per
// unit), so there is no reference pixels-per-unit to set here.
void CanvasScale::Apply() {
    Canvas* canvas = RootCanvas();
    if (!canvas) return;
    const glm::vec2& ref = m_ReferenceResolution;
    if (!warnedReference && !(ref.x > 0.0f && ref.y > 0.0f && std::isfinite(ref.x) && std::isfinite(ref.y))) {
        warnedReference = true;
        Log::Warning("#CanvasScale# Reference resolution " + std::to_string(ref.x) + " x " + std::to_string(ref.y) +
                     " is not positive; scaling by the other factors only");
    }
    glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // A 1080 x 2400 screen against 1080 x 1920 at match 0.5 gives 2^(0.5 × log2(1.25)), about
    // 1.118.
    float factor = ScaleFactor(screen, ref, m_MatchWidthOrHeight, m_Scale);
    // The canvas is asked too, because its factor may have been set elsewhere since the last
    // Apply.
    if (factor == m_PrevScaleFactor && canvas->ScaleFactor() == factor) return;
    canvas->SetScaleFactor(factor);
    m_PrevScaleFactor = factor;
}

void CanvasScale::OnDisable() {
    if (Canvas* canvas = RootCanvas()) canvas->SetScaleFactor(1.0f);
    m_PrevScaleFactor = 1.0f;
}
