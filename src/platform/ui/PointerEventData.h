#pragma once
#include <glm/vec2.hpp>

class SceneObject;

// One touch as the interface sees it. Positions are window pixels, origin top left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};
    bool dragging = false;
    // Still a tap: released over what it pressed, without having turned into a drag elsewhere.
    bool eligibleForClick = false;
    SceneObject* pressed = nullptr;     // the node that took the touch-down
    SceneObject* dragTarget = nullptr;  // the node that takes the drag
};

// What interface components answer. A touch-down goes to the nearest node, from the hit graphic
// up, that answers it; the drag to the nearest that answers drags (a scroll view around buttons).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) { (void)data; }
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData& data) { (void)data; }
};
