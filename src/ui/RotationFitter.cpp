#include "ui/RotationFitter.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

void RotationFitter::Fit() {
    RectTransform* rt = Rect();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    if (!parent) return;
    glm::vec2 size = parent->GetRect().Size();
    float r = size.x / size.y;
    // A parent with no height (or no width) has no ratio to turn: leave the node as it is.
    if (!(r > 0.0f) || !std::isfinite(r)) {
        if (!warned)
            Log::Warning("#RotationFitter# Parent of '" + GetSceneObject().Name() + "' is " + std::to_string(size.x) +
                         " x " + std::to_string(size.y) + "; nothing to fit");
        warned = true;
        return;
    }
    warned = false;
    rt->SetAnchors({0.5f - 0.5f / r, 0.5f - 0.5f * r}, {0.5f + 0.5f / r, 0.5f + 0.5f * r});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->UpdateRect();
}
