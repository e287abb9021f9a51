#pragma once

class RectTransform;

// Reads a node's size wishes from the enabled ILayoutElement components on it. Per wish, the
// elements of the highest priority that give a value (>= 0) answer, the largest of them; a node
// without any answers 0. The preferred size is never below the minimum. Axis 0 is the width,
// 1 the height. Valid after the canvas has asked the node's elements for that axis.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // A LayoutElement on the node asks its parent's group to skip it.
    static bool IgnoresLayout(const RectTransform& rect);
};
