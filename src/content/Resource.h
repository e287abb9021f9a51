#pragma once
#include "platform/core/Event.h"

// A counted amount with a change event: the player's coins and the level counter.
class Resource {
public:
    enum class Type { COIN = 0, LEVEL = 1 };
    enum class Condition { OVERRIDE = 0, IF_HIGHER = 1, IF_LOWER = 2 };
    using ResourceEvent = Event<Resource&>;

    Resource(Type kind, int count) : type(kind), amount(count) {}
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Raised with the resource itself after every change.
    ResourceEvent OnChanged;

    Type GetType() const { return type; }
    int Amount() const { return amount; }

    // No bounds but those of the integer: a sum past them stops at the limit instead of wrapping.
    void AddAmount(int amountAdd);
    void AddAmount(int amountAdd, int minAmount, int maxAmount);
    // IF_HIGHER refuses a lower value, IF_LOWER a higher one; an equal value is always taken.
    // A refusal returns false and raises nothing.
    bool SetAmount(int amountSet, Condition condition);
    // False (no change, no event) for a negative amount or more than there is.
    bool Spend(int amountSpend);
    void DispatchChange() { OnChanged.Raise(*this); }
    void Destroy() { OnChanged.RemoveAll(); }

private:
    Type type;
    int amount;
};
