#pragma once
#include "content/SliceValueType.h"

// The size of a piece of the object: its extent along the cutting axis and its volume (its weight).
struct SliceValue {
    using Type = SliceValueType;

    float thickness = 0.0f;
    float volume = 0.0f;

    // thickness for THICKNESS, volume for WEIGHT, 0 for NONE and any value outside the enumeration.
    float GetValue(Type type) const {
        switch (type) {
        case Type::THICKNESS:
            return thickness;
        case Type::WEIGHT:
            return volume;
        default:
            return 0.0f;
        }
    }
};
