#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;

// Small builders for the app's own screens (loading screen, no-internet popup): one canvas at
// the reference size, and nodes placed by anchor point in reference pixels.
class UiFactory {
public:
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder, SceneObject* parent = nullptr);
    // A node stretched over its parent.
    static RectTransform& Fill(const std::string& name, SceneObject& parent);
    static Image* AddImage(SceneObject& parent, const std::string& name, const std::string& sprite, glm::vec4 color,
                           glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0});
    static Text* AddText(SceneObject& parent, const std::string& name, const std::string& text, float fontSize,
                         bool bold, glm::vec4 color, glm::vec2 anchor, glm::vec2 size, glm::vec2 position = {0, 0});
    // A capsule button with a label.
    static Button* AddButton(SceneObject& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position, std::function<void()> onClick);
};
