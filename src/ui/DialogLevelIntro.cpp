/*
 * Builds a level's intro screen from the text in its level row and fades it in and out. Init lays
 * that text over the defaults, chooses the picture and sets the labels; Show and Hide then run the
 * fades, whose completion callbacks report the end of each step. The stored data keeps the
 * unresolved texts, so they can be translated again when the language changes.
 */
#include "ui/DialogLevelIntro.h"

#include "content/LevelData.h"
#include "content/Translations.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/DialogFade.h"
#include "ui/DialogHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

using Quillfen::DialogState;

namespace {

void Overwrite(const nlohmann::json& object, const char* key, std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // The type is tested first because get<std::string>() throws on any other kind of value; a
    // number under "text" is logged and the default stays.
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
    // A bare key (or text) names the intro's text alone.
    size_t first = json.find_first_not_of(" \t\r\n");
    // The first character that is not blank decides: intro_swipe is taken whole as the text, while
    // a string opening with a brace, bracket or quote goes to the parser. So does a blank one,
    // which fails there and keeps the defaults.
    if (first != std::string::npos && json[first] != '{' && json[first] != '[' && json[first] != '"') {
        result.text = json;
        return result;
    }
    // The last argument turns exceptions off; malformed input comes back as a discarded value,
    // which the next test catches together with arrays and bare strings.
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

// Both "intro/swipe" and "swipe" give "hand". "intro/a/b" still has a slash after the folder is
// cut off, so it gives an empty name.
std::string DialogLevelIntro::SpriteNameOf(const std::string& iconName) {
    std::string name = iconName;
    // The level table writes the folder itself ("intro/swipe"); a second one is not meant.
    if (name.rfind(ICON_FOLDER, 0) == 0) name = name.substr(std::char_traits<char>::length(ICON_FOLDER));
    // A picture of the intro set is one plain name: a folder part, a step up, a backslash or a NUL
    // would let a table cell name something else.
    const std::string_view refused("/\\\0", 3);
    if (name.empty() || name == "." || name == ".." || name.find_first_of(refused) != std::string::npos) return {};
    auto it = IntroPictures().find(name);
    return it != IntroPictures().end() ? it->second : name;
}

std::string DialogLevelIntro::Resolve(const std::string& text,
                                      const std::function<std::string(const std::string&)>& translate) {
    if (text.empty() || !translate) return text;
    std::string shown = translate(text);
    if (shown != Translations::MISSING_TRANSLATION) return shown;
    // Only texts that look like a key are worth a warning: intro_swipe does, while "Cut object"
    // fails on its capital and its space.
    bool keyLike = std::all_of(text.begin(), text.end(),
                               [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
    static std::set<std::string> warned;
    // insert reports true only the first time a text is added, and testing keyLike first keeps
    // ordinary sentences out of the set.
    if (keyLike && warned.insert(text).second)
        Log::Warning("#DialogLevelIntro# The translation table has no text for the intro key \"" + text +
                     "\"; shown as written");
    return text;
}

DialogLevelIntro* DialogLevelIntro::Init(const std::shared_ptr<LevelData>& level) {
    shadeOpacity = 0.0f;
    SetSizeStretched();
    alphaFade.Kill();
    DialogFade::Set(canvasGroup, 0.0f);
    // Without a level the tint is white; the background's opacity is 0.7 whatever alpha the
    // level's colour has.
    glm::vec4 bottom = level && level->Def ? level->Def->Colors.ColorBottom : glm::vec4(1.0f);
    if (background) background->SetColor({bottom.r, bottom.g, bottom.b, 0.7f});
    const DialogHost& host = DialogHost::Current();
    // The defaults are the table's keys for them where it has them, so they follow the language.
    IntroData defaults;
    // A default gives way to its key only when there is a real translation. An empty result, the
    // missing mark, or the key handed back (what Translate does without a model) leaves the
    // built-in text.
    for (auto [key, field] : {std::pair{"intro_text", &defaults.text}, std::pair{"intro_button", &defaults.button}}) {
        std::string t = host.Translate(key);
        if (!t.empty() && t != Translations::MISSING_TRANSLATION && t != key) *field = key;
    }
    std::string intro = level && level->Def ? level->Def->Intro : std::string();
    Log("Intro: " + intro);
    data = intro.empty() ? defaults : IntroData::Parse(intro, defaults);
    ShowTexts();
    if (icon) {
        std::shared_ptr<Sprite> picture;
        if (!data.icon.empty()) {
            std::string sprite = SpriteNameOf(data.icon);
            picture = sprite.empty() ? nullptr : SpriteAtlas::Get(sprite);
            if (!picture) LogWarning("No intro picture \"" + data.icon + "\"; icon hidden");
        }
        icon->SetSprite(picture);
        // Set for both outcomes, so a picture hidden by an earlier Init shows again when this
        // level has one.
        icon->SetEnabled(picture != nullptr);
        pictureRow.Apply(picture != nullptr);
    }
    if (buttonOk) {
        // Destroy here leaves both the handler and this flag in place, so a reused dialog does not
        // add a second handler.
        if (!wired) {
            buttonOk->OnClicked.Add(this, [this](ButtonBase&) { OnClick(); });
            wired = true;
        }
    }
    DialogBase::Init();
    return this;
}

void DialogLevelIntro::ShowTexts() {
    const DialogHost& host = DialogHost::Current();
    auto translate = [&host](const std::string& key) { return host.Translate(key); };
    if (textTitle) textTitle->SetText(Resolve(data.text, translate));
    if (buttonOk && buttonOk->Text()) buttonOk->Text()->SetText(Resolve(data.button, translate));
}

void DialogLevelIntro::OnLanguageChanged() {
    ShowTexts();
}

void DialogLevelIntro::OnClick() {
    Hide();
}

void DialogLevelIntro::Show() {
    OnShowStart();
    alphaFade.Kill();
    // The fade waits 0.3 s and lasts 0.2 s, so OnShowEnd comes about 0.5 s after Show; without a
    // canvas group it comes within this call.
    alphaFade = DialogFade::Alpha(
        canvasGroup, this, 1.0f, 0.2f, [this] { OnShowEnd(); }, 0.3f);
}

void DialogLevelIntro::Hide() {
    // The button and the shade both lead here, and a second tap during the fade must not start the
    // hiding again.
    if (State() == DialogState::CLOSING || State() == DialogState::CLOSED) return;
    OnHideStart();
    alphaFade.Kill();
    alphaFade = DialogFade::Alpha(canvasGroup, this, 0.0f, 0.2f, [this] { OnHideEnd(); });
}

void DialogLevelIntro::Destroy() {
    if (icon) icon->SetSprite(std::shared_ptr<Sprite>{});
    alphaFade.Kill();
    // Init and Hide take the opacity down to 0; it is put back to 1 so that the group is not left
    // invisible.
    DialogFade::Set(canvasGroup, 1.0f);
    DialogBase::Destroy();
}
