#pragma once
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

class Graphic;
class ToggleGroup;

// An on/off control: a tap flips it (while interactable), `graphic` shows only while it is on.
// In a group, turning one on turns the others off, and the last one on stays on unless the group
// allows all off. A toggle is a member of its group only while it is enabled and active.
class Toggle : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* GetGraphic() const { return graphic.Get(); }
    void SetGraphic(Graphic* value);

    ToggleGroup* Group() const { return group.Get(); }
    // Joins `value` (null leaves); joining while on turns the group's others off.
    void SetGroup(ToggleGroup* value);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    void Join(ToggleGroup* value);

    bool isOn = false;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
};
