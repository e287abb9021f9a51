/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle around the pivot and a
 * node-to-canvas matrix, then maps points between node, canvas and window with them. The setters
 * only store values: the rectangle and matrix change in UpdateRect or SetLayoutResult, and until
 * then readers see the last layout. UpdateRect builds on the parent's rectangle and matrix, so a
 * parent has to be updated before its children.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

void RectTransform::SetAnchorMin(glm::vec2 v) {
    anchorMin = v;
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    anchorMax = v;
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
}
void RectTransform::SetPivot(glm::vec2 v) {
    pivot = v;
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    sizeDelta = v;
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    anchoredPosition = v;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::Place(glm::vec2 point, glm::vec2 size, glm::vec2 position) {
    anchorMin = anchorMax = pivot = point;
    sizeDelta = size;
    anchoredPosition = position;
}

// Solves ComputeRect's size formula for sizeDelta: in a parent 400 wide with anchors 0.25 and
// 0.75, a size of 250 stores 50. Without a parent rectangle the span counts as 0.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->GetRect().Size()[axis] : 0.0f;
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int axis, float inset, float size) {
    // Axis 1 counts from the top edge, as layouts read top to bottom.
    float edge = axis == 1 ? 1.0f : 0.0f;
    anchorMin[axis] = anchorMax[axis] = edge;
    sizeDelta[axis] = size;
    float sign = axis == 1 ? -1.0f : 1.0f;
    // Places the pivot, not the edge: on axis 1 with inset 10, size 40 and pivot 0.25 it stores
    // -(10 + 40 * 0.75) = -40, which leaves the top edge 10 below the parent's.
    anchoredPosition[axis] = sign * (inset + size * (axis == 1 ? 1.0f - pivot[axis] : pivot[axis]));
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
    glm::vec2 span = (anchorMax - anchorMin) * parent.Size();
    glm::vec2 size = span + sizeDelta;
    UiRect r;
    r.width = size.x;
    r.height = size.y;
    r.x = -pivot.x * size.x;
    r.y = -pivot.y * size.y;
    return r;
}

void RectTransform::UpdateRect() {
    RectTransform* parent = ParentRect();
    UiRect parentRect = parent ? parent->GetRect() : rect;
    rect = ComputeRect(parentRect);
    // The pivot's place in the parent's space: in a parent spanning -200 to 200, both anchors at 1
    // and an anchored position of -30 give 170.
    glm::vec2 local =
        parentRect.Min() + (anchorMin + (anchorMax - anchorMin) * pivot) * parentRect.Size() + anchoredPosition;
    Transform& t = GetTransform();
    glm::vec3 p = t.LocalPosition();
    if (parent) t.SetLocalPosition({local.x, local.y, p.z});
    glm::mat4 parentMatrix = parent ? parent->CanvasMatrix() : glm::mat4(1.0f);
    // Read after the new position is stored, since LocalMatrix has to include it.
    canvasMatrix = parent ? parentMatrix * t.LocalMatrix() : glm::mat4(1.0f);
}

void RectTransform::SetLayoutResult(const UiRect& r, const glm::mat4& matrix) {
    rect = r;
    canvasMatrix = matrix;
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
    auto at = [&](float x, float y) { return glm::vec2(canvasMatrix * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {at(rect.x, rect.y), at(rect.x, rect.y + rect.height), at(rect.x + rect.width, rect.y + rect.height),
            at(rect.x + rect.width, rect.y)};
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    Canvas* canvas = GetCanvas();
    glm::vec2 c = glm::vec2(canvasMatrix * glm::vec4(local, 0.0f, 1.0f));
    return canvas ? canvas->CanvasToScreen(c) : c;
}

UiRect RectTransform::ScreenRect() const {
    Canvas* canvas = GetCanvas();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 c : CanvasCorners()) {
        glm::vec2 s = canvas ? canvas->CanvasToScreen(c) : c;
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ScreenToLocal(glm::vec2 screenTopLeft, glm::vec2& local) const {
    Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    glm::vec2 c = canvas->ScreenToCanvas(screenTopLeft);
    float det = glm::determinant(glm::mat2(canvasMatrix));
    // A flattened node has no inverse. The negated test also turns away NaN, and `local` stays
    // untouched.
    if (!(std::abs(det) > 1e-12f)) return false;
    glm::vec4 l = glm::inverse(canvasMatrix) * glm::vec4(c, 0.0f, 1.0f);
    local = {l.x, l.y};
    return true;
}

// Looks at the direct parent only, so a node under a plain scene object is laid out as one without
// a parent.
RectTransform* RectTransform::ParentRect() const {
    SceneObject* parent = GetSceneObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}
