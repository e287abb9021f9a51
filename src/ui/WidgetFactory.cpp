/*
 * Adds a picture or a label component to an existing node's scene object, sets its look and touch
 * behaviour, and returns it so that the caller can adjust it further.
 */
#include "ui/WidgetFactory.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

Image* WidgetFactory::AddImage(RectTransform& node, const std::string& sprite, const glm::vec4& color, bool sliced,
                               bool raycast) {
    auto* image = node.GetSceneObject().AddComponent<Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    if (sliced) image->SetType(Image::Type::SLICED);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Text* WidgetFactory::AddText(RectTransform& node, float size, float smallest, FontWeight weight, const glm::vec4& color,
                             bool wrap, TextAnchor align) {
    auto* text = node.GetSceneObject().AddComponent<Text>();
    TextSettings s;
    s.fontSize = size;
    s.weight = weight;
    s.alignment = align;
    s.wrap = wrap;
    s.bestFit = true;
    s.maxSize = size;
    // The floor is the larger of the two: size 40 with smallest 20 gives 30, while size 20 with
    // smallest 18 gives 18. Keep smallest at or below size, or minSize would exceed maxSize.
    s.minSize = std::max(smallest, size * 0.75f);
    text->SetSettings(s);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}
