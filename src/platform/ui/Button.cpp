/*
 * Turns pointer calls into the button's events; a press needs an interactable button, while a
 * release is reported whenever a press came before it, even if the button was disabled meanwhile.
 */
#include "platform/ui/Button.h"

void Button::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    SetPressed(true);
    OnDown.Raise(data);
}

void Button::OnPointerUp(PointerEventData& data) {
    // Read before SetPressed(false) clears it.
    bool was = IsPressed();
    SetPressed(false);
    if (was) OnUp.Raise(data);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Raise();
}

void Button::OnDestroy() {
    OnClick.RemoveAll();
    OnDown.RemoveAll();
    OnUp.RemoveAll();
}
