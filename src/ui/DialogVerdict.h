#pragma once
#include "ui/DialogBase.h"

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>

class Button;
class Image;
class LevelData;
class Text;

// The end of a level, plainly: the verdict, the reward of a win and one button that goes on.
// Leaving it in any way (the button, the back key, a tap on the shade, or the stack being cleared)
// runs the caller's callback once.
class DialogVerdict : public Quillfen::DialogBase {
public:
    // The text colours to fall back on where a level's tint is too close to its face.
    static constexpr glm::vec4 DARK{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 1.0f};
    static constexpr glm::vec4 LIGHT{1.0f, 1.0f, 1.0f, 1.0f};

    // Template-set.
    Text* textTitle = nullptr;
    Text* textReward = nullptr;
    SceneObject* rewardHolder = nullptr;
    Button* buttonNext = nullptr;
    Text* textNext = nullptr;
    Image* panel = nullptr;

    // `title`, `button`: the translated texts; a reward of 0 hides the reward row.
    DialogVerdict* Init(const std::shared_ptr<LevelData>& level, const std::string& title, int reward,
                        const std::string& button, std::function<void()> onClosed);
    void OnHideEnd() override;
    void Destroy() override;

private:
    void Close();

    std::function<void()> onClosed;
    bool buttonWired = false;
};
