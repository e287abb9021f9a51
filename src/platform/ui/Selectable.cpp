/*
 * Decides whether a control answers touches and recolours its target graphic whenever the
 * interactable or pressed state is changed through the setters.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

void Selectable::SetInteractable(bool value) {
    interactable = value;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Resolve(GetSceneObject()).interactable;
}

void Selectable::SetPressed(bool value) {
    pressed = value;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!tintColors || !targetGraphic) return;
    // Disabled wins over pressed, so a control switched off mid-press shows as disabled.
    targetGraphic->SetColor(!interactable ? disabledColor : pressed ? pressedColor : normalColor);
}
