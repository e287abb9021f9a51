/*
 * Builds the node trees of eight dialogs in code and registers a builder for each under its class
 * name. A builder makes a full-screen root carrying the dialog component, hangs images, texts and
 * buttons below it, and stores pointers to them in the dialog's fields. Texts are created without
 * words; only their font, colour and box are settled here. Later siblings lie over earlier ones,
 * so the order of creation matters as much as the positions. Register hands the builders to
 * Templates, and Pools names the same templates, so the two lists must agree.
 */
#include "ui/DialogTemplates.h"

#include "content/ControllerModel.h"
#include "services/PrivacySettingsManager.h"
#include "services/UI_MoreAppsButton.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/DialogBeat.h"
#include "ui/DialogButtons.h"
#include "ui/DialogLanguage.h"
#include "ui/DialogLevelIntro.h"
#include "ui/DialogMenu.h"
#include "ui/DialogWheel.h"
#include "ui/FitToSafeWidth.h"
#include "ui/GradientEffect.h"
#include "ui/LevelCompleted.h"
#include "ui/LevelCompletedMystery.h"
#include "ui/LevelFailed.h"
#include "ui/TextAnim.h"
#include "ui/Wheel.h"
#include "ui/WidgetFactory.h"
#include "util/TypeNames.h"

#include <string>
#include <vector>

using Quillfen::Utils::PoolDefinition;

namespace {

// Reference units of a 1080 x 1920 screen. The canvas of a 4:3 tablet is about 1250 x 1660 of
// them, so no panel is taller than 1400.
constexpr float TOUCH = 132.0f, ICON = 96.0f;
// The button bar: the icons and a caption of up to two lines below them.
constexpr float BAR_HEIGHT = 216.0f;
constexpr float TITLE = 84.0f, HEADING = 64.0f, BUTTON_TEXT = 52.0f, BODY = 44.0f, CAPTION = 34.0f;
const glm::vec4 WHITE{1.0f};
// Colour channels are fractions of one, so the hex bytes are divided by 255: 0x3A is 58, which
// gives about 0.23.
const glm::vec4 DARK{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 1.0f};
const glm::vec4 ACCENT{0x49 / 255.0f, 0xC2 / 255.0f, 0x7A / 255.0f, 1.0f};
const glm::vec4 GREY{0.62f, 0.62f, 0.62f, 1.0f};
const glm::vec4 PANEL{1.0f, 0.976f, 0.94f, 1.0f};

RectTransform& Node(const std::string& name, SceneObject* parent) {
    return Canvas::CreateNode(name, parent);
}

// `top`: distance of the node's top edge below its parent's top edge.
RectTransform& Row(const std::string& name, SceneObject* parent, float top, glm::vec2 size) {
    // Anchor and pivot are both the top centre, and y grows upwards, so the distance goes in
    // negated. A row with top 204 and height 100 fills 204 to 304 below the parent's top edge,
    // which lets the builders stack rows by plain addition.
    RectTransform& rt = Node(name, parent);
    rt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition({0.0f, -top});
    return rt;
}

// Images take no touches unless `raycast` is passed as true. Decoration therefore never steals a
// tap from the button it lies on, and a new touch area has to ask for it explicitly.
Image* AddImage(RectTransform& node, const std::string& sprite, const glm::vec4& color, bool sliced = false,
                bool raycast = false) {
    return WidgetFactory::AddImage(node, sprite, color, sliced, raycast);
}

Text* AddText(RectTransform& node, float size, FontWeight weight, const glm::vec4& color, bool wrap = false,
              TextAnchor align = TextAnchor::MIDDLE_CENTER) {
    return WidgetFactory::AddText(node, size, 30.0f, weight, color, wrap, align);
}

// Creates the shadow first, so that it lies beneath the panel. It is 24 larger in both directions
// and 8 lower, so it shows 12 at the left and right, 4 at the top and 20 at the bottom. `at` moves
// both from the centre of the root. The node name "shadow" is what PanelParts searches for. The
// returned panel is the parent for the dialog's content.
RectTransform& Panel(SceneObject* root, glm::vec2 size, glm::vec2 at = {0.0f, 0.0f}) {
    RectTransform& shadow = Node("shadow", root);
    shadow.Place({0.5f, 0.5f}, size + glm::vec2(24.0f), at + glm::vec2(0.0f, -8.0f));
    AddImage(shadow, "shadow_panel", {0.0f, 0.0f, 0.0f, 0.25f}, true);
    RectTransform& panel = Node("panel", root);
    panel.Place({0.5f, 0.5f}, size, at);
    // Takes the touches that miss the panel's buttons, so they do not fall through to the game.
    AddImage(panel, "panel", PANEL, true, true);
    return panel;
}

// The panel and the shadow beneath it, which change height together.
std::vector<RectTransform*> PanelParts(SceneObject& root, RectTransform& panel) {
    // The panel always comes first. The shadow is looked up by name among the root's children and
    // is left out if there is none, so the result has one or two entries.
    std::vector<RectTransform*> parts{&panel};
    if (Transform* shadow = root.GetTransform().Find("shadow"))
        parts.push_back(shadow->GetSceneObject().GetComponent<RectTransform>());
    return parts;
}

// Puts a Button and a ButtonBase on the same node and joins them. `hit` must be an image made with
// raycast on, since it is the graphic that receives the touches. The face, icon and label are left
// to the caller, which sets those it has on the returned object.
ButtonBase* MakeButtonBase(RectTransform& node, Image* hit) {
    auto* button = node.GetSceneObject().AddComponent<Button>();
    button->targetGraphic = hit;
    auto* base = node.GetSceneObject().AddComponent<ButtonBase>();
    base->button = button;
    base->ScaleOnPress = &node;
    // Listening starts with the next enable, after the parts are set.
    base->SetEnabled(false);
    base->SetEnabled(true);
    return base;
}

// A capsule with a label (and an icon left of it when `icon` is set).
ButtonBase* CapsuleButton(SceneObject* parent, const std::string& name, glm::vec2 size, const glm::vec4& color,
                          const std::string& icon = {}) {
    // The size is set but not the position, so the caller places the capsule afterwards with
    // PlaceAt or Place.
    RectTransform& rt = Node(name, parent);
    rt.SetSizeDelta(size);
    Image* back = AddImage(rt, "capsule", color, true, true);
    ButtonBase* b = MakeButtonBase(rt, back);
    b->back = back;
    float iconRoom = 0.0f;
    if (!icon.empty()) {
        RectTransform& i = Node("icon", &rt.GetSceneObject());
        // Place puts the pivot on the anchor: this is the icon's left edge, and the label starts
        // a grid step and more right of its right edge.
        i.Place({0.0f, 0.5f}, {ICON * 0.8f, ICON * 0.8f}, {36.0f, 0.0f});
        b->icon = AddImage(i, icon, WHITE);
        iconRoom = ICON;
    }
    RectTransform& label = Node("label", &rt.GetSceneObject());
    label.Stretch();
    // On a stretched node the size delta is added to the parent's size, so negative numbers are
    // margins. A capsule 600 wide with an icon gets a label of 600 - (72 + 96) = 432, moved 48 to
    // the right: it covers 132 to 564, while the icon covers 36 to about 113. Without an icon the
    // label simply keeps 36 free on both sides.
    label.SetSizeDelta({-(72.0f + iconRoom), -12.0f});
    label.SetAnchoredPosition({iconRoom * 0.5f, 0.0f});
    b->text = AddText(label, BUTTON_TEXT, FontWeight::BOLD, WHITE);
    return b;
}

// A round icon button with a touch target around it; `alternative` is the icon shown while the
// button's Override is on.
ButtonBase* IconButton(SceneObject* parent, const std::string& name, const std::string& icon, const glm::vec4& back,
                       const glm::vec4& iconColor, const std::string& alternative = {}, float size = 160.0f) {
    // The disc is both the visible face and the touch area, so `size` sets the two together. The
    // icon stays at 96 whatever the size: a 132 disc leaves 18 around it, a 180 disc leaves 42.
    // The close buttons pass a back colour with zero alpha, which hides the disc but keeps it
    // touchable.
    RectTransform& rt = Node(name, parent);
    rt.SetSizeDelta({size, size});
    Image* hit = AddImage(rt, "circle", back, false, true);
    ButtonBase* b = MakeButtonBase(rt, hit);
    b->back = hit;
    RectTransform& i = Node("icon", &rt.GetSceneObject());
    i.Place({0.5f, 0.5f}, {ICON, ICON});
    b->icon = AddImage(i, icon, iconColor);
    if (!alternative.empty()) b->iconOverride = SpriteAtlas::Get(alternative);
    return b;
}

// A button without a face: a label on an invisible touch area.
ButtonBase* TextButton(SceneObject* parent, const std::string& name, glm::vec2 size, const glm::vec4& color,
                       float fontSize = BODY) {
    RectTransform& rt = Node(name, parent);
    rt.SetSizeDelta(size);
    // Zero alpha makes the square invisible while raycast keeps it touchable, so the whole of
    // `size` responds and not just the letters. Neither `back` nor `icon` is assigned for this
    // kind of button.
    Image* hit = AddImage(rt, "square", {1.0f, 1.0f, 1.0f, 0.0f}, false, true);
    ButtonBase* b = MakeButtonBase(rt, hit);
    RectTransform& label = Node("label", &rt.GetSceneObject());
    label.Stretch();
    b->text = AddText(label, fontSize, FontWeight::BOLD, color);
    return b;
}

// Hangs a count label on a button's corner and hides it; the caller keeps the returned object to
// switch it on later. `text` is a reference, so the caller's own field receives the label. Place
// uses the same point for anchor and pivot, so on a 132 circle the 56 badge starts at (132 - 56) *
// 0.85 = 64.6 and ends at 120.6, inside the circle's bounds.
SceneObject* Badge(RectTransform& button, Text*& text) {
    RectTransform& badge = Node("badge", &button.GetSceneObject());
    badge.Place({0.85f, 0.85f}, {56.0f, 56.0f});
    AddImage(badge, "badge", {0xE7 / 255.0f, 0x4B / 255.0f, 0x4B / 255.0f, 1.0f}, true);
    RectTransform& label = Node("count", &badge.GetSceneObject());
    label.Stretch();
    text = AddText(label, CAPTION, FontWeight::BOLD, WHITE);
    badge.GetSceneObject().SetActive(false);
    return &badge.GetSceneObject();
}

// Makes the full-screen root shared by the dialogs. The node takes the class name of T, and T
// needs a `canvasGroup` field for the group added here. The other fields stay as the component
// starts them until the builder fills them in.
template <typename T>
T* DialogRoot(SceneObject* parent) {
    std::string name = Quillfen::Utils::TypeNames::Simple<T>();
    RectTransform& rt = Node(name, parent);
    rt.Stretch();
    T* d = rt.GetSceneObject().AddComponent<T>();
    d->canvasGroup = rt.GetSceneObject().AddComponent<CanvasGroup>();
    return d;
}

// The bar of restart, shop, collection and mode buttons. Each button is a column of its slot:
// the round icon on top and its caption below, both inside the touch area, so a caption as wide
// as the slot neither leaves its button nor reaches the neighbour's (24 apart).
DialogButtons* ButtonBar(SceneObject* parent, float width) {
    RectTransform& bar = Node("buttons", parent);
    bar.SetSizeDelta({width, BAR_HEIGHT});
    auto* b = bar.GetSceneObject().AddComponent<DialogButtons>();
    struct Entry {
        const char* name;
        const char* icon;
        const char* alternative;
        // Points at the field of DialogButtons to fill, so one loop can build the four buttons and
        // store each in its own member.
        ButtonBase** field;
    };
    Entry entries[] = {{"ButtonRestart", "restart", "", &b->ButtonRestart},
                       {"ButtonShop", "shop", "", &b->ButtonShop},
                       {"ButtonMystery", "collection", "", &b->ButtonMystery},
                       {"ButtonZen", "target", "zen", &b->ButtonZen}};
    // At a width of 864 a slot is 216 and its column 192, so the columns start at 12, 228, 444 and
    // 660 and the last ends at 852. The 12 left over at both ends match half the 24 between
    // neighbours.
    float slot = width / 4.0f;
    glm::vec2 size{slot - 24.0f, BAR_HEIGHT};
    for (int i = 0; i < 4; ++i) {
        RectTransform& rt = Node(entries[i].name, &bar.GetSceneObject());
        // Place puts the pivot on the anchor: these are the columns' top left corners.
        rt.Place({0.0f, 1.0f}, size, {slot * static_cast<float>(i) + 12.0f, 0.0f});
        Image* hit = AddImage(rt, "square", {1.0f, 1.0f, 1.0f, 0.0f}, false, true);
        ButtonBase* button = MakeButtonBase(rt, hit);
        RectTransform& circle = Node("back", &rt.GetSceneObject());
        circle.Place({0.5f, 1.0f}, {TOUCH, TOUCH});
        // `back` is the visible circle here, not the invisible hit area that covers the whole
        // column. The badges below are attached through it, so they sit on the circle's corner and
        // not on the column's.
        button->back = AddImage(circle, "circle", ACCENT);
        RectTransform& icon = Node("icon", &circle.GetSceneObject());
        icon.Place({0.5f, 0.5f}, {ICON, ICON});
        button->icon = AddImage(icon, entries[i].icon, WHITE);
        // Reads the first character, so an entry with an empty alternative skips the lookup and
        // its button gets no second icon.
        if (*entries[i].alternative) button->iconOverride = SpriteAtlas::Get(entries[i].alternative);
        RectTransform& caption = Node("caption", &rt.GetSceneObject());
        // The caption stands on the bottom edge and is 216 - 132 - 8 = 76 high, which leaves 8
        // between it and the circle that hangs from the top edge.
        caption.Place({0.5f, 0.0f}, {size.x, BAR_HEIGHT - TOUCH - 8.0f});
        button->text = AddText(caption, CAPTION, FontWeight::BOLD, DARK, true);
        *entries[i].field = button;
    }
    // Has to come after the loop, because it goes through ButtonShop, which the loop has just
    // filled in. The same holds for ButtonMystery below.
    b->bladeNotification =
        Badge(*b->ButtonShop->Back()->GetSceneObject().GetComponent<RectTransform>(), b->bladeNotificationText);
    b->mysterNotification =
        Badge(*b->ButtonMystery->Back()->GetSceneObject().GetComponent<RectTransform>(), b->mysteryNotificationText);
    RectTransform& ads = Node("textAds", &bar.GetSceneObject());
    ads.Place({0.5f, 0.0f}, {width, 40.0f});
    b->textAds = AddText(ads, CAPTION, FontWeight::REGULAR, DARK);
    // This game sells no advert removal; the label is kept for the translations only.
    ads.GetSceneObject().SetActive(false);
    return b;
}

// Gives a control that already exists the layout Row gives a new node: centred, with its top edge
// `top` below the top of its own parent. The component's node must have a RectTransform. The size
// is written again, so pass the one the control was built with, or its label and touch area change
// with it.
void PlaceAt(Component* c, float top, glm::vec2 size, SceneObject* parent = nullptr) {
    RectTransform* rt = c->GetSceneObject().GetComponent<RectTransform>();
    (void)parent;
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({0.0f, -top});
}

// A line of text over the running scene, without panel, shade or button. The text box is centred
// 260 above the middle of the screen, so it covers 160 to 360 above it.
SceneObject* BuildLevelCompleted(SceneObject* parent) {
    auto* d = DialogRoot<LevelCompleted>(parent);
    // The root fills the screen, so without this the dialog could keep touches from whatever lies
    // under it.
    d->canvasGroup->SetBlocksRaycasts(false);
    RectTransform& text = Node("description", &d->GetSceneObject());
    // Inside the safe area of the narrowest canvas (a 9:20 phone is about 966 units wide).
    text.Place({0.5f, 0.5f}, {860.0f, 200.0f}, {0.0f, 260.0f});
    AddText(text, TITLE, FontWeight::BOLD, WHITE, true)->SetOutline({0.0f, 0.0f, 0.0f, 0.35f}, 4.0f);
    d->description = text.GetSceneObject().AddComponent<TextAnim>();
    return &d->GetSceneObject();
}

// A translucent white shade that is itself the retry button, with the texts, the restart picture
// and an optional capsule placed on top. The pieces made after the shade lie over it, and of these
// just the capsule asks for touches, so a tap on a text or on the restart picture still reaches
// the shade.
SceneObject* BuildLevelFailed(SceneObject* parent) {
    auto* d = DialogRoot<LevelFailed>(parent);
    SceneObject& root = d->GetSceneObject();
    RectTransform& shade = Node("shade", &root);
    shade.Stretch();
    d->shade = AddImage(shade, "square", {1.0f, 1.0f, 1.0f, 0.7f}, false, true);
    // The whole screen is the retry control.
    auto* retry = shade.GetSceneObject().AddComponent<Button>();
    retry->targetGraphic = d->shade;
    // The lambda holds the dialog as a plain pointer, so it must not run once the dialog is gone.
    // The button sits on a child of the dialog's own object.
    retry->OnClick.Add(d, [d] { d->OnClick(); });
    RectTransform& text = Node("description", &root);
    text.Place({0.5f, 0.5f}, {860.0f, 200.0f}, {0.0f, 380.0f});
    // One line (shrunk where long), so a second one never meets the reason below it.
    Text* title = AddText(text, TITLE, FontWeight::BOLD, WHITE, false);
    // A long title shrinks from 84 down to 63 at the least. The title's box covers 280 to 480
    // above the centre and the reason's box 185 to 315, so the boxes share 35 units. One line of
    // 84 centred at 380 ends near 338 and stays clear of the reason.
    title->SetBestFit(TITLE * 0.75f, TITLE);
    title->SetOutline({0.0f, 0.0f, 0.0f, 0.3f}, 4.0f);
    d->description = text.GetSceneObject().AddComponent<TextAnim>();
    RectTransform& reason = Node("reason", &root);
    reason.Place({0.5f, 0.5f}, {860.0f, 130.0f}, {0.0f, 250.0f});
    d->reason = AddText(reason, BODY, FontWeight::BOLD, WHITE, true);
    d->reason->SetOutline({0.0f, 0.0f, 0.0f, 0.3f}, 3.0f);
    RectTransform& back = Node("restartIconBack", &root);
    back.Place({0.5f, 0.5f}, {260.0f, 260.0f}, {0.0f, 60.0f});
    d->restartIconBack = AddImage(back, "circle_outline", DARK);
    RectTransform& icon = Node("restartIcon", &back.GetSceneObject());
    icon.Place({0.5f, 0.5f}, {150.0f, 150.0f});
    d->restartIcon = AddImage(icon, "restart", DARK);
    ButtonBase* skip = CapsuleButton(&root, "buttonNext", {600.0f, 150.0f}, DARK, "advert");
    // Place writes the size again and uses the bottom centre for anchor and pivot, so the
    // capsule's lower edge is 420 above the bottom of the screen.
    skip->GetSceneObject().GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {600.0f, 150.0f}, {0.0f, 420.0f});
    // Built hidden: until it is switched on, taps in this area reach the shade and count as a
    // retry.
    skip->GetSceneObject().SetActive(false);
    d->buttonNext = skip;
    return &root;
}

// A small panel with one button over a shade. The rows add up to the panel's height: star 48 to
// 188, title 204 to 304, text 316 to 466, button 502 to 652, and 48 left below. The texts are 784
// wide, which keeps 48 free on either side of the 880.
SceneObject* BuildDialogBeat(SceneObject* parent) {
    auto* d = DialogRoot<DialogBeat>(parent);
    SceneObject& root = d->GetSceneObject();
    RectTransform& shade = Node("shade", &root);
    shade.Stretch();
    // Starts fully transparent but takes touches from the beginning, so taps beside the panel do
    // not go through even before the shade has any colour. No listener is attached to it here.
    d->shade = AddImage(shade, "square", {1.0f, 1.0f, 1.0f, 0.0f}, false, true);
    RectTransform& panel = Panel(&root, {880.0f, 700.0f});
    RectTransform& star = Row("star", &panel.GetSceneObject(), 48.0f, {140.0f, 140.0f});
    AddImage(star, "star", {1.0f, 0.78f, 0.2f, 1.0f});
    RectTransform& title = Row("textTitle", &panel.GetSceneObject(), 204.0f, {784.0f, 100.0f});
    d->textTitle = AddText(title, HEADING, FontWeight::BOLD, DARK);
    RectTransform& text = Row("textDescription", &panel.GetSceneObject(), 316.0f, {784.0f, 150.0f});
    d->textDescription = AddText(text, BODY, FontWeight::REGULAR, DARK, true);
    d->ButtonNext = CapsuleButton(&panel.GetSceneObject(), "ButtonNext", {520.0f, 150.0f}, ACCENT);
    PlaceAt(d->ButtonNext, 502.0f, {520.0f, 150.0f});
    return &root;
}

// The picture's progress, its unlock buttons, the coin bubble and the button bar on one tall
// panel. With a height of 1276 and a shift of 54 down, the panel reaches 584 above the centre and
// 692 below, so a 1660-unit canvas keeps 246 above and 138 below it. Panel and shadow both get the
// shadow's width of 984 to fit by; with different widths they would shrink by different amounts.
SceneObject* BuildLevelCompletedMystery(SceneObject* parent) {
    auto* d = DialogRoot<LevelCompletedMystery>(parent);
    SceneObject& root = d->GetSceneObject();
    // Below the display's top bar (the coin counter counts up there) and above the banner: on a
    // tablet's 1660-unit canvas the space between them is about 1315 units.
    RectTransform& panel = Panel(&root, {960.0f, 1276.0f}, {0.0f, -54.0f});
    // On a tall phone's narrower canvas the panel and its shadow shrink together to keep the margins.
    for (RectTransform* part : PanelParts(root, panel))
        part->GetSceneObject().AddComponent<FitToSafeWidth>()->width = 960.0f + 24.0f;
    SceneObject* p = &panel.GetSceneObject();
    RectTransform& title = Row("title", p, 48.0f, {864.0f, 110.0f});
    AddText(title, TITLE, FontWeight::BOLD, WHITE)->SetOutline({0.0f, 0.0f, 0.0f, 0.25f}, 3.0f);
    d->title = title.GetSceneObject().AddComponent<TextAnim>();
    d->titleGradient = title.GetSceneObject().AddComponent<GradientEffect>();
    d->titleGradient->StartColor = {1.0f, 0.83f, 0.3f, 1.0f};
    d->titleGradient->EndColor = {0.95f, 0.5f, 0.15f, 1.0f};

    // The picture: a frame that fills from the bottom as points come in, the silhouette on it,
    // and the full picture faded in over both once complete.
    RectTransform& frame = Row("mask", p, 190.0f, {400.0f, 400.0f});
    // The bar and the silhouette are children of this node and so are clipped by the mask. The
    // full picture is a child of the panel instead, laid on the same 400 x 400 area and created
    // later, which puts it over both.
    frame.GetSceneObject().AddComponent<Mask>();
    AddImage(frame, "panel", ACCENT, true);
    d->mask = &frame.GetSceneObject();
    RectTransform& bar = Node("progressBar", &frame.GetSceneObject());
    // Anchored to all four sides with no size of its own, the bar covers the whole frame at first.
    // It is opaque, so the frame's accent colour shows just where the bar has been drawn back.
    bar.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    bar.SetSizeDelta({0.0f, 0.0f});
    d->progressBar = AddImage(bar, "square", {0.86f, 0.83f, 0.78f, 1.0f});
    RectTransform& silhouette = Node("imageMask", &frame.GetSceneObject());
    silhouette.Stretch();
    silhouette.SetSizeDelta({-48.0f, -48.0f});
    d->imageMask = AddImage(silhouette, "question", DARK);
    d->aspect = silhouette.GetSceneObject().AddComponent<AspectRatioFitter>();
    d->aspect->aspectMode = AspectRatioFitter::AspectMode::FIT_IN_PARENT;
    RectTransform& reveal = Row("imageReveal", p, 190.0f, {400.0f, 400.0f});
    // White leaves the picture's own colours unchanged, whereas the silhouette above is tinted
    // DARK.
    d->imageReveal = AddImage(reveal, "", WHITE);
    d->imageReveal->SetPreserveAspect(true);

    RectTransform& progress = Row("progressText", p, 608.0f, {864.0f, 90.0f});
    d->progressText = AddText(progress, HEADING, FontWeight::BOLD, DARK);

    // This holder and completedHolder fill the same 720 to 1010 of the panel, so the dialog may
    // show just one of them at a time.
    RectTransform& discover = Row("discoverHolder", p, 720.0f, {864.0f, 290.0f});
    d->discoverHolder = &discover.GetSceneObject();
    d->buttonNext = CapsuleButton(d->discoverHolder, "buttonNext", {560.0f, 150.0f}, ACCENT);
    PlaceAt(d->buttonNext, 0.0f, {560.0f, 150.0f});

    RectTransform& completed = Row("completedHolder", p, 720.0f, {864.0f, 290.0f});
    d->completedHolder = &completed.GetSceneObject();
    // The three cut buttons have the same size and lie on the same spot, as variants of one
    // button, so no more than one may be visible. The text button for later begins at 158, which
    // is 8 below them, and ends at 158 + 132 = 290, exactly the holder's height.
    d->buttonCut = CapsuleButton(d->completedHolder, "buttonCut", {560.0f, 150.0f}, ACCENT, "advert");
    PlaceAt(d->buttonCut, 0.0f, {560.0f, 150.0f});
    d->buttonCutDisabled = CapsuleButton(d->completedHolder, "buttonCutDisabled", {560.0f, 150.0f}, GREY, "advert");
    PlaceAt(d->buttonCutDisabled, 0.0f, {560.0f, 150.0f});
    // Points at the capsule's own label and not at a second text, so whatever is written here
    // replaces the button's caption.
    d->buttonCutDisabledText = d->buttonCutDisabled->Text();
    d->buttonCutNow = CapsuleButton(d->completedHolder, "buttonCutNow", {560.0f, 150.0f}, ACCENT, "knife");
    PlaceAt(d->buttonCutNow, 0.0f, {560.0f, 150.0f});
    d->buttonLater = TextButton(d->completedHolder, "buttonLater", {400.0f, TOUCH}, DARK);
    PlaceAt(d->buttonLater, 158.0f, {400.0f, TOUCH});

    // The coin bubble beside the picture's top right corner.
    RectTransform& bubble = Row("rewardHolder", p, 170.0f, {260.0f, 150.0f});
    // Replaces the centred position that Row gave; x and y are set together, so the 170 is
    // repeated. The bubble then covers 160 to 420 right of the centre and overlaps the picture,
    // which ends at 200, by 40.
    bubble.SetAnchoredPosition({290.0f, -170.0f});
    AddImage(bubble, "capsule", {1.0f, 0.85f, 0.35f, 1.0f}, true);
    d->rewardHolder = &bubble;
    RectTransform& rewardTitle = Row("rewardTitleText", &bubble.GetSceneObject(), 8.0f, {220.0f, 50.0f});
    d->rewardTitleText = AddText(rewardTitle, CAPTION, FontWeight::BOLD, DARK);
    RectTransform& coin = Node("coin", &bubble.GetSceneObject());
    coin.Place({0.0f, 0.0f}, {64.0f, 64.0f}, {64.0f, 50.0f});
    AddImage(coin, "coin", WHITE);
    RectTransform& amount = Node("rewardText", &bubble.GetSceneObject());
    // The coin covers 64 to 128 from the left, so the amount starts 8 after it and ends at 248 of
    // the bubble's 260. Both are centred 82 above the bubble's lower edge. Left alignment lets a
    // longer number grow away from the coin.
    amount.Place({0.0f, 0.0f}, {112.0f, 70.0f}, {136.0f, 47.0f});
    d->rewardText = AddText(amount, BODY, FontWeight::BOLD, DARK, false, TextAnchor::MIDDLE_LEFT);
    // Digits of equal width keep the number from shifting sideways while its value changes.
    d->rewardText->SetTabularFigures(true);

    d->buttons = ButtonBar(p, 864.0f);
    // The bar ends at 1036 + 216 = 1252, which leaves 24 to the panel's lower edge. A taller row
    // above it has to push this down and raise the panel's height as well.
    PlaceAt(d->buttons, 1036.0f, {864.0f, BAR_HEIGHT});
    d->audioUnlock = AudioClip::LoadAsset("sounds/find.wav");
    return &root;
}

// The settings menu as a stack with 24 between neighbours: switches 160 to 340, language 364 to
// 504, rating 528 to 668, privacy 692 to 832, thanks 856 to 936 and the button bar 960 to 1176 of
// 1212. Changing one height means moving everything below it and resizing the panel.
SceneObject* BuildDialogMenu(SceneObject* parent) {
    auto* d = DialogRoot<DialogMenu>(parent);
    SceneObject& root = d->GetSceneObject();
    RectTransform& panel = Panel(&root, {920.0f, 1212.0f});
    SceneObject* p = &panel.GetSceneObject();
    d->ButtonExit = IconButton(p, "ButtonExit", "close", {1.0f, 1.0f, 1.0f, 0.0f}, DARK, "", TOUCH);
    d->ButtonExit->GetSceneObject().GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {TOUCH, TOUCH},
                                                                         {-36.0f, -36.0f});
    // The publisher's other games, top left opposite the close button: the usual grid of dots.
    {
        RectTransform& rt = Node("ButtonMoreApps", p);
        rt.Place({0.0f, 1.0f}, {TOUCH, TOUCH}, {36.0f, -36.0f});
        d->ButtonMoreApps = MakeButtonBase(rt, AddImage(rt, "circle", {1.0f, 1.0f, 1.0f, 0.0f}, false, true));
        for (int i = 0; i < 9; ++i) {
            RectTransform& dot = Node("dot", &rt.GetSceneObject());
            // The remainder picks the column and the quotient the row, counted from the top
            // because y grows upwards. Dot 5 gets 5 % 3 - 1 = 1 and 1 - 5 / 3 = 0, so it is the
            // right one of the middle row. The grid is 2 * 34 + 24 = 92 wide and fits the 132
            // touch area.
            dot.Place({0.5f, 0.5f}, {24.0f, 24.0f},
                      {34.0f * static_cast<float>(i % 3 - 1), 34.0f * static_cast<float>(1 - i / 3)});
            AddImage(dot, "circle", DARK);
        }
        rt.GetSceneObject().AddComponent<MoxaW::Services::UI_MoreAppsButton>();
    }
    // The plain icon is the off picture and the alternative the on picture, so the button's
    // Override stands for switched on. It is built grey to match the off state; the dialog gets
    // both colours further down. ButtonHaptic follows the same pattern.
    d->ButtonAudio = IconButton(p, "ButtonAudio", "sound_off", GREY, WHITE, "sound_on", 180.0f);
    d->ButtonAudio->GetSceneObject().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {180.0f, 180.0f},
                                                                          {-130.0f, -160.0f});
    d->ButtonHaptic = IconButton(p, "ButtonHaptic", "vibration_off", GREY, WHITE, "vibration_on", 180.0f);
    d->ButtonHaptic->GetSceneObject().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {180.0f, 180.0f},
                                                                           {130.0f, -160.0f});
    d->switchOnColor = ACCENT;
    d->switchOffColor = GREY;
    // The language under the switches: the player who cannot read the texts finds it first.
    d->ButtonLanguage = CapsuleButton(p, "ButtonLanguage", {680.0f, 140.0f}, DARK);
    PlaceAt(d->ButtonLanguage, 364.0f, {680.0f, 140.0f});
    // The label may shrink to 39, three quarters of its normal 52.
    d->ButtonLanguage->text->SetBestFit(39.0f, BUTTON_TEXT);  // one line in every language
    d->ButtonRate = CapsuleButton(p, "ButtonRate", {680.0f, 140.0f}, ACCENT, "star");
    PlaceAt(d->ButtonRate, 528.0f, {680.0f, 140.0f});
    d->ButtonPrivacy = CapsuleButton(p, "ButtonPrivacy", {680.0f, 140.0f}, DARK);
    PlaceAt(d->ButtonPrivacy, 692.0f, {680.0f, 140.0f});
    d->ButtonPrivacy->text->SetWrap(true);  // two lines where the name is long
    d->ButtonTOS = TextButton(p, "ButtonTOS", {380.0f, TOUCH}, DARK, CAPTION);
    // The links are 380 wide and centred 200 left and right of the middle, so 20 stay free between
    // them. Their top of 692 is that of ButtonPrivacy, whose place they take.
    d->ButtonTOS->GetSceneObject().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {380.0f, TOUCH},
                                                                        {-200.0f, -692.0f});
    d->ButtonPolicy = TextButton(p, "ButtonPolicy", {380.0f, TOUCH}, DARK, CAPTION);
    // The two links take two lines where their names are long.
    d->ButtonTOS->text->SetWrap(true);
    d->ButtonPolicy->text->SetWrap(true);
    d->ButtonPolicy->GetSceneObject().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {380.0f, TOUCH},
                                                                           {200.0f, -692.0f});
    RectTransform& thanks = Row("textThankYou", p, 856.0f, {820.0f, 80.0f});
    d->textThankYou = AddText(thanks, CAPTION, FontWeight::REGULAR, DARK, true);
    d->buttons = ButtonBar(p, 840.0f);
    PlaceAt(d->buttons, 960.0f, {840.0f, BAR_HEIGHT});
    // The privacy settings, or the terms and policy links, by the player's consent: never both,
    // so they share one row.
    auto* links = root.AddComponent<MoxaW::Services::PrivacySettingsManager>();
    // The privacy manager is given the plain Button components and not the ButtonBase objects that
    // the dialog keeps.
    links->btnTermsOfUse = d->ButtonTOS->Button();
    links->btnPrivacyPolicy = d->ButtonPolicy->Button();
    links->btnPrivacySettings = d->ButtonPrivacy->Button();
    return &root;
}

// A two-column grid with one capsule per player language, on a panel whose height follows from the
// number of rows. The languages are counted when the template is built, so a later change to the
// list does not alter a dialog that already exists.
SceneObject* BuildDialogLanguage(SceneObject* parent) {
    auto* d = DialogRoot<DialogLanguage>(parent);
    SceneObject& root = d->GetSceneObject();
    const size_t count = ControllerModel::PlayerLanguages().size();
    // Rounds up, so an odd last language still gets a row: 7 languages make 4 rows.
    const size_t rows = (count + 1) / 2;
    constexpr float OPTION_W = 416.0f, OPTION_H = TOUCH, GAP = 24.0f, FIRST = 196.0f;
    // Every row brings its own gap, so the last one is taken off again before the margin of 60 is
    // added. Four rows give 196 + 4 * 156 - 24 + 60 = 856. Seven rows, or 14 languages, give 1324;
    // an eighth row would make 1480 and pass the limit of 1400 set for panels.
    float height = FIRST + static_cast<float>(rows) * (OPTION_H + GAP) - GAP + 60.0f;
    RectTransform& panel = Panel(&root, {920.0f, height});
    SceneObject* p = &panel.GetSceneObject();
    d->ButtonExit = IconButton(p, "ButtonExit", "close", {1.0f, 1.0f, 1.0f, 0.0f}, DARK, "", TOUCH);
    d->ButtonExit->GetSceneObject().GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {TOUCH, TOUCH},
                                                                         {-36.0f, -36.0f});
    // Clear of the close button on both sides, so the title stays centred.
    RectTransform& title = Row("textTitle", p, 48.0f, {920.0f - 2.0f * (TOUCH + 48.0f), 110.0f});
    // The row is 920 - 2 * 180 = 560 wide and ends at 740 from the left, 12 before the close
    // button begins at 752.
    d->textTitle = AddText(title, HEADING, FontWeight::BOLD, DARK);
    d->chosenColor = ACCENT;
    d->otherColor = GREY;
    for (size_t i = 0; i < count; ++i) {
        ButtonBase* b = CapsuleButton(p, "Language" + std::to_string(i), {OPTION_W, OPTION_H}, GREY);
        // Even indices go to the left column and odd ones to the right, with centres 220 from the
        // middle and 24 between the columns. Index 5 lands on the right in row 5 / 2 = 2, so its
        // top is 196 + 2 * 156 = 508.
        float x = (i % 2 == 0 ? -1.0f : 1.0f) * (OPTION_W + GAP) * 0.5f;
        float top = FIRST + static_cast<float>(i / 2) * (OPTION_H + GAP);
        b->GetSceneObject().GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {OPTION_W, OPTION_H}, {x, -top});
        b->text->SetWrap(true);  // "Português (Brasil)" takes two lines
        // Appended in index order, so options[i] is the node named "Language" plus i. The labels
        // are still without words, so the code that fills them has to go by this index.
        d->options.push_back(b);
    }
    return &root;
}

// A picture, a text and an OK button over a shade that reacts to taps as well. The rows are icon
// 60 to 400, title 430 to 630 and button 680 to 830 of the panel's 900.
SceneObject* BuildDialogLevelIntro(SceneObject* parent) {
    auto* d = DialogRoot<DialogLevelIntro>(parent);
    SceneObject& root = d->GetSceneObject();
    RectTransform& back = Node("background", &root);
    back.Stretch();
    d->background = AddImage(back, "square", {1.0f, 1.0f, 1.0f, 0.7f}, false, true);
    auto* tap = back.GetSceneObject().AddComponent<Button>();
    tap->targetGraphic = d->background;
    tap->OnClick.Add(d, [d] { d->OnShadeClick(); });
    // Created after the shade and taking touches itself, so a tap on the panel does not count as a
    // click on the shade.
    RectTransform& panel = Panel(&root, {880.0f, 900.0f});
    SceneObject* p = &panel.GetSceneObject();
    RectTransform& icon = Row("icon", p, 60.0f, {340.0f, 340.0f});
    // The intro pictures are white line art like every icon; on the light panel they take the text colour.
    d->icon = AddImage(icon, "", DARK);
    d->icon->SetPreserveAspect(true);
    RectTransform& title = Row("textTitle", p, 430.0f, {784.0f, 200.0f});
    d->textTitle = AddText(title, HEADING, FontWeight::BOLD, DARK, true);
    d->buttonOk = CapsuleButton(p, "buttonOk", {520.0f, 150.0f}, ACCENT);
    PlaceAt(d->buttonOk, 680.0f, {520.0f, 150.0f});
    d->pictureRow.panelParts = PanelParts(root, panel);
    // The distance from the top of the icon row to the top of the title, 430 - 60, which is the
    // height the picture takes up. Keep it in step with those two rows.
    d->pictureRow.room = 370.0f;
    // The title and the button are the nodes that lie lower than the picture; a new row added
    // there belongs in this list too.
    d->pictureRow.below = {&title, d->buttonOk->GetSceneObject().GetComponent<RectTransform>()};
    return &root;
}

// The prize wheel with its pointer and a spin button. The holder fills 170 to 870 and the button
// 940 to 1090 of the panel's 1200. What hangs on the disc turns with it, while hub and pointer are
// children of the holder and stay still.
SceneObject* BuildDialogWheel(SceneObject* parent) {
    auto* d = DialogRoot<DialogWheel>(parent);
    SceneObject& root = d->GetSceneObject();
    // As wide as the safe area of the narrowest canvas (about 966 units on a 9:20 phone) allows.
    RectTransform& panel = Panel(&root, {860.0f, 1200.0f});
    SceneObject* p = &panel.GetSceneObject();
    d->ButtonExit = IconButton(p, "ButtonExit", "close", {1.0f, 1.0f, 1.0f, 0.0f}, DARK, "", TOUCH);
    d->ButtonExit->GetSceneObject().GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {TOUCH, TOUCH},
                                                                         {-36.0f, -36.0f});

    RectTransform& holder = Row("wheelHolder", p, 170.0f, {700.0f, 700.0f});
    auto* wheel = holder.GetSceneObject().AddComponent<Wheel>();
    RectTransform& disc = Node("wheel", &holder.GetSceneObject());
    // The disc has no size of its own; it is the centre point on which the wedges hang, and
    // turning it turns the eight of them together.
    disc.Place({0.5f, 0.5f}, {0.0f, 0.0f});
    wheel->wheel = &disc.GetTransform();
    auto wedge = SpriteAtlas::Get("wheel_wedge");
    glm::vec2 size = wedge ? wedge->Size() : glm::vec2(266.0f, 320.0f);
    // Scales the wedge to a length of 330, which leaves 20 to the edge of the 700 holder. The
    // fallback height of 320 gives a factor of about 1.03 and a width of about 274. The lower
    // bound of 1 prevents a division by zero for a sprite without height.
    float scale = 330.0f / std::max(1.0f, size.y);
    const glm::vec4 colors[] = {{0.98f, 0.55f, 0.18f, 1.0f},
                                {0.29f, 0.76f, 0.48f, 1.0f},
                                {0.3f, 0.62f, 0.95f, 1.0f},
                                {0.91f, 0.3f, 0.3f, 1.0f}};
    for (int i = 0; i < 8; ++i) {
        RectTransform& w = Node("wedge" + std::to_string(i + 1), &disc.GetSceneObject());
        w.Place({0.5f, 0.5f}, size * scale);
        // Has to follow Place, which sets the pivot to the anchor. The wedge turns about its
        // pivot, so this point must be the tip for the slices to meet in the middle; without a
        // sprite the bottom centre is taken.
        w.SetPivot(wedge ? wedge->pivot : glm::vec2(0.5f, 0.0f));
        w.SetAnchoredPosition({0.0f, 0.0f});
        // Eight steps of 45 degrees close the circle. The four colours repeat, so wedges half a
        // turn apart, such as the first and the fifth, have the same one.
        w.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(i)});
        AddImage(w, "wheel_wedge", colors[i % 4]);
    }
    RectTransform& hub = Node("hub", &holder.GetSceneObject());
    hub.Place({0.5f, 0.5f}, {120.0f, 120.0f});
    AddImage(hub, "circle", WHITE);
    RectTransform& pointer = Node("pointer", &holder.GetSceneObject());
    auto pointerSprite = SpriteAtlas::Get("wheel_pointer");
    glm::vec2 pointerSize = pointerSprite ? pointerSprite->Size() : glm::vec2(80.0f, 120.0f);
    pointer.Place({0.5f, 1.0f}, pointerSize);
    pointer.SetPivot(pointerSprite ? pointerSprite->pivot : glm::vec2(0.5f, 1.0f));
    pointer.SetAnchoredPosition({0.0f, 10.0f});
    AddImage(pointer, "wheel_pointer", DARK);
    // Despite the field's name this is the pointer and not one of the eight coloured slices.
    wheel->wedge = &pointer.GetTransform();
    // The pointer is pushed with a peg over the last third of a slot and springs back when it
    // slips past.
    wheel->dialCurve = AnimationCurve::Linear(0.0f, 0.0f, 30.0f, 0.0f);
    // The curve runs over the 45 degrees of one slot: it stays at 0 up to 30 and then goes to -32
    // at 45. With another number of slots both positions have to change.
    wheel->dialCurve.AddKey(45.0f, -32.0f);
    // The curve leaves 0 with a slope of 2.2 and arrives at 1 with a slope of 0, so the spin
    // starts fast and runs out gently.
    wheel->spinCurve = AnimationCurve({{0.0f, 0.0f, 0.0f, 2.2f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    wheel->audioSource = holder.GetSceneObject().AddComponent<AudioSource>();
    wheel->clipPeg = AudioClip::LoadAsset("sounds/score.wav");
    d->wheel = wheel;
    d->ButtonSpin = CapsuleButton(p, "ButtonSpin", {520.0f, 150.0f}, ACCENT, "wheel");
    PlaceAt(d->ButtonSpin, 940.0f, {520.0f, 150.0f});
    return &root;
}

}  // namespace

// The static flag makes a second call return at once, so repeated calls do not register the
// builders again. The strings have to equal the class names, because the dialogs are spawned by
// type.
void DialogTemplates::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Templates::Register("LevelCompleted", BuildLevelCompleted);
    Templates::Register("LevelFailed", BuildLevelFailed);
    Templates::Register("DialogBeat", BuildDialogBeat);
    Templates::Register("LevelCompletedMystery", BuildLevelCompletedMystery);
    Templates::Register("DialogMenu", BuildDialogMenu);
    Templates::Register("DialogLevelIntro", BuildDialogLevelIntro);
    Templates::Register("DialogWheel", BuildDialogWheel);
    Templates::Register("DialogLanguage", BuildDialogLanguage);
}

// Uses the same eight names as Register. A new dialog needs an entry in both, since a pool finds
// its template by name.
std::vector<PoolDefinition> DialogTemplates::Pools() {
    return {PoolDefinition::Of("LevelCompleted", 1, 2), PoolDefinition::Of("LevelFailed", 1, 2),
            PoolDefinition::Of("DialogBeat", 0, 1),     PoolDefinition::Of("LevelCompletedMystery", 1, 2),
            PoolDefinition::Of("DialogMenu", 0, 1),     PoolDefinition::Of("DialogLevelIntro", 0, 1),
            PoolDefinition::Of("DialogWheel", 0, 1),    PoolDefinition::Of("DialogLanguage", 0, 1)};
}
