#pragma once
#include "platform/ui/UiBehaviour.h"

#include <glm/vec4.hpp>

class Graphic;

// Base of controls: whether it answers touches now (its own flag and every canvas group above),
// and an optional colour tint of its target graphic for the normal, pressed and disabled states.
class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    bool tintColors = false;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void SetInteractable(bool value);
    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }

    DumpRank Rank() const override { return DumpRank::CONTROL; }

protected:
    void SetPressed(bool value);
    void ApplyTint();
    void OnEnable() override { ApplyTint(); }

private:
    bool pressed = false;
};
