#pragma once
#include "platform/tween/TweenHandle.h"
#include "util/PoolableUI.h"

#include <glm/vec4.hpp>

#include <memory>

class Image;
class LevelData;
class RectTransform;
class Sprite;

// One rounded bar of a goal widget: a background, an outline and a coloured fill whose visible
// width a clipping rectangle sets. Its width is its preferred width (the widgets place capsules
// side by side themselves).
class ProgressBarCapsule : public Quillfen::Utils::PoolableUI {
public:
    static constexpr float COLOR_TIME = 0.2f;
    static constexpr float FILL_TIME = 0.2f;

    // Template-set.
    Image* imageBarBack = nullptr;
    Image* imageBorder = nullptr;
    Image* imageBar = nullptr;
    RectTransform* mask = nullptr;
    std::shared_ptr<Sprite> borderEnd, barEnd;
    float border = 4.0f;

    // Already counted by its widget (each scored item sounds and blinks once).
    bool Activated = false;

    ProgressBarCapsule* Init(const LevelData& level, float margin);
    void SetEnd(bool isEnd);
    void SetFill(float amount, bool animate);
    // Negative `fill` keeps the current one. Returns `width`.
    float SetWidth(float width, float fill);
    void SetColor(const glm::vec4& color, float delay, bool blink, bool animate);
    void Destroy() override;

    float Fill() const { return fill; }
    float Margin() const { return margin; }
    float PreferredWidth() const { return preferredWidth; }
    // The fill's target width (the mask reaches it at once, or when its tween ends).
    float MaskWidth() const;
    const glm::vec4& FillColor() const;
    // The outline punches on a blink; this counts them (tests, the widget dump).
    int BlinkCount() const { return blinks; }

private:
    void CaptureShapes();

    float InnerWidth() const;
    void ApplyShapes();

    float margin = 0.0f;
    float fill = 1.0f;
    float preferredWidth = 0.0f;
    bool isEnd = false;
    bool shapesCaptured = false;
    int blinks = 0;
    glm::vec4 targetColor{1.0f};
    std::shared_ptr<Sprite> borderNormal, barNormal, backNormal;
    TweenHandle fillTween, colorTween, punchTween;
};
