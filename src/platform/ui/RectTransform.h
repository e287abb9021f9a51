#pragma once
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiRect.h"

#include <array>

#include <glm/glm.hpp>

// The placement of an interface node inside its parent's rectangle, in canvas units (y up).
//
// The anchors are fractions of the parent's rectangle. With both anchors on one point the node has
// a fixed size (`sizeDelta`) and `anchoredPosition` moves its pivot from that point; with anchors
// apart, the node stretches with its parent and `sizeDelta` is what it adds to the anchored span.
// The pivot is the point (fraction of the node's own rectangle) the node scales and turns about;
// local scale and rotation are the scene object's Transform, which the tweens animate.
//
// The canvas computes rectangles once a frame, parents first, and writes the pivot's place in the
// parent into the Transform's local position, so the Transform's matrices map the node into
// canvas space like any scene object.
class RectTransform : public UiBehaviour {
public:
    glm::vec2 AnchorMin() const { return anchorMin; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    glm::vec2 Pivot() const { return pivot; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);

    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();
    // Anchors and pivot at `point` of the parent, with a fixed size.
    void Place(glm::vec2 point, glm::vec2 size, glm::vec2 position = {0, 0});
    // Sets the size along an axis (0 x, 1 y) keeping the anchors, as layout groups do.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Puts the node at `inset` from the parent's left (axis 0) or top (axis 1) edge with `size`,
    // anchoring it to that edge: the layout groups place their children with this.
    void SetInsetAndSizeFromParentEdge(int axis, float inset, float size);

    // The rectangle relative to the pivot, as of the last layout.
    UiRect GetRect() const { return rect; }
    glm::vec2 Size() const { return rect.Size(); }
    // Recomputes this node's rectangle from the parent's last one (layout controllers that change
    // their own size call this before laying out children).
    void UpdateRect();

    // Node-to-canvas matrix as of the last layout (canvas space: origin at the canvas centre).
    const glm::mat4& CanvasMatrix() const { return canvasMatrix; }
    // The four corners in canvas space: bottom left, top left, top right, bottom right.
    std::array<glm::vec2, 4> CanvasCorners() const;
    // Bounds in window pixels (origin top left), as of the last layout.
    UiRect ScreenRect() const;
    // A window point (pixels, top left) in this node's rectangle space; false when the node is
    // not on a canvas or the point cannot be mapped (a node scaled to zero).
    bool ScreenToLocal(glm::vec2 screenTopLeft, glm::vec2& local) const;
    // Canvas-space point to window pixels (origin top left).
    glm::vec2 LocalToScreen(glm::vec2 local) const;

    // Drawn after every node of its canvas that is not on top (popups, flying particles).
    void SetOnTop(bool value) { onTop = value; }
    bool OnTop() const { return onTop; }

    RectTransform* ParentRect() const;
    class Canvas* GetCanvas() const;

    DumpRank Rank() const override { return DumpRank::NONE; }

    // Canvas layout writes these.
    void SetLayoutResult(const UiRect& r, const glm::mat4& matrix);

private:
    UiRect ComputeRect(const UiRect& parent) const;

    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f};
    bool onTop = false;
    UiRect rect{-50, -50, 100, 100};
    glm::mat4 canvasMatrix{1.0f};
};
