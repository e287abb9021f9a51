#pragma once
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UiBehaviour.h"

// Sizes its node so that, turned by 90°, it exactly covers its parent: the node gets the parent's
// height as its width and the parent's width as its height, centred. Runs when it wakes and
// whenever the rectangles change size; does nothing without a parent rectangle.
class RotationFitter : public UiBehaviour, public ILayoutSelfController {
public:
    void SetLayoutHorizontal() override { Fit(); }
    void SetLayoutVertical() override { Fit(); }
    void Fit();

protected:
    void Awake() override { Fit(); }

private:
    bool warned = false;
};
