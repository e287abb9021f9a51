/*
 * Builds canvases, images, texts and buttons for simple screens, each as a new node with its
 * component already set up. The builders hang their node under a scene object, so a canvas comes
 * first and its own scene object is then passed on as the parent. A button is put together from an
 * image and a text.
 */
#include "app/UiFactory.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

Canvas* UiFactory::CreateCanvas(const std::string& name, int sortingOrder, SceneObject* parent) {
    SceneObject* root = SceneObject::Create(name, parent);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    root->AddComponent<CanvasScaler>();
    return canvas;
}

// The anchors sit on opposite corners of the parent and the size delta is zero, so the node
// follows the parent's size when that changes.
RectTransform& UiFactory::Fill(const std::string& name, SceneObject& parent) {
    RectTransform& rt = Canvas::CreateNode(name, &parent);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return rt;
}

Image* UiFactory::AddImage(SceneObject& parent, const std::string& name, const std::string& sprite, glm::vec4 color,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    RectTransform& rt = Canvas::CreateNode(name, &parent);
    rt.Place(anchor, size, position);
    auto* image = rt.GetSceneObject().AddComponent<Image>();
    // With an empty name no sprite is set and the image type stays as created; a named sprite is
    // sliced, so its borders are not stretched with the middle.
    if (!sprite.empty()) {
        image->SetSprite(sprite);
        image->SetType(Image::Type::SLICED);
    }
    image->SetColor(color);
    return image;
}

Text* UiFactory::AddText(SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
                         bool bold, glm::vec4 color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    RectTransform& rt = Canvas::CreateNode(name, &parent);
    rt.Place(anchor, size, position);
    auto* t = rt.GetSceneObject().AddComponent<Text>();
    t->SetFontSize(fontSize);
    t->SetWeight(bold ? FontWeight::BOLD : FontWeight::REGULAR);
    t->SetAlignment(TextAnchor::MIDDLE_CENTER);
    t->SetWrap(true);
    // Best fit may shrink a long text to three quarters of the asked size: 52 goes down to 39 at
    // the lowest.
    t->SetBestFit(fontSize * 0.75f, fontSize);
    t->SetColor(color);
    // A label must not become the pointer target in place of the button image it lies on.
    t->SetRaycastTarget(false);
    t->SetText(text);
    return t;
}

Button* UiFactory::AddButton(SceneObject& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position, std::function<void()> onClick) {
    Image* back = AddImage(parent, name, "capsule", {0.98f, 0.55f, 0.18f, 1.0f}, anchor, size, position);
    auto* button = back->GetSceneObject().AddComponent<Button>();
    // The label is centred and smaller than the capsule by 24 at each side and 6 above and below:
    // 400 x 120 leaves 352 x 108.
    AddText(back->GetSceneObject(), "Label", label, 52.0f, true, {1, 1, 1, 1}, {0.5f, 0.5f}, size - glm::vec2(48, 12));
    if (onClick) button->OnClick.Add(std::move(onClick));
    return button;
}
