#pragma once
#include "platform/ui/UiBehaviour.h"

#include <glm/vec2.hpp>

class Canvas;

// Scales a root interface layer to the screen from a reference resolution, with a game-wide and a
// per-layer factor on top: globalScale × m_Scale × 2^lerp(log2(w / refW), log2(h / refH), match).
// Sits on the Canvas's node; a canvas under another canvas is left alone.
class CanvasScale : public UiBehaviour {
public:
    static float globalScale;

    glm::vec2 m_ReferenceResolution{1080.0f, 1920.0f};
    float m_MatchWidthOrHeight = 0.5f;
    float m_Scale = 1.0f;

    // The factor for a screen size. A zero, negative or non-finite reference or screen size
    // counts as a factor of 1 for that part, never an infinite or NaN scale.
    static float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match, float scale);

    float PrevScaleFactor() const { return m_PrevScaleFactor; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Canvas* RootCanvas() const;
    void Apply();

    float m_PrevScaleFactor = 1.0f;
    bool warnedReference = false;
};
