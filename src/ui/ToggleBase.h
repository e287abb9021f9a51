#pragma once
#include "util/BaseBehaviour.h"

#include <glm/vec4.hpp>

class Image;
class Text;
class Toggle;

// A two-part toggle: a top and a bottom picture tinted alike, a label, an icon and the toolkit's
// Toggle that holds the state. Scene-set parts may be null.
class ToggleBase : public Quillfen::Utils::BaseBehaviour {
public:
    Image* partTop = nullptr;
    Image* partBottom = nullptr;
    ::Text* text = nullptr;
    ::Toggle* toggle = nullptr;
    Image* icon = nullptr;

    ::Toggle* Toggle() const { return toggle; }
    Image* Icon() const { return icon; }
    ::Text* Text() const { return text; }
    // The top part's colour (opaque white without it); setting tints both parts.
    glm::vec4 Color() const;
    void SetColor(const glm::vec4& color);
};
