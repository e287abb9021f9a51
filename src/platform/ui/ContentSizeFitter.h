#pragma once
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiBehaviour.h"

// Sizes its own node to the node's wishes (the text or group on it): per axis, left alone, the
// minimum or the preferred size. The node grows and shrinks about its pivot.
class ContentSizeFitter : public UiBehaviour, public ILayoutSelfController {
public:
    enum class FitMode { UNCONSTRAINED, MIN_SIZE, PREFERRED_SIZE };
    FitMode horizontalFit = FitMode::UNCONSTRAINED;
    FitMode verticalFit = FitMode::UNCONSTRAINED;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
};
