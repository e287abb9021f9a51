/*
 * Builds the game's interface in code and passes the game's requests on to it. RegisterTemplates
 * names the builders that the pools refer to; Build then creates the pools, the canvas, the
 * display and the dialog view, and stores them in one GameScreen component. Init connects these
 * parts and publishes them through the shared DialogHost, which dialogs read when they start.
 * After that, level, title and coin calls go to GameUI, while the Show methods open dialogs
 * through DialogView and mostly report whether one opened. Destroy undoes the connections, after
 * which Init may run again.
 */
#include "ui/GameScreen.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "content/Translations.h"
#include "gameplay/GameController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CollectionTemplates.h"
#include "ui/DialogBeat.h"
#include "ui/DialogHost.h"
#include "ui/DialogLevelIntro.h"
#include "ui/DialogMenu.h"
#include "ui/DialogMysteryUnlocked.h"
#include "ui/DialogTemplates.h"
#include "ui/DialogVerdict.h"
#include "ui/DialogView.h"
#include "ui/DialogWheel.h"
#include "ui/GameUI.h"
#include "ui/LevelCompleted.h"
#include "ui/LevelCompletedMystery.h"
#include "ui/LevelFailed.h"
#include "ui/Message.h"
#include "ui/ProgressBarCapsule.h"
#include "ui/ProgressEqual.h"
#include "ui/ProgressIcon.h"
#include "ui/ProgressSubmeshCut.h"
#include "ui/ProgressSubmeshFind.h"
#include "ui/ProgressWeight.h"
#include "ui/ProgressZen.h"
#include "ui/ResourceUI.h"
#include "ui/TextAnim.h"
#include "ui/WidgetFactory.h"
#include "util/ParticleTarget.h"
#include "util/PoolerPart.h"

#include <string>
#include <vector>

using Quillfen::DialogView;
using Quillfen::Utils::ParticleTarget;
using Quillfen::Utils::PoolableUI;
using Quillfen::Utils::PoolDefinition;
using Quillfen::Utils::PoolerPart;

namespace {

// Sizes in reference units (a 1080 x 1920 screen), from the screens' look: the safe area, the
// type scale and the 132-unit touch targets.
constexpr float SAFE_SIDE = 48.0f, SAFE_TOP = 96.0f, SAFE_BOTTOM = 120.0f;
constexpr float TOUCH = 132.0f;
constexpr float ICON = 96.0f;
constexpr float BAR_HEIGHT = 48.0f;
constexpr float WIDGET_HEIGHT = 72.0f;
// The display's title sits above the knife on a tablet: a size between heading and button.
constexpr float TITLE_TEXT = 56.0f;
constexpr float HEADING = 64.0f, BUTTON_TEXT = 52.0f, BODY = 44.0f, CAPTION = 34.0f;
const glm::vec4 WHITE{1.0f};
const glm::vec4 DARK{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 1.0f};

RectTransform& Node(const std::string& name, SceneObject* parent) {
    return Canvas::CreateNode(name, parent);
}

// A node pinned to the top of its parent, stretched across, `top` below its top edge.
RectTransform& TopRow(const std::string& name, SceneObject* parent, float top, float height) {
    RectTransform& rt = Node(name, parent);
    rt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    // With the anchors at both sides, x is added to the parent's width: 0 fills it, and a caller
    // that later sets -96 leaves 48 units free on each side.
    rt.SetSizeDelta({0.0f, height});
    rt.SetAnchoredPosition({0.0f, -top});
    return rt;
}

Image* AddImage(RectTransform& node, const std::string& sprite, const glm::vec4& color, bool sliced = false) {
    return WidgetFactory::AddImage(node, sprite, color, sliced, true);
}

Text* AddText(RectTransform& node, float size, FontWeight weight, const glm::vec4& color,
              TextAnchor align = TextAnchor::MIDDLE_CENTER, bool wrap = false) {
    return WidgetFactory::AddText(node, size, 30.0f, weight, color, wrap, align);
}

// A badge with a count at the top right corner of a button, inside its touch area.
SceneObject* AddBadge(RectTransform& button, Text*& text) {
    RectTransform& badge = Node("badge", &button.GetSceneObject());
    badge.Place({1.0f, 1.0f}, {48.0f, 48.0f});
    // The badge lies on top of the button's touch area, so it must not take touches itself.
    AddImage(badge, "badge", {0xE7 / 255.0f, 0x4B / 255.0f, 0x4B / 255.0f, 1.0f}, true)->SetRaycastTarget(false);
    RectTransform& label = Node("count", &badge.GetSceneObject());
    label.Stretch();
    text = AddText(label, CAPTION, FontWeight::BOLD, WHITE);
    // The badge starts hidden. The returned object switches it as a whole, while the count is
    // written through the text handed back in `text`.
    badge.GetSceneObject().SetActive(false);
    return &badge.GetSceneObject();
}

// The root gets no size or position here, so the caller has to place the returned button; the icon
// keeps its own size in the middle of whatever area it is given.
Button* AddIconButton(const std::string& name, SceneObject* parent, const std::string& icon) {
    RectTransform& rt = Node(name, parent);
    // An invisible touch area the size of a touch target around the smaller icon.
    Image* hit = AddImage(rt, "", {1.0f, 1.0f, 1.0f, 0.0f});
    auto* button = rt.GetSceneObject().AddComponent<Button>();
    button->targetGraphic = hit;
    RectTransform& iconNode = Node("icon", &rt.GetSceneObject());
    iconNode.Place({0.5f, 0.5f}, {ICON, ICON});
    AddImage(iconNode, icon, WHITE)->SetRaycastTarget(false);
    return button;
}

// Makes the root of a pooled object: a centred node with T on it. A CanvasGroup is added only when
// the caller passes a place to store it.
template <typename T>
T* PooledRoot(SceneObject* parent, const std::string& name, glm::vec2 size, CanvasGroup** group = nullptr) {
    RectTransform& rt = Node(name, parent);
    rt.Place({0.5f, 0.5f}, size);
    T* c = rt.GetSceneObject().AddComponent<T>();
    if (group) *group = rt.GetSceneObject().AddComponent<CanvasGroup>();
    return c;
}

// The parts are stacked by order of creation: the back first, then the masked fill, and the
// outline over both.
SceneObject* BuildCapsule(SceneObject* parent) {
    auto* c = PooledRoot<ProgressBarCapsule>(parent, "ProgressBarCapsule", {100.0f, BAR_HEIGHT});
    SceneObject& root = c->GetSceneObject();
    RectTransform& back = Node("back", &root);
    back.Stretch();
    c->imageBarBack = AddImage(back, "bar_back", WHITE, true);
    RectTransform& mask = Node("mask", &root);
    float inset = c->border;
    // The mask hangs on the left edge with width 0, so a new capsule looks empty. Widening the
    // mask uncovers the fill, which has its own width and is not squeezed as the value changes.
    mask.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    mask.SetPivot({0.0f, 0.5f});
    mask.SetSizeDelta({0.0f, -2.0f * inset});
    mask.SetAnchoredPosition({inset, 0.0f});
    mask.GetSceneObject().AddComponent<Mask>();
    c->mask = &mask;
    RectTransform& bar = Node("bar", &mask.GetSceneObject());
    bar.SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    bar.SetPivot({0.0f, 0.5f});
    // 100 is the width given to the root above; the fill takes what remains between the two
    // insets. Change both numbers together.
    bar.SetSizeDelta({100.0f - 2.0f * inset, 0.0f});
    c->imageBar = AddImage(bar, "bar_fill", WHITE, true);
    RectTransform& border = Node("border", &root);
    border.Stretch();
    c->imageBorder = AddImage(border, "bar_outline", WHITE, true);
    for (Image* i : {c->imageBarBack, c->imageBar, c->imageBorder}) i->SetRaycastTarget(false);
    return &root;
}

SceneObject* BuildIcon(SceneObject* parent, const std::string& name, const std::string& fill,
                       const std::string& outline) {
    // The size comes from ProgressSubmeshFind, so the icon and the widget that uses this constant
    // agree on it.
    auto* icon =
        PooledRoot<ProgressIcon>(parent, name, {ProgressSubmeshFind::ICON_SIZE, ProgressSubmeshFind::ICON_SIZE});
    SceneObject& root = icon->GetSceneObject();
    icon->particleTarget = root.AddComponent<ParticleTarget>();
    RectTransform& bar = Node("fill", &root);
    bar.Stretch();
    icon->imageBar = AddImage(bar, fill, WHITE);
    // Created after the fill so that the outline is drawn over its edge.
    RectTransform& border = Node("outline", &root);
    border.Stretch();
    icon->imageBorder = AddImage(border, outline, WHITE);
    icon->imageBar->SetRaycastTarget(false);
    icon->imageBorder->SetRaycastTarget(false);
    return &root;
}

SceneObject* BuildLine(SceneObject* parent) {
    RectTransform& rt = Node("ProgressBarLine", parent);
    // The line is 48 + 16 = 64 units high, so it stands out 8 units above and below a bar that
    // shares its centre.
    rt.Place({0.0f, 0.5f}, {6.0f, BAR_HEIGHT + 16.0f});
    // With a centred pivot, an x position names the middle of the line and not its left side.
    rt.SetPivot({0.5f, 0.5f});
    // The line has no class of its own, so the plain poolable component goes on its root.
    rt.GetSceneObject().AddComponent<PoolableUI>();
    AddImage(rt, "square", DARK)->SetRaycastTarget(false);
    return &rt.GetSceneObject();
}

// The parts every goal widget has: its group and a holder the bars go in, as wide as the widget.
template <typename T>
T* BuildWidget(SceneObject* parent) {
    CanvasGroup* group = nullptr;
    // The node is named after its class, the same name under which RegisterTemplates registers the
    // widget. Builders that need more than the common parts, such as BuildWeight, add them to the
    // returned widget.
    T* w = PooledRoot<T>(parent, ::Quillfen::Utils::TypeNames::Simple<T>(), {300.0f, WIDGET_HEIGHT}, &group);
    w->canvasGroup = group;
    RectTransform& holder = Node("holder", &w->GetSceneObject());
    holder.Stretch();
    w->holder = &holder;
    w->audioScore = AudioClip::LoadAsset("sounds/score.wav");
    w->audioFind = AudioClip::LoadAsset("sounds/find.wav");
    return w;
}

SceneObject* BuildSubmeshCut(SceneObject* parent) {
    auto* w = BuildWidget<ProgressSubmeshCut>(parent);
    RectTransform& icon = Node("icon", &w->GetSceneObject());
    // The negative x moves the icon out past the widget's left edge, so the holder keeps the full
    // width for the bars.
    icon.Place({0.0f, 0.5f}, {56.0f, 56.0f}, {-68.0f, 0.0f});
    w->icon = AddImage(icon, "knife", WHITE);
    w->icon->SetRaycastTarget(false);
    return &w->GetSceneObject();
}

SceneObject* BuildWeight(SceneObject* parent) {
    auto* w = BuildWidget<ProgressWeight>(parent);
    SceneObject& root = w->GetSceneObject();
    // The scale with its dial sits left of the bar; found pieces and the dial's needle meet there.
    RectTransform& scale = Node("scale", &root);
    scale.Place({0.0f, 0.5f}, {72.0f, 72.0f}, {-84.0f, 0.0f});
    w->iconScale = AddImage(scale, "scales", WHITE);
    w->particleTarget = scale.GetSceneObject().AddComponent<ParticleTarget>();
    RectTransform& dial = Node("dial", &root);
    // The dial hangs beyond the right edge, opposite the scale, and so takes no room from the bar
    // either.
    dial.Place({1.0f, 0.5f}, {64.0f, 64.0f}, {80.0f, 0.0f});
    w->iconDial = AddImage(dial, "circle", WHITE);
    RectTransform& arrow = Node("arrow", &dial.GetSceneObject());
    arrow.Place({0.5f, 0.5f}, {16.0f, 48.0f});
    // The pivot lies 0.1667 x 48, about 8 units, above the needle's lower end, so a rotation
    // swings the needle around that point and not around its middle.
    arrow.SetPivot({0.5f, 0.1667f});
    w->iconArrow = AddImage(arrow, "dial_needle", WHITE);
    for (Image* i : {w->iconScale, w->iconDial, w->iconArrow}) i->SetRaycastTarget(false);
    return &root;
}

SceneObject* BuildMessage(SceneObject* parent) {
    CanvasGroup* group = nullptr;
    auto* m = PooledRoot<Message>(parent, "Message", {600.0f, 160.0f}, &group);
    m->canvasGroup = group;
    // A message is only for reading; touches go through it to whatever lies beneath.
    group->SetBlocksRaycasts(false);
    RectTransform& text = Node("description", &m->GetSceneObject());
    text.Stretch();
    Text* t = AddText(text, HEADING, FontWeight::BOLD, WHITE);
    // WarmUpTexts prepares glyphs with the same size, weight and outline. If one of these changes
    // here, it has to change there too, or the prepared glyphs no longer match the message.
    t->SetOutline({0.0f, 0.0f, 0.0f, 0.35f}, 3.0f);
    m->description = text.GetSceneObject().AddComponent<TextAnim>();
    return &m->GetSceneObject();
}

SceneObject* BuildVerdict(SceneObject* parent) {
    CanvasGroup* group = nullptr;
    auto* d = PooledRoot<DialogVerdict>(parent, "DialogVerdict", {840.0f, 640.0f}, &group);
    d->canvasGroup = group;
    SceneObject& root = d->GetSceneObject();
    RectTransform& shadow = Node("shadow", &root);
    shadow.Stretch();
    // The shadow is 24 units larger than the panel, 12 on each side, and is then moved down by 8,
    // so it shows most along the bottom edge. It is created before the panel so that it lies
    // behind it.
    shadow.SetSizeDelta({24.0f, 24.0f});
    shadow.SetAnchoredPosition({0.0f, -8.0f});
    AddImage(shadow, "shadow_panel", {0.0f, 0.0f, 0.0f, 0.25f}, true)->SetRaycastTarget(false);
    RectTransform& panel = Node("panel", &root);
    panel.Stretch();
    d->panel = AddImage(panel, "panel", WHITE, true);
    RectTransform& title = TopRow("title", &root, 72.0f, 96.0f);
    title.SetSizeDelta({-96.0f, 96.0f});
    d->textTitle = AddText(title, HEADING, FontWeight::BOLD, DARK);
    RectTransform& reward = TopRow("reward", &root, 216.0f, ICON);
    // TopRow stretches a row across its parent. With both anchors in the middle, the 360 set next
    // is a real width and not an addition to the parent's.
    reward.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    reward.SetSizeDelta({360.0f, ICON});
    // The coin and the amount are children of this node, so switching it shows or hides both
    // together.
    d->rewardHolder = &reward.GetSceneObject();
    RectTransform& coin = Node("coin", &reward.GetSceneObject());
    coin.Place({0.0f, 0.5f}, {ICON, ICON});
    AddImage(coin, "coin", WHITE)->SetRaycastTarget(false);
    RectTransform& amount = Node("amount", &reward.GetSceneObject());
    amount.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The coin and a gap take 96 + 24 = 120 units at the left. The amount is therefore 120
    // narrower than its parent and moved right by half of that, which leaves it 240 wide, from 120
    // to the right edge at 360.
    amount.SetSizeDelta({-(ICON + 24.0f), 0.0f});
    amount.SetAnchoredPosition({(ICON + 24.0f) * 0.5f, 0.0f});
    d->textReward = AddText(amount, HEADING, FontWeight::BOLD, DARK, TextAnchor::MIDDLE_LEFT);
    d->textReward->SetTabularFigures(true);
    RectTransform& button = Node("buttonNext", &root);
    button.Place({0.5f, 0.0f}, {480.0f, TOUCH}, {0.0f, 72.0f});
    Image* face = AddImage(button, "capsule", WHITE, true);
    d->buttonNext = button.GetSceneObject().AddComponent<Button>();
    d->buttonNext->targetGraphic = face;
    RectTransform& label = Node("label", &button.GetSceneObject());
    label.Stretch();
    label.SetSizeDelta({-72.0f, 0.0f});
    d->textNext = AddText(label, BUTTON_TEXT, FontWeight::BOLD, WHITE);
    return &root;
}

}  // namespace

void GameScreen::RegisterTemplates() {
    // The flag lasts as long as the program, so building a second screen does not register the
    // names again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    Templates::Register("ProgressBarCapsule", BuildCapsule);
    Templates::Register("ProgressIconFish",
                        [](SceneObject* p) { return BuildIcon(p, "ProgressIconFish", "fish", "fish_outline"); });
    Templates::Register("ProgressBarLine", BuildLine);
    Templates::Register("ProgressSubmeshCut", BuildSubmeshCut);
    Templates::Register("ProgressSubmeshFind",
                        [](SceneObject* p) { return &BuildWidget<ProgressSubmeshFind>(p)->GetSceneObject(); });
    Templates::Register("ProgressEqual",
                        [](SceneObject* p) { return &BuildWidget<ProgressEqual>(p)->GetSceneObject(); });
    Templates::Register("ProgressWeight", BuildWeight);
    Templates::Register("ProgressZen", [](SceneObject* p) { return &BuildWidget<ProgressZen>(p)->GetSceneObject(); });
    Templates::Register("Message", BuildMessage);
    Templates::Register("DialogVerdict", BuildVerdict);
    CollectionTemplates::Register();
    DialogTemplates::Register();
}

GameScreen* GameScreen::Build(SceneObject& sceneRoot, Camera* cameraWorld, GameModel& model, ControllerModel& app) {
    RegisterTemplates();
    SceneObject* pools = SceneObject::Create("PoolsUI", &sceneRoot);
    // Each name must match one registered in RegisterTemplates, so a new widget needs an entry in
    // both places. The collection and dialog pools below take their lists from the classes that
    // also register their templates.
    pools->AddComponent<PoolerPart>(
        std::vector<PoolDefinition>{
            PoolDefinition::Of("ProgressBarCapsule", 8, 16), PoolDefinition::Of("ProgressIconFish", 0, 6),
            PoolDefinition::Of("ProgressBarLine", 4, 12), PoolDefinition::Of("ProgressSubmeshCut", 1, 2),
            PoolDefinition::Of("ProgressSubmeshFind", 0, 2), PoolDefinition::Of("ProgressEqual", 1, 2),
            PoolDefinition::Of("ProgressWeight", 0, 2), PoolDefinition::Of("ProgressZen", 1, 2),
            PoolDefinition::Of("Message", 1, 2), PoolDefinition::Of("DialogVerdict", 1, 2)},
        "ui");
    SceneObject::Create("PoolsCollection", pools)->AddComponent<PoolerPart>(CollectionTemplates::Pools(), "collection");
    SceneObject::Create("PoolsDialogs", pools)->AddComponent<PoolerPart>(DialogTemplates::Pools(), "dialogs");

    SceneObject* root = SceneObject::Create("CanvasUI", &sceneRoot);
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();

    // The heads-up display keeps to the safe area.
    RectTransform& safe = Node("SafeArea", root);
    safe.Stretch();
    // On a 1080 x 1920 canvas the area is 1080 - 96 = 984 wide and 1920 - 216 = 1704 high. Moving
    // it up by (120 - 96) / 2 = 12 turns equal gaps of 108 into 96 at the top and 120 at the
    // bottom.
    safe.SetSizeDelta({-2.0f * SAFE_SIDE, -(SAFE_TOP + SAFE_BOTTOM)});
    safe.SetAnchoredPosition({0.0f, (SAFE_BOTTOM - SAFE_TOP) * 0.5f});
    auto* ui = safe.GetSceneObject().AddComponent<GameUI>();

    RectTransform& top = TopRow("TopBar", &safe.GetSceneObject(), 0.0f, TOUCH);
    ui->ButtonSettings = AddIconButton("ButtonSettings", &top.GetSceneObject(), "gear");
    RectTransform* settings = ui->ButtonSettings->Rect();
    settings->Place({0.0f, 0.5f}, {TOUCH, TOUCH});
    ui->settingsNotification = AddBadge(*settings, ui->settingsNotificationText);

    RectTransform& coins = Node("Coins", &top.GetSceneObject());
    coins.Place({1.0f, 0.5f}, {240.0f, TOUCH});
    ui->Coins = coins.GetSceneObject().AddComponent<ResourceUI>();
    RectTransform& coinIcon = Node("icon", &coins.GetSceneObject());
    coinIcon.Place({1.0f, 0.5f}, {ICON, ICON});
    ui->Coins->icon = AddImage(coinIcon, "coin", WHITE);
    ui->Coins->icon->SetRaycastTarget(false);
    RectTransform& coinText = Node("amount", &coins.GetSceneObject());
    coinText.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The icon and a gap take 96 + 12 = 108 of the 240 units at the right. The text gets the other
    // 132 and is moved left by 54, so its right end stays 12 units from the coin.
    coinText.SetSizeDelta({-(ICON + 12.0f), 0.0f});
    coinText.SetAnchoredPosition({-(ICON + 12.0f) * 0.5f, 0.0f});
    ui->Coins->text = AddText(coinText, BUTTON_TEXT, FontWeight::BOLD, WHITE, TextAnchor::MIDDLE_RIGHT);
    // Digits of equal width keep the number from shaking sideways while AnimateCoinsFrom counts
    // it.
    ui->Coins->text->SetTabularFigures(true);
    ui->Coins->text->SetBestFit(30.0f, BUTTON_TEXT);  // five figures shrink into the box

    // Title texts: the level's number in the top bar, its name and instructions below the goal.
    RectTransform& texts = Node("Texts", &safe.GetSceneObject());
    texts.Stretch();
    ui->textsHolder = texts.GetSceneObject().AddComponent<CanvasGroup>();
    // This holder spans the safe area and comes after the top bar, so its texts would otherwise
    // lie over the buttons and could take their taps.
    ui->textsHolder->SetBlocksRaycasts(false);
    RectTransform& level = TopRow("textLevel", &texts.GetSceneObject(), 0.0f, TOUCH);
    // Centred anchors replace the stretched ones from TopRow, so the size below is a true width.
    // The goal's holder further down does the same.
    level.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Wide enough for a mystery object's name between the settings button and the coins; long
    // names shrink further than other texts.
    level.SetSizeDelta({456.0f, TOUCH});
    ui->textLevel = AddText(level, BUTTON_TEXT, FontWeight::BOLD, WHITE);
    ui->textLevel->SetBestFit(30.0f, BUTTON_TEXT);

    // The goal, then one row that the title and, once it is gone, the instructions take in turn:
    // on a tablet the knife's handle and the object's top reach up to about 23 % of the screen,
    // and the display keeps above them.
    RectTransform& progress = TopRow("progressHolder", &safe.GetSceneObject(), TOUCH, WIDGET_HEIGHT);
    progress.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    progress.SetSizeDelta({720.0f, WIDGET_HEIGHT});
    ui->progressHolder = &progress;

    // 132 + 72 + 12 = 216 units below the safe area's top edge: the top bar, the goal and a small
    // gap. The title and the instructions both use it, so they occupy the same place.
    const float below = TOUCH + WIDGET_HEIGHT + 12.0f;
    RectTransform& title = TopRow("textTitle", &texts.GetSceneObject(), below, 80.0f);
    title.SetSizeDelta({-48.0f, 80.0f});
    Text* titleText = AddText(title, TITLE_TEXT, FontWeight::BOLD, WHITE, TextAnchor::UPPER_CENTER);
    titleText->SetBestFit(42.0f, TITLE_TEXT);
    titleText->SetOutline({0.0f, 0.0f, 0.0f, 0.35f}, 3.0f);
    ui->textTitle = title.GetSceneObject().AddComponent<TextAnim>();
    RectTransform& instructions = TopRow("textInstructions", &texts.GetSceneObject(), below, 80.0f);
    instructions.SetSizeDelta({-48.0f, 80.0f});
    // One line where it fits at three quarters of its size; two lines only beyond.
    Text* instructionsText = AddText(instructions, BODY, FontWeight::REGULAR, WHITE, TextAnchor::UPPER_CENTER, true);
    instructionsText->SetBestFit(33.0f, BODY);
    instructionsText->SetOutline({0.0f, 0.0f, 0.0f, 0.3f}, 2.0f);
    ui->textInstructions = instructions.GetSceneObject().AddComponent<TextAnim>();

    // The title row ends at 216 + 80 = 296, which leaves 144 units free above the messages.
    RectTransform& messages = TopRow("messageHolder", &safe.GetSceneObject(), 440.0f, 160.0f);
    ui->messageHolder = &messages;

    RectTransform& tutorial = Node("textTutorial", &safe.GetSceneObject());
    tutorial.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // With the pivot at the bottom edge, the 120 units of height extend upward from the end of the
    // safe area.
    tutorial.SetPivot({0.5f, 0.0f});
    tutorial.SetSizeDelta({0.0f, 120.0f});
    ui->textTutorial = AddText(tutorial, BODY, FontWeight::BOLD, WHITE, TextAnchor::MIDDLE_CENTER, true);
    tutorial.GetSceneObject().SetActive(false);

    // Shop and collection along the bottom edge (shown only with the interface buttons switched on).
    ui->ButtonShop = AddIconButton("ButtonShop", &safe.GetSceneObject(), "shop");
    ui->ButtonShop->Rect()->Place({0.0f, 0.0f}, {TOUCH, TOUCH});
    ui->bladeNotification = AddBadge(*ui->ButtonShop->Rect(), ui->bladeNotificationText);
    ui->ButtonMystery = AddIconButton("ButtonMystery", &safe.GetSceneObject(), "collection");
    ui->ButtonMystery->Rect()->Place({1.0f, 0.0f}, {TOUCH, TOUCH});
    ui->mysterNotification = AddBadge(*ui->ButtonMystery->Rect(), ui->mysteryNotificationText);

    // The dialog stack covers the whole window; the shade dims it below the top modal dialog.
    RectTransform& dialogs = Node("Dialogs", root);
    // Created after the safe area, so the shade and the dialogs are drawn over the display.
    dialogs.Stretch();
    // The shade must share its parent with the dialogs: DialogView places it by sibling index and
    // leaves it where it is when the parents differ.
    RectTransform& shadeNode = Node("Shade", &dialogs.GetSceneObject());
    shadeNode.Stretch();
    auto* view = root->AddComponent<DialogView>();
    view->dialogHolder = &dialogs;
    // It starts out transparent but active; DialogView::Init switches it off.
    view->shade = AddImage(shadeNode, "square", {0.0f, 0.0f, 0.0f, 0.0f});
    auto* shadeButton = shadeNode.GetSceneObject().AddComponent<Button>();
    shadeButton->OnClick.Add(view, [view] { view->OnShadeClick(); });

    // The component stores only the addresses of the model, the app and the camera, so these have
    // to outlive its use. Nothing is connected before Init.
    auto* screen = root->AddComponent<GameScreen>();
    screen->ui = ui;
    screen->dialogView = view;
    screen->canvas = canvas;
    screen->model = &model;
    screen->app = &app;
    screen->cameraWorld = cameraWorld;
    return screen;
}

void GameScreen::Init() {
    if (inited) return;
    // Set first, so a second call before Destroy does nothing and the language listener is added
    // once.
    inited = true;
    if (dialogView) dialogView->Init();
    DialogHost host;
    host.model = model;
    host.app = app;
    host.ui = ui;
    host.dialogView = dialogView;
    // Dialogs read this host in their own Init, as DialogWheel does, so it has to be in place
    // before one is opened.
    DialogHost::Set(std::move(host));
    if (ui) ui->Init({model, app, dialogView, cameraWorld});
    if (app) app->Translations().OnTranslationChange.Add(this, &GameScreen::OnLanguageChanged);
    WarmUpTexts();
}

void GameScreen::OnLanguageChanged() {
    if (ui) ui->OnLanguageChanged();
    // The loop walks a copy of the list, so a handler that opens or closes a dialog cannot
    // invalidate the iteration.
    if (dialogView)
        for (Quillfen::DialogBase* d : std::vector<Quillfen::DialogBase*>(dialogView->ActiveDialogs()))
            d->OnLanguageChanged();
    // The controller's tutorial hint lies outside the display.
    if (GameController* c = GameController::Instance(); c && c->TutorialText && app)
        c->TutorialText->SetText(app->Translations().Get("tutorial"));
}

void GameScreen::WarmUpTexts() {
    // The congratulations appear in the frame a cut ends, already a heavy one; their glyphs are
    // rasterised into the shared atlas here, while the scene loads, instead of then.
    if (!canvas || !app) return;
    std::vector<std::string> texts = app->Translations().GroupCongrats();
    // The fallback text is added to the local list, so at least one text is prepared even when the
    // translations supply none.
    texts.push_back(Message::FALLBACK_TEXT);
    RectTransform& node = Node("WarmUp", &canvas->GetSceneObject());
    node.Place({0.5f, 0.5f}, {1000.0f, 160.0f});
    Text* text = AddText(node, HEADING, FontWeight::BOLD, WHITE);
    text->SetOutline({0.0f, 0.0f, 0.0f, 0.35f}, 3.0f);
    // GetMesh below takes the canvas's scale factor, so the canvas is brought up to date before it
    // is read.
    canvas->UpdateCanvas(true);
    for (const std::string& t : texts) {
        text->SetText(t);
        // The mesh itself is not kept; requesting it is what brings the glyphs into the atlas.
        text->GetMesh(canvas->ScaleFactor());
    }
    // The helper node is removed at once, so the update that follows already runs without it and
    // the text never stays on the screen.
    SceneObject::DestroyImmediate(&node.GetSceneObject());
    canvas->UpdateCanvas(true);
}

// Does nothing before Init or on a second call. The dialogs are destroyed while the shared host is
// still set, because they may read it on their way out.
void GameScreen::Destroy() {
    if (!inited) return;
    inited = false;
    if (app) app->Translations().OnTranslationChange.RemoveAll(this);
    if (ui) ui->Destroy();
    if (dialogView) dialogView->Destroy();
    // Another screen may have published its own host by now; the host is cleared only while it
    // still refers to this screen's dialog view.
    if (DialogHost::Current().dialogView == dialogView) DialogHost::Clear();
}

void GameScreen::SetLevel(const std::shared_ptr<LevelData>& data) {
    if (ui) ui->SetLevel(data);
}

void GameScreen::HideTitle(float delay) {
    if (ui) ui->HideTitle(delay);
}

void GameScreen::AddMessage() {
    if (ui) ui->AddMessage();
}

ParticleTarget* GameScreen::GetParticleTarget() const {
    return ui ? ui->GetParticleTarget() : nullptr;
}

// Without a display this returns the origin, where GetParticleTarget returns null.
glm::vec3 GameScreen::GetParticleTargetWorldPoint() const {
    return ui ? ui->GetParticleTargetWorldPoint() : glm::vec3(0.0f);
}

void GameScreen::AnimateCoinsFrom(int amount, float delay, float time) {
    if (ui && ui->Coins) ui->Coins->AnimateFrom(amount, delay, time);
}

// Closes everything at once, without the hide animations that Clear(false) would play.
void GameScreen::ClearDialogs() {
    if (dialogView) dialogView->Clear(true);
}

// False means that no open dialog took the key, so the caller may handle it.
bool GameScreen::OnBackPress() {
    return dialogView && dialogView->OnBackPress();
}

// AddDialog runs the lambda before it returns, so here and in the methods below the arguments can
// be captured by reference. A lambda kept for later would need its own copies.
void GameScreen::ShowLevelIntro(const std::shared_ptr<LevelData>& data) {
    if (dialogView) dialogView->AddDialog<DialogLevelIntro>([&](DialogLevelIntro& d) { d.Init(data); });
}

// On false no verdict dialog was opened and `onClosed` was not handed to one, so the caller has to
// carry on by itself.
bool GameScreen::ShowVerdict(Verdict verdict, const std::shared_ptr<LevelData>& data, int reward,
                             std::function<void()> onClosed) {
    if (!dialogView || !ui) return false;
    bool won = verdict == Verdict::WIN;
    // When a verdict is already on the stack, AddDialog refuses the new one, so the messages are
    // left alone as well.
    if (!dialogView->GetDialog<DialogVerdict>()) ui->ClearMessages();
    auto* dialog = dialogView->AddDialog<DialogVerdict>([&](DialogVerdict& d) {
        // A lost level passes a reward of 0, whatever amount the caller gave.
        d.Init(data, ui->Translate(won ? "lvl_completed" : "lvl_failed"), won ? reward : 0,
               ui->Translate(won ? "lvl_next" : "lvl_skip"), std::move(onClosed));
    });
    return dialog != nullptr;
}

// The pointer from AddDialog becomes the result: false when there is no dialog view, when this
// dialog is already on the stack, or when the pools have none to give.
bool GameScreen::ShowLevelCompleted(const std::shared_ptr<LevelData>& data) {
    if (!dialogView) return false;
    // The last cut's congratulation would sit on the title where the screen is short for its
    // width (a tablet); the verdict above does the same.
    if (ui && !dialogView->GetDialog<LevelCompleted>()) ui->ClearMessages();
    return dialogView->AddDialog<LevelCompleted>([&](LevelCompleted& d) { d.Init(data); });
}

bool GameScreen::ShowLevelCompletedMystery(const std::shared_ptr<LevelData>& data,
                                           const std::shared_ptr<MysteryData>& mystery) {
    return dialogView &&
           dialogView->AddDialog<LevelCompletedMystery>([&](LevelCompletedMystery& d) { d.Init(data, mystery); });
}

// The callback is moved into the dialog only if one is created; after false, no dialog will call
// `choice`.
bool GameScreen::ShowLevelFailed(const std::shared_ptr<LevelData>& data, float delay, LoseCause cause,
                                 std::function<void(bool)> choice) {
    return dialogView &&
           dialogView->AddDialog<LevelFailed>([&](LevelFailed& d) { d.Init(data, delay, cause, std::move(choice)); });
}

// Asks DialogBeat without opening a dialog, so the figure is available before the caller decides
// on ShowBeat, which takes the percentage as an argument.
int GameScreen::PercentBeat(int level) const {
    return DialogBeat::GetPercentBeat(level);
}

bool GameScreen::ShowBeat(const std::shared_ptr<LevelData>& data, int percent) {
    return dialogView && dialogView->AddDialog<DialogBeat>([&](DialogBeat& d) { d.Init(data, percent); });
}

bool GameScreen::ShowMysteryUnlocked(const std::shared_ptr<LevelData>& data) {
    if (!dialogView || !ui) return false;
    return dialogView->AddDialog<DialogMysteryUnlocked>([&](DialogMysteryUnlocked& d) {
        // The callback looks up the host when it runs and not when the dialog opens, so it holds
        // no pointer to this screen.
        d.Init(data, ui->Translate("unlocked_mystery"), [] { DialogHost::Current().PlayConfetti2(); });
    });
}

bool GameScreen::ShowWheel() {
    return dialogView && dialogView->AddDialog<DialogWheel>([](DialogWheel& d) { d.Init(); });
}

bool GameScreen::ShowMenu() {
    return dialogView && dialogView->AddDialog<DialogMenu>([](DialogMenu& d) { d.Init(); });
}

bool GameScreen::HasDialogs() const {
    return dialogView && dialogView->HasDialogs();
}

// One callback is kept per screen: the old one is removed first, and an empty function just
// removes it. DialogView::Destroy drops all listeners, so the callback has to be set again after a
// Destroy.
void GameScreen::SetOnDialogsChanged(std::function<void()> changed) {
    if (!dialogView) return;
    dialogView->OnDialogUpdate.RemoveAll(this);
    if (changed) dialogView->OnDialogUpdate.Add(this, [changed] { changed(); });
}
