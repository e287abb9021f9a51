#pragma once
#include "platform/tween/TweenHandle.h"
#include "ui/DialogBase.h"
#include "ui/PanelRows.h"

#include <functional>
#include <memory>
#include <string>

class ButtonBase;
class Image;
class LevelData;
class Text;

// A one-screen explanation shown when a level with an intro starts. Its content is the small JSON
// object of the level row's intro column (or a bare translation key for its text). Each text may
// name a translation key, shown in the player's language; any other text is shown as written.
class DialogLevelIntro : public Quillfen::DialogBase {
public:
    static constexpr const char* ICON_FOLDER = "intro/";

    // What the intro JSON may set; absent keys keep these.
    struct IntroData {
        std::string text = "Cut object";
        std::string icon;  // a picture under "intro/"
        std::string button = "GOT IT!";

        // Keys of a JSON object over the defaults. Anything else (not JSON, not an object, a key
        // that is not a string) keeps the defaults with a warning; it never throws.
        static IntroData Parse(const std::string& json, IntroData defaults);
    };

    // Template-set.
    Image* background = nullptr;
    Text* textTitle = nullptr;
    ButtonBase* buttonOk = nullptr;
    Image* icon = nullptr;
    // Without a picture the title and the button close up to the panel's top.
    PanelRows pictureRow;

    DialogLevelIntro* Init(const std::shared_ptr<LevelData>& level);
    void OnClick();
    void OnShadeClick() override { Hide(); }

    void Show() override;
    void Hide() override;
    void Destroy() override;

    const IntroData& Data() const { return data; }
    // The texts again in the current language (the language changed while the intro is open).
    void OnLanguageChanged() override;
    // What an intro text shows: the translation of the key it names, or the text as written.
    // A key-like text (lower case, digits, underscores) the table lacks is shown as written with
    // one warning per key for the process; `translate` gives "N/A" for a missing key.
    static std::string Resolve(const std::string& text,
                               const std::function<std::string(const std::string&)>& translate);
    // The atlas picture an intro icon names, or empty. The name may carry the "intro/" folder or
    // not; it only ever selects a picture of the interface atlas.
    static std::string SpriteNameOf(const std::string& icon);

private:
    void ShowTexts();

    IntroData data;
    TweenHandle alphaFade;
    bool wired = false;
};
