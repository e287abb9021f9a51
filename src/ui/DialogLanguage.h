#pragma once
#include "ui/DialogBase.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

class ButtonBase;
class Text;

// The language choice, opened from the settings: one button per language the player can choose,
// each named in its own language, the current one marked. A choice switches every open screen at
// once, is stored for the next launch, and closes the dialog.
class DialogLanguage : public Quillfen::DialogBase {
public:
    // Template-set.
    ButtonBase* ButtonExit = nullptr;
    Text* textTitle = nullptr;
    // One per ControllerModel::PlayerLanguages(), in that order.
    std::vector<ButtonBase*> options;
    glm::vec4 chosenColor{1.0f};
    glm::vec4 otherColor{1.0f};

    void Init();
    void OnOptionClicked(size_t index);
    void OnLanguageChanged() override;
    void Destroy() override;

    // The language code of option `index` ("" past the end).
    static std::string CodeOf(size_t index);

private:
    void ShowTexts();

    bool bound = false;
};
