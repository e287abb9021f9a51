#pragma once
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiBehaviour.h"

#include <glm/vec2.hpp>

#include <vector>

// Base of the groups that size and place their children. Children laid out are the active ones
// with a rectangle, in sibling order, minus those whose LayoutElement ignores layout. Children are
// placed from the group's top left inside its padding; `childAlignment` places the block of
// children in whatever room is left over.
//
// The canvas lays out every frame, so a changed setting shows at the next layout.
class LayoutGroup : public UiBehaviour, public ILayoutElement, public ILayoutController {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
        float Horizontal() const { return left + right; }
        float Vertical() const { return top + bottom; }
    };
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UPPER_LEFT;

    // Collects the children; subclasses call it first, then set their width wishes.
    void CalculateLayoutInputHorizontal() override;

    float MinWidth() const override { return totalMin.x; }
    float PreferredWidth() const override { return totalPreferred.x; }
    float FlexibleWidth() const override { return totalFlexible.x; }
    float MinHeight() const override { return totalMin.y; }
    float PreferredHeight() const override { return totalPreferred.y; }
    float FlexibleHeight() const override { return totalFlexible.y; }

protected:
    // The children of the last horizontal input pass; valid during this frame's layout.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return totalMin[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible[axis]; }

    // 0 for the left or top, 0.5 centre, 1 right or bottom.
    float AlignmentOnAxis(int axis) const;
    // Inset from the left (axis 0) or top (axis 1) edge that aligns a block of that size
    // (padding not included) inside the group.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float OwnSize(int axis) const;
    // Places a child at `pos` from the left or top edge, with `size` or with its own size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    std::vector<RectTransform*> rectChildren;
    glm::vec2 totalMin{0.0f}, totalPreferred{0.0f}, totalFlexible{0.0f};
};
