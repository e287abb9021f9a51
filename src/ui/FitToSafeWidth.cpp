/*
 * Shrinks a node evenly until its width fits between its parent's side margins.
 */
#include "ui/FitToSafeWidth.h"

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

float FitToSafeWidth::ScaleFor(float width, float parentWidth, float margin) {
    float room = parentWidth - 2.0f * margin;
    if (width <= 0.0f || parentWidth <= 0.0f || room >= width) return 1.0f;
    // Width 1000 in a parent of 1000 with margin 48 gives 904 / 1000 = 0.904; the floor keeps the
    // scale positive.
    return std::max(0.1f, room / width);
}

void FitToSafeWidth::Apply() {
    RectTransform* rt = Rect();
    RectTransform* parent = rt ? rt->ParentRect() : nullptr;
    if (!parent) return;
    float s = ScaleFor(width, parent->Size().x, margin);
    Transform& t = GetTransform();
    if (t.LocalScale().x != s) t.SetLocalScale(glm::vec3(s, s, 1.0f));
}
