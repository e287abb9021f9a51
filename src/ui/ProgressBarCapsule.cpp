/*
 * Draws one bar whose visible part is a mask sized to a share of the inner width. Init puts a
 * reused capsule back to its starting look; its owner then sets the width, fill and colour.
 * SetWidth and SetFill both end in MaskWidth, so the mask follows the latest width and fill
 * together. The stored fill and target colour change at once, while tweens let the picture catch
 * up.
 */
#include "ui/ProgressBarCapsule.h"

#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void ProgressBarCapsule::CaptureShapes() {
    // The template's sprites are the normal shapes; the end shapes replace them on the last capsule.
    // Taken at the first Init: the template fills its fields after this component wakes.
    if (shapesCaptured) return;
    // The sprites are read just once: a capsule reused while it still wears its end shapes would
    // otherwise take those for its normal ones.
    shapesCaptured = true;
    if (imageBorder) borderNormal = imageBorder->GetSprite();
    if (imageBar) barNormal = imageBar->GetSprite();
    if (imageBarBack) backNormal = imageBarBack->GetSprite();
}

ProgressBarCapsule* ProgressBarCapsule::Init(const LevelData& level, float marginValue) {
    CaptureShapes();
    margin = marginValue;
    Activated = false;
    isEnd = false;
    ApplyShapes();
    const auto& colors = level.Def->Colors;
    if (imageBorder) {
        if (RectTransform* rt = imageBorder->Rect()) {
            rt->Stretch();
            // On a stretched rectangle the size delta is relative to the parent, so a margin of 2
            // gives -4: the outline is 4 narrower, 2 on each side.
            rt->SetSizeDelta({-2.0f * margin, 0.0f});
        }
        imageBorder->SetColor(colors.ColorUIBorder);
    }
    if (imageBarBack) imageBarBack->SetColor(colors.ColorUIFill);
    fillTween.Kill();
    colorTween.Kill();
    targetColor = colors.ColorUIFill;
    if (imageBar) imageBar->SetColor(colors.ColorUIFill);
    // Read before SetFill, which works out the mask from this width.
    if (RectTransform* rt = LayoutRect()) preferredWidth = rt->SizeDelta().x;
    SetFill(1.0f, false);
    return this;
}

void ProgressBarCapsule::SetEnd(bool value) {
    isEnd = value;
    ApplyShapes();
}

void ProgressBarCapsule::ApplyShapes() {
    // A missing end shape falls back to the normal one, and the background below shares the fill's
    // end shape.
    if (imageBorder) imageBorder->SetSprite(isEnd && borderEnd ? borderEnd : borderNormal);
    if (imageBar) imageBar->SetSprite(isEnd && barEnd ? barEnd : barNormal);
    if (imageBarBack) imageBarBack->SetSprite(isEnd && barEnd ? barEnd : backNormal);
}

float ProgressBarCapsule::InnerWidth() const {
    // A width of 70 with margin 2 and border 4 leaves 70 - 12 = 58, and half a fill then shows 29.
    // A capsule narrower than its edges gives 0, not a negative width.
    return std::max(0.0f, preferredWidth - 2.0f * (margin + border));
}

float ProgressBarCapsule::MaskWidth() const {
    return InnerWidth() * fill;
}

const glm::vec4& ProgressBarCapsule::FillColor() const {
    return targetColor;
}

void ProgressBarCapsule::SetFill(float amount, bool animate) {
    // Stored before the mask is checked, so Fill() and MaskWidth() answer correctly even without a
    // mask.
    fill = std::clamp(amount, 0.0f, 1.0f);
    if (!mask) return;
    // A fill still running would go on writing its old width over the new one.
    fillTween.Kill();
    float width = MaskWidth();
    if (!animate) {
        mask->SetSizeWithCurrentAnchors(0, width);
        return;
    }
    // The tween reads the mask's present width, so an interrupted fill carries on from where it
    // stopped.
    RectTransform* m = mask;
    fillTween = Tweens::To<float>([m] { return m->SizeDelta().x; },
                                  [m](float w) { m->SetSizeWithCurrentAnchors(0, w); }, width, FILL_TIME)
                    .SetTarget(this);
}

float ProgressBarCapsule::SetWidth(float width, float fillValue) {
    preferredWidth = width;
    if (RectTransform* rt = LayoutRect()) rt->SetSizeWithCurrentAnchors(0, width);
    // The fill image takes the whole inner width whatever the fill; the mask alone hides the rest.
    if (imageBar) {
        if (RectTransform* rt = imageBar->Rect()) rt->SetSizeWithCurrentAnchors(0, InnerWidth());
    }
    SetFill(fillValue < 0.0f ? fill : fillValue, false);
    return width;
}

void ProgressBarCapsule::SetColor(const glm::vec4& color, float delay, bool blink, bool animate) {
    // Recorded first, so FillColor() gives the final colour during the delay and the tween.
    targetColor = color;
    if (!imageBar) return;
    colorTween.Kill();
    if (!animate) {
        imageBar->SetColor(color);
        return;
    }
    Image* bar = imageBar;
    colorTween = Tweens::To<glm::vec4>([bar] { return bar->Color(); }, [bar](glm::vec4 c) { bar->SetColor(c); }, color,
                                       COLOR_TIME)
                     .SetDelay(delay)
                     .SetTarget(this);
    // Reached only when animating: a blink asked for with `animate` false is neither shown nor
    // counted.
    if (blink && imageBorder) {
        ++blinks;
        Transform& t = imageBorder->GetTransform();
        punchTween.Kill();
        // A punch stopped halfway leaves the outline scaled, and the next would start from that
        // size.
        t.SetLocalScale(glm::vec3(1.0f));
        punchTween = Tweens::PunchScale(t, glm::vec3(0.3f), 0.5f, 6, 1.0f);
    }
}

void ProgressBarCapsule::Destroy() {
    Activated = false;
    fillTween.Kill();
    colorTween.Kill();
    punchTween.Kill();
    Tweens::Kill(this);
    // Undoes a punch cut short by the kill, so the next user of the capsule gets an outline of
    // normal size.
    if (imageBorder) imageBorder->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Quillfen::Utils::PoolableUI::Destroy();
}
