#pragma once
#include <glm/vec4.hpp>

// Keeps text readable on a tinted face: the level rows tint buttons and panels, and a light tint
// under white text (or a dark one under dark text) would leave the text unreadable.
class TextContrast {
public:
    // Readable text needs this ratio against what it sits on (WCAG AA for body text).
    static constexpr float MIN_RATIO = 4.5f;

    // WCAG relative luminance of an sRGB colour (alpha ignored).
    static float Luminance(const glm::vec4& color);
    // (lighter + 0.05) / (darker + 0.05), from 1 (same) to 21 (black on white).
    static float Ratio(const glm::vec4& a, const glm::vec4& b);
    // `text` when it reaches MIN_RATIO on `back`; otherwise whichever of `dark` and `light`
    // stands out more. The alpha of `text` is kept.
    static glm::vec4 Readable(const glm::vec4& text, const glm::vec4& back, const glm::vec4& dark,
                              const glm::vec4& light);
};
