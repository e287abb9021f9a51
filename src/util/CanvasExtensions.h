#pragma once
#include "platform/ui/CanvasGroup.h"

#include <glm/glm.hpp>

#include <concepts>

namespace Quillfen::Utils {

// An interface element with a colour: texts and images (any Graphic).
template <typename G>
concept Coloured = requires(G& g, const glm::vec4& c) {
    { g.Color() } -> std::convertible_to<glm::vec4>;
    g.SetColor(c);
};

// Helpers on interface elements.
class CanvasExtensions {
public:
    // Replaces only the alpha of an element's colour.
    template <Coloured G>
    static void SetAlpha(G& element, float alpha) {
        element.SetColor(SetAlpha(glm::vec4(element.Color()), alpha));
    }

    // A group has no colour: its alpha multiplies into everything drawn below it.
    static void SetAlpha(CanvasGroup& group, float alpha) { group.SetAlpha(alpha); }

    static glm::vec4 SetAlpha(glm::vec4 colour, float alpha) {
        colour.a = alpha;
        return colour;
    }
};

}  // namespace Quillfen::Utils
