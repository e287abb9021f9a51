/*
 * Runs the heads-up display from one level to the next. Init keeps the scene's parts and hooks the
 * buttons, coins, settings and mystery events; Destroy unhooks them under the same owner. Between
 * the two, SetLevel clears what the previous level left, fades the new texts in and spawns the
 * goal widget that fits the game mode. The title and the instructions share one row, so the
 * title's start time decides when the instructions may appear. Settings, coin and mystery changes
 * then refresh visibility and badges without a new level.
 */
#include "ui/GameUI.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/DialogBlade.h"
#include "ui/DialogMenu.h"
#include "ui/DialogMystery.h"
#include "ui/DialogView.h"
#include "ui/LevelCompletedMystery.h"
#include "ui/Message.h"
#include "ui/ProgressEqual.h"
#include "ui/ProgressSubmeshCut.h"
#include "ui/ProgressSubmeshFind.h"
#include "ui/ProgressWeight.h"
#include "ui/ProgressZen.h"
#include "ui/ResourceUI.h"
#include "ui/TextAnim.h"
#include "util/ParticleTarget.h"
#include "util/Pooler.h"

#include <algorithm>

using Quillfen::Utils::IPoolable;
using Quillfen::Utils::Pooler;
using Mode = GameDef::GameMode;

namespace {

// Takes a null pointer, so display nodes the scene did not set are simply skipped.
template <typename C>
void SetActive(C* c, bool active) {
    if (c) c->GetSceneObject().SetActive(active);
}

// Writes back the text's current colour with a new alpha on each step, so a tint changed during
// the fade is kept. The tween is tagged with the text, which lets Clear stop it through
// Tweens::Kill(textLevel).
void FadeText(Text* text, float to, float time, float delay) {
    if (!text) return;
    Tweens::To<float>([text] { return text->Color().a; },
                      [text](float a) {
                          glm::vec4 c = text->Color();
                          c.a = a;
                          text->SetColor(c);
                      },
                      to, time)
        .SetDelay(delay)
        .SetTarget(text);
}

// A counted badge: shown with its number when above 0.
void ShowBadge(SceneObject* badge, Text* text, int count) {
    // A count of 0 hides the badge and leaves its old number in place, since the number is written
    // again before it next shows.
    if (!badge) return;
    badge->SetActive(count > 0);
    if (text && count > 0) text->SetText(std::to_string(count));
}

}  // namespace

std::string GameUI::Translate(const std::string& key) const {
    if (!parts.app) return key;
    return parts.app->Translations().Get(key);
}

// Hooks every listener with `this` as owner, which is the handle Destroy uses to remove them. The
// closing OnSettingsChanged call brings buttons, coins and progress in line with the current
// settings instead of waiting for the first change event.
void GameUI::Init(const Parts& given) {
    parts = given;
    inited = true;
    // The translation table is set on the Message class, not on one message, so Destroy has to
    // take it back or messages would keep a pointer into this app.
    Message::SetTranslations(parts.app ? &parts.app->Translations() : nullptr);
    if (Coins && parts.app) Coins->Init(parts.app->ResCoins);
    if (textTitle) textTitle->Destroy();
    if (textInstructions) textInstructions->Destroy();
    SetActive(textTitle, false);
    SetActive(textInstructions, false);
    SetActive(textLevel, false);
    if (ButtonSettings) ButtonSettings->OnClick.Add(this, [this] { OnSettingsClicked(); });
    if (ButtonShop) ButtonShop->OnClick.Add(this, [this] { OnShopClicked(); });
    if (ButtonMystery) ButtonMystery->OnClick.Add(this, [this] { OnMysteryClicked(); });
    if (parts.app) {
        parts.app->ResCoins.OnChanged.Add(this, &GameUI::OnCoinsChanged);
        parts.app->Settings().OnSettingsChanged.Add(this, &GameUI::OnSettingsChanged);
        parts.app->OnMysteryChange.Add(this, &GameUI::OnMysteryChange);
    }
    UpdateNotification();
    OnSettingsChanged();
}

void GameUI::Destroy() {
    // OnDestroy calls this too, so the flag makes a second teardown, or one without Init, do
    // nothing.
    if (!inited) return;
    inited = false;
    if (ButtonSettings) ButtonSettings->OnClick.RemoveAll(this);
    if (ButtonShop) ButtonShop->OnClick.RemoveAll(this);
    if (ButtonMystery) ButtonMystery->OnClick.RemoveAll(this);
    if (parts.app) {
        parts.app->ResCoins.OnChanged.RemoveAll(this);
        parts.app->Settings().OnSettingsChanged.RemoveAll(this);
        parts.app->OnMysteryChange.RemoveAll(this);
    }
    Clear();
    ClearMessages();
    if (Coins) Coins->Destroy();
    Message::SetTranslations(nullptr);
    level.reset();
}

void GameUI::OnDestroy() {
    Destroy();
}

// Order matters here: Clear stops the old tweens and gives back the old goal widget before new
// ones start, and titleShownAt is settled before ShowInstructions reads it. A null level, or one
// without a Def, leaves the display cleared.
void GameUI::SetLevel(const std::shared_ptr<LevelData>& data) {
    level = data;
    Clear();
    // Forgets the previous title, so a level shown without one does not hold its instructions
    // back.
    titleShownAt = -1.0;
    if (!level || !level->Def) return;
    const auto& colors = level->Def->Colors;
    const Quillfen::Slicer::Settings* settings = parts.app ? &parts.app->Settings() : nullptr;
    if (Coins) Coins->SetColor(colors.ColorUIText);
    if (textsHolder) {
        CanvasGroup* g = textsHolder;
        // Starts from transparent so the texts fade in together over 0.2 s. The tween is tagged
        // with the group for Clear to kill.
        g->SetAlpha(0.0f);
        Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, 1.0f, 0.2f).SetTarget(g);
    }
    if (textTitle && (!settings || settings->HasLevelName())) {
        SetActive(textTitle, true);
        textTitle->Init(Translate(level->Def->Title), 0.3f, 1.0f, glm::vec4(1.0f));
        textTitle->FadeOut(TITLE_FADE_DELAY);
        titleShownAt = Time::GameTime();
    }
    if (textTutorial) {
        textTutorial->SetColor(colors.ColorUIMessage);
        textTutorial->SetText(Translate("tutorial"));
    }
    if (textLevel) {
        glm::vec4 c = colors.ColorUIText;
        // Keeps the tint but starts invisible; the fade below ends at the colour's own alpha, so a
        // tint with alpha 0.8 stops at 0.8 and not at 1.
        c.a = 0.0f;
        textLevel->SetColor(c);
        SetActive(textLevel, !settings || settings->HasLevelId());
        textLevel->SetText(level->Def->IsMystery() ? Translate(level->Def->Title)
                                                   : (parts.app ? parts.app->Translations().Get("level", level->level)
                                                                : std::to_string(level->level)));
        FadeText(textLevel, colors.ColorUIText.a, 0.3f, 0.3f);
    }
    SpawnProgress();
    if (progressHolder) progressHolder->GetSceneObject().SetActive(!settings || settings->HasLevelProgress());
    ShowInstructions();
    Log("Level " + std::to_string(level->level) + ": " + Translate(level->Def->Title));
}

void GameUI::OnLanguageChanged() {
    if (!level || !level->Def) return;
    auto retext = [](TextAnim* anim, const std::string& text) {
        if (!anim || !anim->Text() || !anim->GetSceneObject().ActiveSelf()) return;
        // A text still popping in starts its pop again; a shown one only changes its words.
        if (!anim->Entries().empty())
            anim->Init(text, 0.0f, 0.3f);
        else
            anim->Text()->SetText(text);
    };
    // Noted before retext runs, because retext may start the pop again. A title that was still
    // popping then gets its fade set for the time it had left: begun at 10.0 and changed at 10.8,
    // it fades after 1.5 s, not after a fresh 2.3 s.
    bool titlePopping = textTitle && !textTitle->Entries().empty();
    retext(textTitle, Translate(level->Def->Title));
    if (titlePopping)
        textTitle->FadeOut(std::max(0.0f, static_cast<float>(titleShownAt + TITLE_FADE_DELAY - Time::GameTime())));
    // Instructions still waiting for the title keep waiting for it.
    if (textInstructions && !textInstructions->Entries().empty())
        ShowInstructions();
    else if (!level->Def->Instructions.empty())
        retext(textInstructions, Translate(level->Def->Instructions));
    if (textTutorial) textTutorial->SetText(Translate("tutorial"));
    if (textLevel)
        textLevel->SetText(level->Def->IsMystery() ? Translate(level->Def->Title)
                                                   : (parts.app ? parts.app->Translations().Get("level", level->level)
                                                                : std::to_string(level->level)));
}

// Needs a level, and expects Clear to have emptied `progress`. Modes not listed, and the two
// cutting modes with a goal of 0 or less, get no widget, so `progress` stays null and its users
// check for that.
void GameUI::SpawnProgress() {
    Transform* parent = progressHolder ? &progressHolder->GetTransform() : &GetTransform();
    const GameDef& game = level->Game();
    // Generic so that each concrete widget gets its own SetModel and Init before it is kept as a
    // plain IProgress. A failed spawn leaves `progress` as it was.
    auto start = [&](auto* widget) {
        if (!widget) return;
        widget->SetModel(parts.model);
        widget->Init(level, PROGRESS_DELAY);
        progress = widget;
    };
    switch (game.mode) {
    case Mode::ZEN:
        start(Pooler::Spawn<ProgressZen>(parent));
        break;
    case Mode::SUBMESH_FIND:
        start(Pooler::Spawn<ProgressSubmeshFind>(parent));
        break;
    case Mode::SUBMESH_CUT:
    case Mode::SLICE_COUNT:
        if (game.goalInt > 0) start(Pooler::Spawn<ProgressSubmeshCut>(parent));
        break;
    case Mode::EQUAL_OBJECT:
    case Mode::EQUAL_SLICE:
    case Mode::EQUAL_TARGET:
        start(Pooler::Spawn<ProgressEqual>(parent));
        break;
    case Mode::SUM_SLICE:
        start(Pooler::Spawn<ProgressWeight>(parent));
        break;
    }
}

// Called for a new level and again when the language changes while the text is still popping in,
// so the delay is worked out from the clock each time.
void GameUI::ShowInstructions() {
    if (!textInstructions) return;
    const Quillfen::Slicer::Settings* settings = parts.app ? &parts.app->Settings() : nullptr;
    bool show = level && level->Def && (!settings || (settings->HasLevelProgress() && !settings->ZenMode())) &&
                !level->Def->Instructions.empty();
    SetActive(textInstructions, show);
    if (!show) return;
    textInstructions->GetTransform().SetAsFirstSibling();
    // While the title holds the row, the instructions wait until it has gone.
    float delay = 0.3f;
    // With a title begun at 10.0 the row is free at 12.5: called at once the delay is 2.5 s,
    // called at 11.0 it is 1.5 s, and from 12.2 on the 0.3 s minimum applies.
    if (titleShownAt >= 0.0)
        delay = std::max(delay, static_cast<float>(titleShownAt + INSTRUCTIONS_AFTER_TITLE - Time::GameTime()));
    textInstructions->Init(Translate(level->Def->Instructions), delay, 0.8f, level->Def->Colors.ColorUIText);
}

// Stops the level's own tweens and gives back its widget, but leaves congratulations on screen;
// those go through ClearMessages. Works with no level set.
void GameUI::Clear() {
    if (textsHolder) Tweens::Kill(textsHolder);
    if (textTitle) textTitle->Destroy();
    if (textInstructions) textInstructions->Destroy();
    if (textLevel) Tweens::Kill(textLevel);
    // The field is emptied before the widget is destroyed, since the widget goes back to its pool
    // and must not be reached through `progress` afterwards.
    if (IProgress* p = std::exchange(progress, nullptr)) p->Destroy();
}

// Fades the instructions and the goal widget. The title is not touched, as SetLevel has already
// scheduled its fade.
void GameUI::HideTitle(float delay) {
    if (textInstructions) textInstructions->FadeOut(delay);
    if (progress) progress->Hide(delay);
}

void GameUI::ClearMessages() {
    // Walks a copy, because a message being given back can erase itself from `messages` through
    // the callback from AddMessage, which would break a loop over the set itself.
    for (IPoolable* m : std::unordered_set<IPoolable*>(messages)) m->Destroy();
    messages.clear();
}

void GameUI::AddMessage() {
    if (parts.app && !parts.app->Settings().HasCongrats()) return;
    // One congratulation at a time: a further cut while one is showing adds nothing.
    if (!messages.empty()) return;
    Transform* parent = messageHolder ? &messageHolder->GetTransform() : &GetTransform();
    // The pool reports through this callback, which keeps `messages` equal to what is on screen
    // and so drives both HasMessage and the check above.
    auto* message = Pooler::Spawn<Message>(parent, [this](IPoolable* item, bool track) {
        if (track)
            messages.insert(item);
        else
            messages.erase(item);
    });
    if (!message) return;
    message->Init("", level && level->Def ? level->Def->Colors.ColorUIMessage : glm::vec4(1.0f));
}

Quillfen::Utils::ParticleTarget* GameUI::GetParticleTarget() const {
    return progress ? progress->ParticleTarget() : nullptr;
}

glm::vec3 GameUI::GetParticleTargetWorldPoint() const {
    Camera* camera = parts.cameraWorld;
    if (!camera) return glm::vec3(0.0f);
    RectTransform* rt = nullptr;
    if (Quillfen::Utils::ParticleTarget* target = GetParticleTarget())
        rt = target->GetSceneObject().GetComponent<RectTransform>();
    // Falls back to the holder when there is no widget, the widget takes no pieces, or its target
    // has no rectangle.
    if (!rt) rt = progressHolder;
    if (!rt || !rt->GetCanvas()) return glm::vec3(0.0f);
    // Brings the canvas up to date first, so the position read next is not from before a layout
    // change.
    rt->GetCanvas()->UpdateCanvas();
    glm::vec2 screen = rt->LocalToScreen({0.0f, 0.0f});
    // Window pixels count from the top; the camera's screen from the bottom.
    glm::vec3 point(screen.x, static_cast<float>(camera->PixelHeight()) - screen.y, 3.0f);
    return camera->ScreenToWorldPoint(point);
}

void GameUI::OnShopClicked() {
    if (parts.dialogView) parts.dialogView->AddDialog<DialogBlade>([this](DialogBlade& d) { d.Init(ShopParts()); });
}

void GameUI::OnMysteryClicked() {
    if (parts.dialogView) parts.dialogView->AddDialog<DialogMystery>([this](DialogMystery& d) { d.Init(ShopParts()); });
}

// Bundles what both the shop and the collection dialogs need, so they open with the same view of
// the game.
CollectionParts GameUI::ShopParts() const {
    CollectionParts p;
    p.app = parts.app;
    p.model = parts.model;
    p.coins = Coins;
    Quillfen::DialogView* view = parts.dialogView;
    // Captures the view pointer instead of `this`, so the callback does not depend on the display.
    // The reload choice is passed to the mystery completion dialog; the menu just closes.
    p.closeOthers = [view](bool reloadLevel) {
        if (!view) return;
        if (auto* menu = view->GetDialog<DialogMenu>()) menu->Close();
        if (auto* mystery = view->GetDialog<LevelCompletedMystery>()) mystery->Close(reloadLevel);
    };
    return p;
}
void GameUI::OnSettingsClicked() {
    // Pauses even when there is no dialog view to show the menu.
    if (parts.model) parts.model->SetPaused(true);
    if (parts.dialogView) parts.dialogView->AddDialog<DialogMenu>([](DialogMenu& d) { d.Init(); });
}

void GameUI::OnCoinsChanged(Resource&) {
    UpdateNotification();
}
void GameUI::OnMysteryChange() {
    UpdateNotification();
}

void GameUI::OnSettingsChanged() {
    if (!parts.app) return;
    const auto& s = parts.app->Settings();
    if (Coins) Coins->GetSceneObject().SetActive(s.HasKnifeShop());
    UpdateNotification();
    // Without a level there is no number to show, so the text stays hidden whatever the setting
    // says.
    SetActive(textLevel, s.HasLevelId() && level);
    SetActive(ButtonShop, s.HasUIButtons());
    SetActive(ButtonMystery, s.HasUIButtons());
    SetActive(ButtonSettings, s.HasSetting());
    if (progressHolder) progressHolder->GetSceneObject().SetActive(s.HasLevelProgress());
    if (textInstructions)
        SetActive(textInstructions,
                  level && s.HasLevelProgress() && !s.ZenMode() && level->Def && !level->Def->Instructions.empty());
}

// Counts what the player could act on: locked blades with a price within the coins, and locked
// mysteries. With 250 coins and locked blades at 100, 200 and 300, plus one locked mystery, the
// shop badge shows 2, the collection badge 1 and the settings badge 3. Blades priced 0 or less are
// not counted.
void GameUI::UpdateNotification() {
    if (!parts.app) return;
    const auto& s = parts.app->Settings();
    int coins = parts.app->ResCoins.Amount();
    int knives = 0, mysteries = 0;
    if (s.HasNotifications()) {
        if (s.HasKnifeShop()) {
            for (const auto& b : parts.app->BladesOwned) {
                if (b && b->Def && b->State == BladeData::BladeState::LOCKED && b->Def->Price > 0 &&
                    b->Def->Price <= coins)
                    ++knives;
            }
            if (s.HasUIButtons()) ShowBadge(bladeNotification, bladeNotificationText, knives);
        }
        if (s.HasMysteryObjects()) {
            for (const auto& m : parts.app->MysteryObjects) {
                if (m && m->State == MysteryData::MysteryState::LOCKED) ++mysteries;
            }
            if (s.HasUIButtons()) ShowBadge(mysterNotification, mysteryNotificationText, mysteries);
        }
    }
    // The sum does not depend on HasUIButtons, so the settings badge still counts blades and
    // mysteries when their own buttons are hidden. With notifications off both counts are 0 and it
    // hides.
    ShowBadge(settingsNotification, settingsNotificationText, knives + mysteries);
}
