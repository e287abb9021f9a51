/*
 * Builds a scrolling list of debug controls and fills it by cloning three hidden prototypes. Build
 * lays out the panel, the prototypes and the gear button and stores the actions; Init must follow,
 * as it adds the entries and listens to the settings. A tap then runs a lambda that changes a
 * setting, the level or another part of the game through those actions, most of which may be
 * missing and are checked. Destroy undoes Init: it stops listening and removes the entries, but
 * leaves the canvas and the prototypes.
 */
#include "debug/DebugManager.h"

#include "content/ControllerModel.h"
#include "content/Settings.h"
#include "debug/DebugAdsToggle.h"
#include "debug/DialogABDebug.h"
#include "debug/HideDebugOnProd.h"
#include "gameplay/GameModel.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/DialogView.h"
#include "util/PoolDefinition.h"
#include "util/PoolerPart.h"

namespace {

constexpr float ENTRY_HEIGHT = 96.0f;
constexpr float PANEL_WIDTH = 560.0f;
// The display's safe area and its rows: the panel sits between the top bar and the bottom row,
// so it covers neither, nor the banner under the bottom row.
constexpr float SAFE_SIDE = 48.0f, SAFE_TOP = 96.0f, SAFE_BOTTOM = 120.0f;
constexpr float TOUCH = 132.0f, GAP = 24.0f;
// In numbers: 96 + 132 + 24 = 252 at the top and 120 + 132 + 24 = 276 at the bottom.
constexpr float PANEL_TOP = SAFE_TOP + TOUCH + GAP, PANEL_BOTTOM = SAFE_BOTTOM + TOUCH + GAP;
const glm::vec4 PANEL_COLOR{0.10f, 0.11f, 0.14f, 0.92f};
const glm::vec4 TEXT_COLOR{0.95f, 0.95f, 0.95f, 1.0f};
const glm::vec4 BUTTON_COLOR{0.27f, 0.45f, 0.85f, 1.0f};
const glm::vec4 TOGGLE_OFF{0.35f, 0.36f, 0.40f, 1.0f};
const glm::vec4 TOGGLE_ON{0.30f, 0.72f, 0.45f, 1.0f};

Text* AddText(RectTransform& rt, float size, TextAnchor align) {
    auto* t = rt.GetSceneObject().AddComponent<Text>();
    TextSettings s;
    s.fontSize = size;
    s.alignment = align;
    // Best fit shrinks a long caption down to 30 instead of letting it outgrow its row; `size` is
    // the upper limit, so it should not be below 30.
    s.bestFit = true;
    s.minSize = 30.0f;
    s.maxSize = size;
    t->SetSettings(s);
    t->SetColor(TEXT_COLOR);
    t->raycastTarget = false;
    return t;
}

RectTransform& Entry(const std::string& name, SceneObject* parent) {
    RectTransform& rt = Canvas::CreateNode(name, parent);
    // 560 - 48 = 512, the width left inside the list's padding of 24 on either side.
    rt.SetSizeDelta({PANEL_WIDTH - 48.0f, ENTRY_HEIGHT});
    auto* le = rt.GetSceneObject().AddComponent<LayoutElement>();
    // The list's layout group takes the row height from here, as it does not stretch its children.
    le->preferredHeight = ENTRY_HEIGHT;
    return rt;
}

// The child must keep the name "Text", because TextOf finds the caption by it. The inset applies
// to both sides: 36 in a 512-wide entry leaves 440 for the text.
RectTransform& TextChild(SceneObject& entry, float inset) {
    RectTransform& label = Canvas::CreateNode("Text", &entry);
    label.Stretch();
    label.SetSizeDelta({-2.0f * inset, 0.0f});
    return label;
}

SceneObject* BuildLabel(SceneObject* parent) {
    RectTransform& rt = Entry("DebugLabel", parent);
    AddText(TextChild(rt.GetSceneObject(), 12.0f), 40.0f, TextAnchor::LOWER_LEFT)->SetWeight(FontWeight::BOLD);
    return &rt.GetSceneObject();
}

SceneObject* BuildButton(SceneObject* parent) {
    RectTransform& rt = Entry("DebugButton", parent);
    auto* back = rt.GetSceneObject().AddComponent<Image>();
    back->SetSprite("capsule");
    back->type = Image::Type::SLICED;
    back->SetColor(BUTTON_COLOR);
    rt.GetSceneObject().AddComponent<Button>()->targetGraphic = back;
    AddText(TextChild(rt.GetSceneObject(), 36.0f), 36.0f, TextAnchor::MIDDLE_CENTER);
    return &rt.GetSceneObject();
}

SceneObject* BuildToggle(SceneObject* parent) {
    RectTransform& rt = Entry("DebugToggle", parent);
    auto* back = rt.GetSceneObject().AddComponent<Image>();
    back->SetSprite("capsule");
    back->type = Image::Type::SLICED;
    back->SetColor(TOGGLE_OFF);
    auto* toggle = rt.GetSceneObject().AddComponent<Toggle>();
    toggle->OnValueChanged.Add([back](bool on) { back->SetColor(on ? TOGGLE_ON : TOGGLE_OFF); });
    RectTransform& check = Canvas::CreateNode("Check", &rt.GetSceneObject());
    check.Place({1.0f, 0.5f}, {56.0f, 56.0f}, {-24.0f, 0.0f});
    auto* mark = check.GetSceneObject().AddComponent<Image>();
    mark->SetSprite("check");
    mark->raycastTarget = false;
    toggle->SetGraphic(mark);
    RectTransform& label = TextChild(rt.GetSceneObject(), 36.0f);
    // Replaces the even inset of TextChild to make room for the check mark. In a 512-wide entry
    // the label becomes 392 wide and moves 24 to the left, which leaves 36 free on the left and 84
    // on the right, enough for the 56-wide mark and its offset of 24.
    label.SetSizeDelta({-120.0f, 0.0f});
    label.SetAnchoredPosition({-24.0f, 0.0f});
    AddText(label, 36.0f, TextAnchor::MIDDLE_LEFT);
    return &rt.GetSceneObject();
}

void RegisterTemplates() {
    // The static's initializer runs once per process, so building the panel again with a new scene
    // does not register the names twice.
    static const bool registered = [] {
        Templates::Register("DebugLabel", BuildLabel);
        Templates::Register("DebugButton", BuildButton);
        Templates::Register("DebugToggle", BuildToggle);
        return true;
    }();
    (void)registered;
}

// Null when the entry has no "Text" child or that child has no Text component, so callers check
// the result.
Text* TextOf(SceneObject& entry) {
    Transform* t = entry.GetTransform().Find("Text");
    return t ? t->GetSceneObject().GetComponent<Text>() : nullptr;
}

}  // namespace

DebugManager* DebugManager::Build(SceneObject& parent, Actions actions) {
    // Registration comes first, since the pool and the prototypes below refer to these templates
    // by name.
    RegisterTemplates();
    DialogABDebug::RegisterTemplate();
    if (actions.dialogs) {
        using Quillfen::Utils::PoolDefinition;
        SceneObject::Create("PoolsDebug", &parent)
            ->AddComponent<Quillfen::Utils::PoolerPart>(
                std::vector<PoolDefinition>{PoolDefinition::Of("DialogABDebug", 0, 1)}, "debug");
    }
    SceneObject* root = SceneObject::Create("CanvasDebug", &parent);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 100;
    root->AddComponent<CanvasScaler>();

    // The panel along the right edge, between the display's top bar and its bottom row, scrolling
    // its entries.
    RectTransform& panel = Canvas::CreateNode("Panel", root);
    panel.SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    panel.SetPivot({1.0f, 0.5f});
    // The anchors span the parent's full height, so the negative height is what gets cut off: 252
    // + 276 = 528. In a parent 1920 high the panel is 1392 high.
    panel.SetSizeDelta({PANEL_WIDTH, -(PANEL_TOP + PANEL_BOTTOM)});
    // The margins differ, so the centre moves up by (276 - 252) / 2 = 12. In a parent 1920 high
    // the panel then runs from 276 to 1668, which leaves 252 above it.
    panel.SetAnchoredPosition({-SAFE_SIDE, (PANEL_BOTTOM - PANEL_TOP) * 0.5f});
    auto* back = panel.GetSceneObject().AddComponent<Image>();
    back->SetSprite("panel");
    back->type = Image::Type::SLICED;
    back->SetColor(PANEL_COLOR);
    panel.GetSceneObject().AddComponent<Mask>();
    auto* scroll = panel.GetSceneObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform& content = Canvas::CreateNode("Entries", &panel.GetSceneObject());
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the pivot and anchors at the top, the content grows downwards as entries are added, and
    // the list starts at its first entry.
    content.SetPivot({0.5f, 1.0f});
    content.SetSizeDelta({0.0f, 0.0f});
    auto* list = content.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    list->padding = {24.0f, 24.0f, 24.0f, 24.0f};
    list->spacing = 12.0f;
    list->childForceExpandHeight = false;
    // Makes the content as high as its rows together; without it the height would stay at the zero
    // set above and the scroll view would have nothing to scroll.
    content.GetSceneObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PREFERRED_SIZE;
    scroll->SetContent(&content);

    auto* manager = root->AddComponent<DebugManager>();
    manager->actions = std::move(actions);
    manager->canvas = canvas;
    manager->holder = &content;
    // The prototypes hang under the canvas root and not under the list, so the layout group gives
    // them no row.
    manager->protoLabel = Templates::Instantiate("DebugLabel", root);
    manager->protoButton = Templates::Instantiate("DebugButton", root);
    manager->protoToggle = Templates::Instantiate("DebugToggle", root);
    // Hidden here as well as in Awake, whose null checks let it run before these fields are set;
    // this way the result does not depend on when Awake runs.
    for (SceneObject* p : {manager->protoLabel, manager->protoButton, manager->protoToggle})
        if (p) p->SetActive(false);
    canvas->SetEnabled(false);

    // The show-and-hide button, on a canvas of its own so it stays when the panel is hidden. It
    // sits in the display's bottom row at the left corner (clear of a tablet's end-of-level
    // panels), beside the shop button while the gameplay buttons show; a release run removes it.
    SceneObject* corner = SceneObject::Create("CanvasDebugButton", &parent);
    corner->AddComponent<HideDebugOnProd>();
    // One above the panel's 100, so the gear is drawn over the panel if they overlap.
    corner->AddComponent<Canvas>()->sortingOrder = 101;
    corner->AddComponent<CanvasScaler>();
    RectTransform& rt = Canvas::CreateNode("ButtonDebug", corner);
    rt.Place({0.0f, 0.0f}, {TOUCH, TOUCH}, {SAFE_SIDE, SAFE_BOTTOM});
    manager->gear = &rt;
    auto* disc = rt.GetSceneObject().AddComponent<Image>();
    disc->SetSprite("circle");
    disc->SetColor({0.10f, 0.11f, 0.14f, 0.55f});
    RectTransform& icon = Canvas::CreateNode("icon", &rt.GetSceneObject());
    icon.Place({0.5f, 0.5f}, {96.0f, 96.0f}, {0.0f, 0.0f});
    auto* gear = icon.GetSceneObject().AddComponent<Image>();
    gear->SetSprite("gear");
    gear->SetColor({0.95f, 0.35f, 0.35f, 1.0f});
    gear->raycastTarget = false;
    rt.GetSceneObject().AddComponent<Button>()->OnClick.Add([manager] { manager->OnToggleClick(); });
    return manager;
}

void DebugManager::Awake() {
    for (SceneObject* p : {protoLabel, protoButton, protoToggle})
        if (p) p->SetActive(false);
    if (canvas) canvas->SetEnabled(false);
}

// Clones a prototype to the end of the list. Null when the prototype or the list is missing or
// cloning fails, and then nothing is recorded. Each entry made goes into `items`, which Find
// searches and Destroy empties, so entries should be added only through here.
SceneObject* DebugManager::AddEntry(SceneObject* proto, const std::string& text) {
    if (!proto || !holder) return nullptr;
    SceneObject* entry = SceneObject::Instantiate(*proto, &holder->GetSceneObject());
    if (!entry) return nullptr;
    // The prototype is inactive, so its clone has to be switched on.
    entry->SetActive(true);
    if (Text* t = TextOf(*entry)) t->SetText(text);
    items.push_back(entry);
    return entry;
}

SceneObject* DebugManager::AddLabel(const std::string& text) {
    return AddEntry(protoLabel, text);
}

// An empty callback is allowed and leaves the button without a listener from here, as for the
// adverts entry, whose component adds its own.
SceneObject* DebugManager::AddButton(const std::string& text, std::function<void()> callback) {
    SceneObject* entry = AddEntry(protoButton, text);
    if (auto* b = entry ? entry->GetComponent<Button>() : nullptr; b && callback) b->OnClick.Add(std::move(callback));
    return entry;
}

// Because the initial value is set before the callback is added, building the panel neither writes
// a setting back nor restarts the level.
SceneObject* DebugManager::AddToggle(const std::string& text, bool isOn, std::function<void(bool)> callback) {
    SceneObject* entry = AddEntry(protoToggle, text);
    if (auto* t = entry ? entry->GetComponent<Toggle>() : nullptr) {
        t->SetIsOn(isOn);  // the look follows before the callback listens
        if (callback) t->OnValueChanged.Add(std::move(callback));
    }
    return entry;
}

// Compares the whole current caption, so "+1" does not match "+10", and the adverts button is
// found only under the wording it shows at that moment. Labels are searched too, and the first
// match in the order of adding wins.
SceneObject* DebugManager::Find(const std::string& text) const {
    for (SceneObject* e : items) {
        if (Text* t = TextOf(*e); t && t->GetText() == text) return e;
    }
    return nullptr;
}

// Init passes an offset of 0 to restart the current level, so that a changed option takes effect
// in it. Does nothing without a game.
void DebugManager::ChangeLevel(int offset, bool animate) {
    if (actions.game) actions.game->ChangeLevel(offset, animate, GameModel::LevelChangeData::DEBUG);
}

void DebugManager::PlaceGear() {
    ControllerModel* app = actions.app;
    bool beside = app && app->Settings().HasUIButtons();
    // The x position is 48 in the corner, or 48 + 132 + 24 = 204 when the gameplay buttons show,
    // one button and one gap further right.
    if (gear) gear->SetAnchoredPosition({SAFE_SIDE + (beside ? TOUCH + GAP : 0.0f), SAFE_BOTTOM});
}

// Call once after Build. A second call without Destroy in between would append a second set of
// entries and another settings listener.
void DebugManager::Init() {
    // Closed at start even in a development run: the gear opens it.
    if (canvas) canvas->SetEnabled(false);
    ControllerModel* app = actions.app;
    Quillfen::Slicer::Settings* settings = app ? &app->Settings() : nullptr;
    // Registered under `this` so that Destroy can remove it; the settings belong to the app and
    // not to this panel. The call below sets the position for the current state, as the event only
    // reports later changes.
    if (settings) settings->OnSettingsChanged.Add(this, [this] { PlaceGear(); });
    PlaceGear();
    // Ties a toggle to one getter and setter pair of the settings. The inner lambda copies what it
    // needs, because it runs long after Init has returned and `flag` is gone. Without settings the
    // toggle starts off and stores nothing.
    auto flag = [&](const std::string& text, bool (Quillfen::Slicer::Settings::*get)() const,
                    void (Quillfen::Slicer::Settings::*set)(bool), bool resetLevel) {
        AddToggle(text, settings ? (settings->*get)() : false, [this, settings, set, resetLevel](bool v) {
            if (settings) (settings->*set)(v);
            // Runs after the setter, so the restarted level already reads the new value.
            if (resetLevel) ChangeLevel(0, false);
        });
    };
    using S = Quillfen::Slicer::Settings;
    AddLabel("Data Source (restart required)");
    flag("Download Levels", &S::UseDownload, &S::SetUseDownload, false);
    flag("Development Levels", &S::UseDevLevels, &S::SetUseDevLevels, false);
    AddLabel("Level Change");
    // Negative steps bring their own minus sign from to_string; only positive ones need the plus
    // added.
    for (int step : {10, 1, -1, -10})
        AddButton((step > 0 ? "+" : "") + std::to_string(step), [this, step] { ChangeLevel(step, true); });
    AddButton("+1000 coins", [app] {
        if (app) app->ResCoins.AddAmount(1000);
    });
    AddLabel("Level Action");
    for (bool win : {true, false}) {
        AddButton(win ? "Win" : "Lose", [this, win] {
            // Checked at the tap and not when the panel is built, as the level's state changes in
            // between. Without a levelRunning function the verdict is passed on whenever endGame
            // is set.
            if (actions.endGame && (!actions.levelRunning || actions.levelRunning()))
                actions.endGame(win);
            else
                Log("Verdicts are forced only while a level is played");
        });
    }
    AddLabel("Features");
    AddButton("Wheel", [this] {
        if (actions.addWheel)
            actions.addWheel();
        else
            Log("No prize wheel to open");
    });
    AddButton("Language", [this, app] {
        if (app) app->Translations().NextLanguage();
        // Restarts the level after the switch, so that it is set up again with the new language.
        ChangeLevel(0, false);
    });
    flag("Dynamic Tray Speed", &S::HasDynamicTraySpeed, &S::SetHasDynamicTraySpeed, false);
    flag("Blade Shop", &S::HasKnifeShop, &S::SetHasKnifeShop, false);
    flag("Mystery Objects", &S::HasMysteryObjects, &S::SetHasMysteryObjects, false);
    flag("Challenges", &S::HasChallenge, &S::SetHasChallenge, true);
    flag("Knife Shadow", &S::HasKnifeShadow, &S::SetHasKnifeShadow, false);
    flag("Hints", &S::HasHints, &S::SetHasHints, true);
    flag("Interstitials", &S::HasInterstitials, &S::SetHasInterstitials, false);
    AddLabel("UI");
    flag("Gameplay Buttons", &S::HasUIButtons, &S::SetHasUIButtons, false);
    flag("Notifications", &S::HasNotifications, &S::SetHasNotifications, false);
    flag("Tutorial", &S::HasTutorial, &S::SetHasTutorial, true);
    flag("Congrats", &S::HasCongrats, &S::SetHasCongrats, false);
    flag("Level Name", &S::HasLevelName, &S::SetHasLevelName, false);
    flag("Level Id", &S::HasLevelId, &S::SetHasLevelId, false);
    flag("Settings", &S::HasSetting, &S::SetHasSetting, false);
    flag("Level Progress", &S::HasLevelProgress, &S::SetHasLevelProgress, false);
    AddLabel("Adverts");
    // Starts with no text and no callback because DebugAdsToggle supplies both.
    if (SceneObject* entry = AddButton("", nullptr)) {
        auto* ads = entry->AddComponent<DebugAdsToggle>();
        ads->toggleButton = entry->GetComponent<Button>();
        ads->toggleButtonText = TextOf(*entry);
        // The component's OnEnable may have run before the text was assigned, when SetText does
        // nothing, so the caption is written here.
        ads->SetText();
    }
    if (actions.dialogs) {
        AddLabel("Tools");
        AddButton("A/B Group", [this] {
            // `dialogs` was checked when the entry was added and is used unchecked here, so the
            // view must live as long as this button. Init comes before Show because it stores the
            // callback and sets the dialog transparent for the fade-in.
            actions.dialogs->AddDialog<DialogABDebug>([this](DialogABDebug& d) {
                d.Init([this](const std::string& group) { Log("A/B group chosen: " + group); });
                d.Show();
            });
        });
    }
}

// Listeners go before the objects, so that no entry can call back into the panel while it is being
// taken down. Since `items` ends up empty and the prototypes remain, Init can fill the list again.
void DebugManager::Destroy() {
    if (actions.app) actions.app->Settings().OnSettingsChanged.RemoveAll(this);
    for (SceneObject* e : items) {
        if (auto* b = e->GetComponent<Button>()) b->OnClick.RemoveAll();
        if (auto* t = e->GetComponent<Toggle>()) t->OnValueChanged.RemoveAll();
        SceneObject::Destroy(e);
    }
    items.clear();
}

void DebugManager::OnToggleClick() {
    // In a release run this does nothing, so the panel stays closed even if something calls it.
    if (developmentBuild && canvas) canvas->SetEnabled(!canvas->Enabled());
}
