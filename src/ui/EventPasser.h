#pragma once
#include "platform/core/Component.h"
#include "ui/PointerDataEvent.h"

// Hands the touch-down and release on its node to whoever listens (a card's press and release
// handlers). The node needs a graphic that takes touches.
class EventPasser : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // Leading underscores kept from the game's design; they name relays, not private state.
    PointerDataEvent _OnPointerDown;
    PointerDataEvent _OnPointerUp;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnDestroy() override;
};
