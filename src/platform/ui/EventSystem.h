#pragma once
#include "platform/ui/PointerEventData.h"

#include <functional>

class Graphic;

// Routes touches to the interface. A touch-down is hit-tested from the top of the draw order; the
// node that answers it keeps the touch until it lifts, and the game, which skips touches over the
// interface (Input's hit-test hook), never sees it. A touch that travels past the drag threshold
// goes to the nearest drag handler and stops being a tap. A click fires on release only when the
// release is still over the pressed node.
class EventSystem {
public:
    // Window pixels a touch moves before it is a drag (about 3 mm on a phone).
    static constexpr float DRAG_THRESHOLD_PIXELS = 20.0f;

    // Registers the per-frame routing and Input's hit test; safe to call again.
    static void Install();
    // Routes this frame's touches; the INPUT stage does it.
    static void Process();

    // The node pressed by a live touch, or null.
    static SceneObject* PressedBy(int pointerId);
    // Drops every live touch without events (scene changes, tests).
    static void Reset();
};
