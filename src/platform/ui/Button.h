#pragma once
#include "platform/core/Event.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

// A tappable control. Down and up follow the finger; a click fires on release over the button
// only, and only while it is interactable.
class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> OnClick;
    Event<PointerEventData&> OnDown;
    Event<PointerEventData&> OnUp;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;

    // Fires the click as a tap would (keyboard, tests, developer tools); ignored when not interactable.
    void Press();

protected:
    void OnDestroy() override;
};
