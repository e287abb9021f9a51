/*
 * Shows one button per selectable language and hands the choice to the app model. A button is tied
 * to its language only by its index, which CodeOf turns into a code, so the buttons must stand in
 * the order of PlayerLanguages. The texts and the mark on the current language are set in Init and
 * again at a language change.
 */
#include "ui/DialogLanguage.h"

#include "content/ControllerModel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/DialogHost.h"

std::string DialogLanguage::CodeOf(size_t index) {
    auto codes = ControllerModel::PlayerLanguages();
    return index < codes.size() ? std::string(codes[index]) : std::string();
}

void DialogLanguage::Init() {
    // Handlers are added once and the flag holds until Destroy removes them, so a repeated Init
    // only refreshes the texts.
    if (!bound) {
        bound = true;
        if (ButtonExit) ButtonExit->OnClicked.Add(this, [this](ButtonBase&) { Hide(); });
        for (size_t i = 0; i < options.size(); ++i)
            if (options[i]) options[i]->OnClicked.Add(this, [this, i](ButtonBase&) { OnOptionClicked(i); });
    }
    ShowTexts();
    DialogBase::Init();
}

void DialogLanguage::ShowTexts() {
    const DialogHost& host = DialogHost::Current();
    if (textTitle) textTitle->SetText(host.Translate("language"));
    ControllerModel* app = host.App();
    std::string current = app ? app->Translations().CurrentLanguage() : std::string();
    for (size_t i = 0; i < options.size(); ++i) {
        ButtonBase* b = options[i];
        if (!b) continue;
        std::string code = CodeOf(i);
        if (b->Text()) b->Text()->SetText(host.Translate("language_" + code));
        if (b->Back()) b->Back()->SetColor(code == current ? chosenColor : otherColor);
    }
}

void DialogLanguage::OnOptionClicked(size_t index) {
    std::string code = CodeOf(index);
    ControllerModel* app = DialogHost::Current().App();
    // A button past the end of the language list has an empty code: the click is ignored and the
    // dialog stays open.
    if (code.empty() || !app) return;
    Log("Language: " + code);
    // Stored even when it is the language shown; the change raises the table's event, which
    // every open screen (this one too) answers.
    app->ChooseLanguage(code);
    Hide();
}

void DialogLanguage::OnLanguageChanged() {
    ShowTexts();
}

void DialogLanguage::Destroy() {
    if (ButtonExit) ButtonExit->OnClicked.RemoveAll(this);
    for (ButtonBase* b : options)
        if (b) b->OnClicked.RemoveAll(this);
    bound = false;
    DialogBase::Destroy();
}
