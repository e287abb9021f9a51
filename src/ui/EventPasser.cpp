/*
 * Re-raises pointer presses and releases as events, and drops the listeners of both when
 * destroyed.
 */
#include "ui/EventPasser.h"

void EventPasser::OnPointerDown(PointerEventData& eventData) {
    _OnPointerDown.Raise(eventData);
}

void EventPasser::OnPointerUp(PointerEventData& eventData) {
    _OnPointerUp.Raise(eventData);
}

void EventPasser::OnDestroy() {
    _OnPointerDown.RemoveAll();
    _OnPointerUp.RemoveAll();
}
