/*
 * Shows a full-size message with the given percentage and closes by fading instead of scaling.
 * Init dresses the pooled dialog in the level's bottom colour and starts the confetti; the button
 * leads through OnClose to Hide, whose fade ends in OnHideEnd and so in Destroy.
 */
#include "ui/DialogBeat.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"

#include <map>

using Quillfen::DialogState;

int DialogBeat::GetPercentBeat(int level) {
    static const std::map<int, int> BeatPlayers{{9, 15},   {29, 32},  {49, 55},  {69, 67},  {99, 75},  {119, 82},
                                                {149, 87}, {199, 92}, {229, 94}, {259, 96}, {269, 97}, {299, 98}};
    auto it = BeatPlayers.find(level);
    // Exact matches only: level 9 gives 15, level 10 gives -1, with no rounding to a neighbour.
    return it == BeatPlayers.end() ? -1 : it->second;
}

DialogBeat* DialogBeat::Init(const std::shared_ptr<LevelData>& currentLevel, int percent) {
    SetSizeStretched();
    const DialogHost& host = DialogHost::Current();
    glm::vec4 bottom = currentLevel && currentLevel->Def ? currentLevel->Def->Colors.ColorBottom : glm::vec4(1.0f);
    if (shade) shade->SetColor({bottom.r, bottom.g, bottom.b, 0.0f});
    host.PlayConfetti2();
    shadeOpacity = 0.0f;
    alphaFade.Kill();
    DialogFade::Set(canvasGroup, 1.0f);
    if (textTitle) textTitle->SetText(host.Translate("beat_title"));
    if (ControllerModel* app = host.App(); textDescription) {
        textDescription->SetText(app ? app->Translations().Get("beat_text", percent) : std::to_string(percent));
    }
    if (ButtonNext) {
        if (ButtonNext->Text()) ButtonNext->Text()->SetText(host.Translate("beat_button"));
        // The button keeps its handler while the dialog sits in the pool, so it is added on the
        // first Init only; otherwise one tap would call OnClose once per use.
        if (!wired) {
            ButtonNext->OnClicked.Add(this, [this](ButtonBase&) { OnClose(); });
            wired = true;
        }
    }
    DialogBase::Init();
    return this;
}

void DialogBeat::OnClose() {
    Hide();
}

void DialogBeat::Hide() {
    // Unlike the base guard, this lets an OPENING dialog hide too.
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    OnHideStart();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 0.0f, 0.2f, [this] { OnHideEnd(); });
}

void DialogBeat::Destroy() {
    alphaFade.Kill();
    // The fade leaves the group at alpha 0, and the next use needs it opaque.
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}
