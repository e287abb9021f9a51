#pragma once
#include "platform/ui/UiBehaviour.h"

#include <glm/glm.hpp>

#include <vector>

class Graphic;
class RectTransform;
class SceneObject;

// A screen-space interface layer, drawn over the world cameras. Its root node covers the window;
// one canvas unit is `ScaleFactor()` window pixels (a CanvasScaler sets it from a reference
// resolution). Canvas space has its origin at the window's centre, y up.
//
// Once a frame (before drawing, or before the first hit test of a frame) the canvas lays out its
// nodes, parents first, and lists its graphics in draw order: depth first in sibling order, with
// nodes marked on top drawn after the rest. Canvases draw in `sortingOrder`, lowest first.
class Canvas : public UiBehaviour {
public:
    int sortingOrder = 0;

    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float factor);
    // Canvas units of the whole window.
    glm::vec2 Size() const;
    // Canvas point to window pixels (origin top left) and back.
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
    glm::vec2 ScreenToCanvas(glm::vec2 screenTopLeft) const;

    struct DrawItem {
        Graphic* graphic = nullptr;
        glm::vec4 clip{0.0f};  // window pixels, bottom left origin: x0, y0, x1, y1
        float alpha = 1.0f;    // of the groups above it
        bool blocksRaycasts = true;
        bool interactable = true;
        bool drawn = true;  // false for a mask's hidden shape
    };
    const std::vector<DrawItem>& DrawList() const { return drawList; }
    // The graphic's item in this frame's list; null when it is not drawn.
    const DrawItem* Find(const Graphic& graphic) const;

    // Lays out and lists, at most once per frame unless forced.
    void UpdateCanvas(bool force = false);
    static void UpdateAll(bool force = false);
    // Active canvases by sorting order.
    static std::vector<Canvas*> All();

    // The topmost graphic under a window point that takes touches, over every canvas; null when
    // the point is over none.
    static Graphic* Raycast(glm::vec2 screenTopLeft);

    // A new interface node: a scene object with a RectTransform on the interface layer.
    static RectTransform& CreateNode(const std::string& name, SceneObject* parent);

    DumpRank Rank() const override { return DumpRank::HELPER; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Layout(const std::vector<RectTransform*>& nodes);
    void Collect(RectTransform& node, DrawItem inherited, std::vector<std::pair<RectTransform*, DrawItem>>& deferred,
                 bool isRoot);

    float scaleFactor = 1.0f;
    long builtFrame = -1;
    std::vector<DrawItem> drawList;
    std::vector<RectTransform*> nodes;
};
