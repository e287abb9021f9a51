/*
 * Holds raw pointers to the registered toggles and enforces the group's rule by calling back into
 * Toggle::Set. Toggles add and remove themselves as they are enabled and disabled. The check for
 * none or several on first runs at Start, then on later enables.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"

#include <algorithm>

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Without this, Set would turn the last toggle straight back on.
    allowSwitchOff = true;
    // Walks a copy, since listeners raised by Set may register or unregister toggles.
    for (Toggle* t : std::vector<Toggle*>(toggles)) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::OnEnable() {
    if (started) EnsureValidState();
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles) t->group.Reset();
    toggles.clear();
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) toggles.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase(toggles, &toggle);
}

// The toggle must already be on, or Set would refuse to switch off the last other one.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : std::vector<Toggle*>(toggles))
        if (t != &toggle) t->Set(false, notify);
}

void ToggleGroup::EnsureValidState() {
    started = true;
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
    // Several on (set while the group was away): the first keeps its state.
    Toggle* first = ActiveToggle();
    if (first) NotifyToggleOn(*first, true);
}
