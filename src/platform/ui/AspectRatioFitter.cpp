/*
 * Sizes a node by ratio, one layout axis at a time. The two one-sided modes act only in the pass
 * of the side that follows, and the two parent modes set both sides in either pass.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <string>

void AspectRatioFitter::Fit(int axis) {
    RectTransform* rt = Rect();
    if (aspectMode == AspectMode::NONE || !rt) return;
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(aspectRatio > 0.0f) || !std::isfinite(aspectRatio)) {
        if (!warned)
            Log::Warning("#AspectRatioFitter# Ratio " + std::to_string(aspectRatio) + " on '" +
                         GetSceneObject().Name() + "' is not positive; the node keeps its size");
        warned = true;
        return;
    }
    // A good ratio rearms the warning, so a later bad one is logged again.
    warned = false;
    switch (aspectMode) {
    case AspectMode::HEIGHT_CONTROLS_WIDTH:
        if (axis == 0) rt->SetSizeWithCurrentAnchors(0, rt->GetRect().height * aspectRatio);
        break;
    case AspectMode::WIDTH_CONTROLS_HEIGHT:
        if (axis == 1) rt->SetSizeWithCurrentAnchors(1, rt->GetRect().width / aspectRatio);
        break;
    case AspectMode::FIT_IN_PARENT:
    case AspectMode::ENVELOPE_PARENT: {
        RectTransform* parent = rt->ParentRect();
        if (!parent) return;
        glm::vec2 p = parent->GetRect().Size();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetAnchoredPosition({0, 0});
        // Too wide a parent: the height decides when fitting, the width when covering.
        bool parentWider = p.y * aspectRatio < p.x;
        // Parent 200 x 100 with ratio 1: the parent is wider, so fitting takes the height (100 x
        // 100) and covering takes the width (200 x 200).
        bool byHeight = parentWider == (aspectMode == AspectMode::FIT_IN_PARENT);
        glm::vec2 size = byHeight ? glm::vec2(p.y * aspectRatio, p.y) : glm::vec2(p.x, p.x / aspectRatio);
        // The anchors span the parent, so the delta is the difference from its size: 100 x 100 in
        // 200 x 100 gives (-100, 0).
        rt->SetSizeDelta(size - p);
        break;
    }
    case AspectMode::NONE:
        break;
    }
    rt->UpdateRect();
}
