#pragma once
#include "platform/core/Event.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "util/BaseBehaviour.h"

#include <string>

class RectTransform;
class Text;

// A generic bar with an optional "value / max" text and an optional marked sub-range, driven by
// scene controls (the goal widgets do not use it).
class ProgressBase : public Quillfen::Utils::BaseBehaviour {
public:
    static constexpr float ANIMATION_TIME = 1.0f;

    Event<ProgressBase&> OnChanged;
    // Scene-set; each may be null.
    ::Text* text = nullptr;
    RectTransform* back = nullptr;
    RectTransform* bar = nullptr;
    RectTransform* range = nullptr;
    // {0} the shown value rounded, {1} the minimum, {2} the maximum.
    std::string textFormat = "{0}/{2}";

    float Value() const { return value; }
    float Progress() const { return progress; }
    void SetProgressShown(float shown);
    void SetProgress(float value, float valueMin, float valueMax);
    // The shown value moves to `value` over ANIMATION_TIME: the time asked for is not used.
    TweenHandle DoProgress(float value, float time, Ease ease);
    TweenHandle DoProgress(float value, float valueMin, float valueMax, float time, Ease ease);
    // Hidden when both are equal; otherwise the marker spans the two fractions of the width.
    void SetRange(float minPercent, float maxPercent);
    RectTransform* Back() const { return back; }
    RectTransform* Bar() const { return bar; }
    ::Text* Text() const { return text; }
    void Destroy();

    // The bar's right edge as a fraction of its parent.
    float Fraction() const;

private:
    float valueMin = 0.0f;
    float valueMax = 1.0f;
    float value = 0.0f;
    float progress = 0.0f;
};
