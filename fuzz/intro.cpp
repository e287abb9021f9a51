// Feeds arbitrary text to a level's intro reader as its JSON, and as an icon name. Whatever the
// text: no crash, a text that is not a JSON object keeps every default, a key is either its
// default or the string the object gives it, and an icon only ever names a plain picture of the
// intro set (no folder part, no "..", no backslash, no NUL).
#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "ui/DialogLevelIntro.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr FuzzCheck Check{"intro"};

void CheckPicture(const std::string& icon) {
    const std::string sprite = DialogLevelIntro::SpriteNameOf(icon);
    if (sprite.empty()) return;
    Check(sprite.find('/') == std::string::npos, "picture name holds a folder part");
    Check(sprite.find('\\') == std::string::npos, "picture name holds a backslash");
    Check(sprite.find('\0') == std::string::npos, "picture name holds a NUL");
    Check(sprite != "." && sprite != "..", "picture name is a folder step");
}

void CheckField(const nlohmann::json& object, const char* key, const std::string& read, const std::string& fallback) {
    auto it = object.find(key);
    if (it != object.end() && it->is_string())
        Check(read == it->get<std::string>(), "a text key was not taken");
    else
        Check(read == fallback, "a missing or non-text key lost its default");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    using Intro = DialogLevelIntro::IntroData;
    const Intro defaults{"default text", "intro/default", "default button"};
    const Intro read = Intro::Parse(text, defaults);
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Check(read.text == defaults.text && read.icon == defaults.icon && read.button == defaults.button,
              "a text that is not a JSON object changed a default");
    } else {
        CheckField(parsed, "text", read.text, defaults.text);
        CheckField(parsed, "icon", read.icon, defaults.icon);
        CheckField(parsed, "button", read.button, defaults.button);
    }
    CheckPicture(read.icon);
    CheckPicture(text);
    return 0;
}
