/*
 * Fills the level intro panel and fades it in and out. Init starts from the built-in texts, puts
 * translations over them, lays the level row's JSON over those, and only then writes the title,
 * picture and button. Show and Hide drive the same canvas group through one tween handle, and the
 * end of each fade reports OnShowEnd or OnHideEnd. Init has to run before Show, since it sets the
 * alpha to zero for the fade to rise from.
 */
#include "ui/DialogLevelIntro.h"

#include "content/LevelData.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string_view>

using Quillfen::DialogState;

namespace {

// An absent key leaves the field alone, and so does a value of another type, with a warning:
// {"text": 5} keeps the default title. An empty string is still a string and does replace the
// default.
void Overwrite(const nlohmann::json& object, const char* key, std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
    } else {
        Log::Warning(std::string("#DialogLevelIntro# Intro key \"") + key + "\" is not a text; default kept");
    }
}

// Pictures whose intro name differs from their atlas name.
const std::map<std::string, std::string>& IntroPictures() {
    static const std::map<std::string, std::string> pictures{{"swipe", "hand"}};
    return pictures;
}

}  // namespace

DialogLevelIntro::IntroData DialogLevelIntro::IntroData::Parse(const std::string& json, IntroData defaults) {
    IntroData result = std::move(defaults);
    // With the last argument false the parser returns a discarded value on bad input instead of
    // throwing, so the check below must come before the result is used.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("#DialogLevelIntro# Intro is not a JSON object; defaults kept: " + json);
        return result;
    }
    Overwrite(parsed, "text", result.text);
    Overwrite(parsed, "icon", result.icon);
    Overwrite(parsed, "button", result.button);
    return result;
}

// "intro/swipe" loses its folder, becomes "swipe" and is then mapped to "hand". "intro/" alone
// leaves an empty name and "intro/a/b" still holds a slash, so both give an empty result, which
// Init treats as no picture.
std::string DialogLevelIntro::SpriteNameOf(const std::string& iconName) {
    std::string name = iconName;
    // The level table writes the folder itself ("intro/swipe"); a second one is not meant.
    if (name.rfind(ICON_FOLDER, 0) == 0) name = name.substr(std::char_traits<char>::length(ICON_FOLDER));
    // A picture of the intro set is one plain name: a folder part, a step up, a backslash or a NUL
    // would let a table cell name something else.
    const std::string_view refused("/\\\0", 3);
    // The refused set is built with an explicit length of 3, because a plain C string would end at
    // the NUL and leave it out.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(refused) != std::string::npos) return {};
    auto it = IntroPictures().find(name);
    return it != IntroPictures().end() ? it->second : name;
}

DialogLevelIntro* DialogLevelIntro::Init(const std::shared_ptr<LevelData>& level) {
    shadeOpacity = 0.0f;
    SetSizeStretched();
    alphaFade.Kill();
    DialogFade::Set(canvasGroup, 0.0f);
    // A missing level or definition gives white, so the panel can still be shown.
    glm::vec4 bottom = level && level->Def ? level->Def->Colors.ColorBottom : glm::vec4(1.0f);
    if (background) background->SetColor({bottom.r, bottom.g, bottom.b, 0.7f});
    const DialogHost& host = DialogHost::Current();
    // The defaults are shown in the player's language; a row's own texts are shown as written.
    IntroData defaults;
    // A failed translation may come back empty, as "N/A" or as the key itself; in these cases the
    // built-in English text stays.
    for (auto [key, field] : {std::pair{"intro_text", &defaults.text}, std::pair{"intro_button", &defaults.button}}) {
        std::string t = host.Translate(key);
        if (!t.empty() && t != "N/A" && t != key) *field = t;
    }
    std::string intro = level && level->Def ? level->Def->Intro : std::string();
    Log("Intro: " + intro);
    data = intro.empty() ? defaults : IntroData::Parse(intro, defaults);
    if (textTitle) textTitle->SetText(data.text);
    if (icon) {
        std::shared_ptr<Sprite> picture;
        if (!data.icon.empty()) {
            std::string sprite = SpriteNameOf(data.icon);
            picture = sprite.empty() ? nullptr : SpriteAtlas::Get(sprite);
            if (!picture) LogWarning("No intro picture \"" + data.icon + "\"; icon hidden");
        }
        // Set on every Init, also to null, so a reused dialog does not keep the picture of an
        // earlier level.
        icon->SetSprite(picture);
        icon->SetEnabled(picture != nullptr);
        pictureRow.Apply(picture != nullptr);
    }
    if (buttonOk) {
        if (buttonOk->Text()) buttonOk->Text()->SetText(data.button);
        // Destroy leaves both the handler and this flag in place, so a later Init does not add a
        // second handler.
        if (!wired) {
            buttonOk->OnClicked.Add(this, [this](ButtonBase&) { OnClick(); });
            wired = true;
        }
    }
    DialogBase::Init();
    return this;
}

void DialogLevelIntro::OnClick() { Hide(); }

void DialogLevelIntro::Show() {
    OnShowStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 1.0f, 0.2f, [this] { OnShowEnd(); }, 0.3f);
}

void DialogLevelIntro::Hide() {
    // A second tap on the button or the shade during the fade must not run OnHideStart again or
    // restart the fade.
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    OnHideStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 0.0f, 0.2f, [this] { OnHideEnd(); });
}

void DialogLevelIntro::Destroy() {
    if (icon) icon->SetSprite(std::shared_ptr<Sprite>{});
    // The fade is stopped before the alpha is restored, or a running one could write over the 1.
    alphaFade.Kill();
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}
