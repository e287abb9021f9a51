#pragma once
#include "platform/ui/LayoutGroup.h"

// A row or a column of children with `spacing` between them.
//
// Along the row, the children get their minimum sizes when the group is small, grow towards their
// preferred sizes as it grows, and share what is left by their flexible sizes; with no flexible
// child, the row is aligned by `childAlignment`. Across the row, each child gets the group's inner
// size, within its minimum and (unless flexible) its preferred size.
//
// `childControlWidth/Height`: the group sets the children's sizes from their wishes; off, it only
// places them and reads their own sizes. `childForceExpandWidth/Height` makes every child at
// least flexible 1, so they share the room alike.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
};
