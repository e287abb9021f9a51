/*
 * Gathers the children a group lays out, keeps its size wishes per axis and does the shared
 * placing arithmetic. The child list is rebuilt only in the horizontal input pass, so that pass
 * must come before anything that reads it.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren.clear();
    for (Transform* child : GetTransform().Children()) {
        SceneObject& o = child->GetSceneObject();
        if (!o.ActiveSelf() || o.IsDestroyed()) continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
        rectChildren.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::OwnSize(int axis) const {
    RectTransform* rt = Rect();
    return rt ? rt->GetRect().Size()[axis] : 0.0f;
}

// Width 200, padding 10 and 10, block 100: surplus 80, so centred children start at 50. A block
// too large makes the surplus negative, and centring overflows both sides.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    float surplus = OwnSize(axis) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetInsetAndSizeFromParentEdge(axis, pos, child.SizeDelta()[axis]);
}
