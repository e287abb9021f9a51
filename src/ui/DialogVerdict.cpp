/*
 * Fills the verdict dialog with a level's texts, reward and tints, and makes sure its callback
 * runs once per showing. Init stores the callback before it hands over to the base. OnHideEnd, at
 * the end of an animated hide, and Destroy, for an immediate removal, both pass through Close, so
 * whichever comes first runs the callback and the other finds none.
 */
#include "ui/DialogVerdict.h"

#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/TextContrast.h"

DialogVerdict* DialogVerdict::Init(const std::shared_ptr<LevelData>& level, const std::string& title, int reward,
                                   const std::string& button, std::function<void()> callback) {
    // Wired at the first use: the template sets the button after this component wakes.
    if (buttonNext && !buttonWired) {
        buttonNext->OnClick.Add(this, [this] { Hide(); });
        buttonWired = true;
    }
    onClosed = std::move(callback);
    if (textTitle) textTitle->SetText(title);
    if (textNext) textNext->SetText(button);
    if (rewardHolder) rewardHolder->SetActive(reward > 0);
    if (textReward) textReward->SetText("+" + std::to_string(reward));
    if (level && level->Def) {
        // The level's tints, unless one would leave its text unreadable on the panel or the button.
        const auto& colors = level->Def->Colors;
        // Without a panel image the text is measured against white.
        glm::vec4 face = panel ? panel->Color() : glm::vec4(1.0f);
        glm::vec4 ink = TextContrast::Readable(colors.ColorUIBorder, face, DARK, LIGHT);
        if (textTitle) textTitle->SetColor(ink);
        if (textReward) textReward->SetColor(ink);
        if (buttonNext && buttonNext->targetGraphic) buttonNext->targetGraphic->SetColor(colors.ColorUISuccess);
        if (textNext) textNext->SetColor(TextContrast::Readable(LIGHT, colors.ColorUISuccess, DARK, LIGHT));
    }
    DialogBase::Init();
    return this;
}

void DialogVerdict::OnHideEnd() {
    Close();
    DialogBase::OnHideEnd();
}

void DialogVerdict::Destroy() {
    Close();
    DialogBase::Destroy();
}

void DialogVerdict::Close() {
    // The member is emptied before the call, so a callback that brings this dialog back into Close
    // does not run twice.
    if (auto callback = std::exchange(onClosed, nullptr)) callback();
}
