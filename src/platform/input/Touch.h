#pragma once
#include <glm/vec2.hpp>

#include <string_view>

// How a touch changed in the current frame. A touch is BEGAN in exactly one frame and ENDED or
// CANCELED in exactly one later frame; in between it is MOVED or STATIONARY.
enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };

// One finger (or the held left mouse button) as seen in the current frame.
struct Touch {
    // Small id, stable for the life of the touch; the lowest free one is given on touch-down.
    int fingerId = 0;
    // Window pixels, origin top left, y down (Input::ToBottomLeft converts).
    glm::vec2 position{0.0f};
    // Movement since the previous frame, same axes as position.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::BEGAN;
    // The touch began over an interface element (Input::SetUiHitTest); kept for its whole life,
    // so the element that claimed it on touch-down keeps it.
    bool overUi = false;
};

// "began", "moved", "stationary", "ended", "canceled": the names the replay files use.
std::string_view TouchPhaseName(TouchPhase phase);
// False for any other text; `phase` is then left as it was.
bool ParseTouchPhase(std::string_view text, TouchPhase& phase);
