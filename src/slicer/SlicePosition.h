#pragma once

// The result of probing the object's height profile at a knife position.
struct SlicePosition {
    enum class CutPositionType { NONE = 0, GAME_END = 1 };

    float x = 0.0f;
    // Heights of the object's top and bottom surface there; -1 when the probe fails.
    float top = -1.0f;
    float bottom = -1.0f;
    CutPositionType type = CutPositionType::NONE;
};
