#pragma once
#include "platform/ui/FontLibrary.h"
#include "platform/ui/TextLayout.h"

#include <glm/glm.hpp>
#include <string>

class Image;
class RectTransform;
class Text;

// The two builders the screen, dialog and collection templates put their pictures and labels
// together with.
class WidgetFactory {
public:
    // A picture by sprite name (none: a plain quad), tinted, nine-sliced when asked.
    static Image* AddImage(RectTransform& node, const std::string& sprite, const glm::vec4& color, bool sliced,
                           bool raycast);
    // A label that takes no touches and shrinks to fit, from `size` down to three quarters of it
    // but never below `smallest`.
    static Text* AddText(RectTransform& node, float size, float smallest, FontWeight weight, const glm::vec4& color,
                         bool wrap, TextAnchor align);
};
