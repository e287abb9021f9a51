/*
 * Reads texts from the current model's table and treats a missing model and a missing entry alike,
 * so Get falls back to its English argument and the SDK's lookup gets an empty optional.
 */
#include "app/AppTexts.h"

#include "content/ControllerModel.h"
#include "content/Translations.h"
#include "gameplay/Controller.h"
#include "platform/sdk/SdkTexts.h"

#include <optional>

namespace {

std::optional<std::string> Lookup(std::string_view key) {
    ControllerModel* model = Controller::Model();
    if (!model) return std::nullopt;
    std::string text = model->Translations().Get(key);
    // The table answers an unknown key with a marker string, which must not pass as a text.
    if (text == Translations::MISSING_TRANSLATION) return std::nullopt;
    return text;
}

}  // namespace

std::string AppTexts::Get(std::string_view key, std::string_view english) {
    std::optional<std::string> text = Lookup(key);
    return text ? *text : std::string(english);
}

void AppTexts::InstallSdkLookup() {
    MoxaP::SdkTexts::SetLookup(Lookup);
}
