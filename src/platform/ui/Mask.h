#pragma once
#include "platform/ui/UiBehaviour.h"

// Clips everything below it to its rectangle (the bounds on screen; rotated masks clip to the
// bounds of the turned rectangle). Touches outside the rectangle do not reach what it clips.
// With `showMaskGraphic` false the node's own graphic is not drawn, only used as the shape.
class Mask : public UiBehaviour {
public:
    bool showMaskGraphic = true;
};
