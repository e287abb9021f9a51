#pragma once
#include "content/BladeDef.h"
#include "platform/core/Event.h"

#include <memory>
#include <string>

// A knife of the shop with the player's state of it.
class BladeData {
public:
    enum class BladeState { HIDDEN = 0, LOCKED = 1, UNLOCKED = 2 };

    BladeData(std::shared_ptr<const BladeDef> def, BladeState state) : Def(std::move(def)), State(state) {}

    Event<> OnUpdated;
    std::shared_ptr<const BladeDef> Def;
    BladeState State;

    void DispatchChangedEvent() { OnUpdated.Raise(); }
    std::string ToString() const;
};
