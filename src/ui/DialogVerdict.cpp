#include "ui/DialogVerdict.h"

#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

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
        const auto& colors = level->Def->Colors;
        if (textTitle) textTitle->SetColor(colors.ColorUIBorder);
        if (textReward) textReward->SetColor(colors.ColorUIBorder);
        if (buttonNext && buttonNext->targetGraphic) buttonNext->targetGraphic->SetColor(colors.ColorUISuccess);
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
    if (auto callback = std::exchange(onClosed, nullptr)) callback();
}
