/*
 * Switches a toggle on and off while keeping its graphic and its group in step. Taps and setters
 * both end in Set, which stores the state, lets an active group settle its other members, then
 * updates the graphic and raises the event. Joining a group while on goes through the same group
 * notification.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

void Toggle::SetGraphic(Graphic* value) {
    graphic = value;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* value) {
    if (ToggleGroup* old = group.Get()) old->Unregister(*this);
    group = value;
    // An inactive toggle just remembers the group; OnEnable joins it later.
    if (IsActiveAndEnabled()) Join(value);
}

void Toggle::Join(ToggleGroup* value) {
    if (!value) return;
    value->Register(*this);
    if (isOn) value->NotifyToggleOn(*this, true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Join(group.Get());
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group.Get()) g->Unregister(*this);
    group.Reset();
    OnValueChanged.RemoveAll();
}

void Toggle::Set(bool value, bool notify) {
    if (value == isOn) return;
    // Stored before the group is asked, so AnyTogglesOn no longer counts this toggle when it is
    // going off.
    isOn = value;
    ToggleGroup* g = group.Get();
    if (g && IsActiveAndEnabled() && g->IsActiveAndEnabled()) {
        // The group keeps its last toggle on unless it may be all off.
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    // When the group refuses an off, isOn is true again while value is false, so no event goes
    // out.
    if (notify && isOn == value) OnValueChanged.Raise(isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

void Toggle::OnPointerUp(PointerEventData&) {
    SetPressed(false);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}
