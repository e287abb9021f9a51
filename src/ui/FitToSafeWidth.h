#pragma once
#include "platform/ui/UiBehaviour.h"

// Scales a fixed-size node (a dialog's panel) down, never up, so that it keeps the safe side
// margins of its parent: on tall phones the canvas is narrower than the 1080 units a panel was
// laid out for, and the panel would otherwise run from edge to edge.
class FitToSafeWidth : public UiBehaviour {
public:
    static constexpr float SAFE_SIDE = 48.0f;

    // The node's own width, as laid out.
    float width = 0.0f;
    float margin = SAFE_SIDE;

    // The scale for a parent `parentWidth` wide: 1 when it fits.
    static float ScaleFor(float width, float parentWidth, float margin);

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};
