#pragma once
#include "content/LevelDef.h"
#include "platform/core/Event.h"

#include <memory>

// A mystery object: a mystery level with the player's points and state for it.
class MysteryData {
public:
    enum class MysteryState { HIDDEN = 0, DISCOVER = 1, LOCKED = 2, UNLOCKED = 3, COMPLETED = 4 };

    MysteryData(std::shared_ptr<const LevelDef> def, int collected, MysteryState state)
        : Def(std::move(def)), pointsCollected(collected), State(state) {}

    Event<> OnUpdated;
    std::shared_ptr<const LevelDef> Def;
    int pointsCollected;
    MysteryState State;

    void DispatchChangedEvent() { OnUpdated.Raise(); }
};
