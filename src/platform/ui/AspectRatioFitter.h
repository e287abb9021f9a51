#pragma once
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiBehaviour.h"

// Keeps its own node at `aspectRatio` (width / height): one side follows the other, or the node
// fits inside or covers its parent, centred. A ratio that is not positive leaves the node alone
// (logged once).
class AspectRatioFitter : public UiBehaviour, public ILayoutSelfController {
public:
    enum class AspectMode { NONE, WIDTH_CONTROLS_HEIGHT, HEIGHT_CONTROLS_WIDTH, FIT_IN_PARENT, ENVELOPE_PARENT };
    AspectMode aspectMode = AspectMode::NONE;
    float aspectRatio = 1.0f;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
    bool warned = false;
};
