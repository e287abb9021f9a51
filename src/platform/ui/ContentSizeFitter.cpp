/*
 * Sets the node's width in the horizontal pass and its height in the vertical one, from the
 * minimum or preferred size that LayoutUtility reports for that axis.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    RectTransform* rt = Rect();
    if (mode == FitMode::UNCONSTRAINED || !rt) return;
    float size =
        mode == FitMode::MIN_SIZE ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
    // The children are laid out next, inside the new size.
    rt->UpdateRect();
}
