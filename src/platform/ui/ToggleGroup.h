#pragma once
#include "platform/ui/UiBehaviour.h"

#include <vector>

class Toggle;

// Keeps at most one of its toggles on, and, unless `allowSwitchOff`, exactly one: when it starts
// with none on, its first toggle is turned on.
class ToggleGroup : public UiBehaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The first toggle on, or null.
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return toggles; }
    void SetAllTogglesOff(bool notify = true);

protected:
    void Start() override { EnsureValidState(); }
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns every member but `toggle` off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    void EnsureValidState();

    std::vector<Toggle*> toggles;
    bool started = false;
};
