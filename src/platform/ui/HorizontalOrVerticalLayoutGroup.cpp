/*
 * Measures and places children in a row or column, one axis at a time. CalcAlongAxis folds the
 * children's sizes into group totals, and SetChildrenAlongAxis shares out the group's real size
 * from such totals, so measuring an axis comes before placing on it. Both read children through
 * GetChildSizes, which keeps the two passes in agreement.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child,
                                                                                           int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s;
    if (control) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // With min equal to preferred, the child's own size is never interpolated. Forced
        // expansion can still widen its slot, and the child is then aligned inside that slot.
        s.min = s.preferred = child.SizeDelta()[axis];
        s.flexible = 0.0f;
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    float axisMin = combinedPadding, axisPreferred = combinedPadding, axisFlexible = 0.0f;
    // True when the axis runs across the stacking direction: axis 0 of a column or axis 1 of a
    // row. Sizes across take the largest child, sizes along add up.
    bool across = isVertical != (axis == 1);
    for (RectTransform* child : RectChildren()) {
        ChildSizes s = GetChildSizes(*child, axis);
        if (across) {
            axisMin = std::max(s.min + combinedPadding, axisMin);
            axisPreferred = std::max(s.preferred + combinedPadding, axisPreferred);
            axisFlexible = std::max(s.flexible, axisFlexible);
        } else {
            axisMin += s.min + spacing;
            axisPreferred += s.preferred + spacing;
            axisFlexible += s.flexible;
        }
    }
    // The loop added one spacing per child, but n children have n - 1 gaps. Padding 10, children
    // 30 and 50 and spacing 5 give 100, then 95.
    if (!across && !RectChildren().empty()) {
        axisMin -= spacing;
        axisPreferred -= spacing;
    }
    axisPreferred = std::max(axisMin, axisPreferred);
    SetLayoutInputForAxis(axisMin, axisPreferred, axisFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = OwnSize(axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool across = isVertical != (axis == 1);
    if (across) {
        float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : RectChildren()) {
            ChildSizes s = GetChildSizes(*child, axis);
            float upper = s.flexible > 0 ? size : s.preferred;
            // The minimum wins even over the inner size, so a child may overflow. With inner 80,
            // min 20 and preferred 50, a rigid child gets 50 and a flexible one 80.
            float required = std::max(s.min, std::min(inner, upper));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    // Room beyond the preferred total either shifts the whole block by the alignment or goes to
    // flexible children. A surplus of 100 over flexible sizes 1 and 3 gives a multiplier of 25, so
    // they gain 25 and 75.
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0)
            pos = StartOffset(axis, TotalPreferred(axis) - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        else if (TotalFlexible(axis) > 0)
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    // Between the minimum and the preferred sizes, every child gets the same share of the way.
    float minToPreferred = 0.0f;
    // The test avoids dividing by zero. Min 100, preferred 200 and size 150 give 0.5; below the
    // minimum the clamp gives 0, and children keep their minimum sizes.
    if (TotalMin(axis) != TotalPreferred(axis))
        minToPreferred = std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    for (RectTransform* child : RectChildren()) {
        ChildSizes s = GetChildSizes(*child, axis);
        float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}
