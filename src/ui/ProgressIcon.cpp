/*
 * Colours a pooled goal icon: Init sets border and fill at once from the level's colours, SetColor
 * tweens the fill to a new one after a delay, and Destroy stops that tween before pooling.
 */
#include "ui/ProgressIcon.h"

#include "content/LevelData.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

ProgressIcon* ProgressIcon::Init(const LevelData& level) {
    Activated = false;
    colorTween.Kill();
    const auto& colors = level.Def->Colors;
    if (imageBorder) imageBorder->SetColor(colors.ColorUIBorder);
    colorFill = colors.ColorUIFill;
    targetColor = colorFill;
    if (imageBar) imageBar->SetColor(colorFill);
    return this;
}

void ProgressIcon::SetColor(const glm::vec4& color, float delay) {
    // Stored even without an image, so the target stays current when nothing can be tweened.
    targetColor = color;
    colorTween.Kill();
    if (!imageBar) return;
    Image* bar = imageBar;
    colorTween = Tweens::To<glm::vec4>([bar] { return bar->Color(); }, [bar](glm::vec4 c) { bar->SetColor(c); }, color,
                                       COLOR_TIME)
                     .SetDelay(delay)
                     .SetTarget(this);
}

void ProgressIcon::Destroy() {
    Activated = false;
    colorTween.Kill();
    Tweens::Kill(this);
    Quillfen::Utils::PoolableUI::Destroy();
}
