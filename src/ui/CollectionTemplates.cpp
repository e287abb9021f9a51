/*
 * Builds the node trees of the knife shop, the mystery collection and the unlock announcement in
 * code, and makes them known by name. Each builder creates a root under the given parent, adds the
 * component that drives it, stores pointers to the parts in that component's public fields and
 * returns the root. The small helpers at the top place nodes and add pictures, labels and card
 * buttons, so that the builders share one set of measures and colours. Labels get their size and
 * colour here, but not their words. Registration has to come before a template is asked for by
 * name.
 */
#include "ui/CollectionTemplates.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiParticles.h"
#include "ui/ButtonBase.h"
#include "ui/DialogBlade.h"
#include "ui/DialogBladeItem.h"
#include "ui/DialogGroup.h"
#include "ui/DialogMystery.h"
#include "ui/DialogMysteryItem.h"
#include "ui/DialogMysteryUnlocked.h"
#include "ui/GradientEffect.h"
#include "ui/WidgetFactory.h"

#include <algorithm>
#include <string>

using Quillfen::Utils::PoolableUI;
using Quillfen::Utils::PoolDefinition;

namespace {

// Reference units of a 1080 x 1920 screen: the safe area, touch targets, the type scale.
constexpr float SAFE_SIDE = 48.0f, SAFE_TOP = 96.0f, SAFE_BOTTOM = 120.0f;
// Side of the exit button's touch area and height of the title row; the title's width and the
// scroller's top edge are worked out from it.
constexpr float TOUCH = 132.0f;
constexpr float ICON = 96.0f;
constexpr float TITLE = 84.0f, HEADING = 64.0f, BODY = 44.0f, CAPTION = 34.0f, SMALLEST = 30.0f;
// Two lines of caption text ("Buy" over the price) with room around them.
constexpr float CARD_BUTTON_HEIGHT = 104.0f;
// A card's picture fills the card above its button, 10 units in from the edges.
constexpr float CARD_MARGIN = 10.0f;
// 10 + 104 + 10 = 124 units: the margin under the button, the button, and the same gap between the
// button and the picture. CardButton's own offset of 10 has to stay equal to CARD_MARGIN for this
// to hold.
constexpr float CARD_PICTURE_BOTTOM = CARD_MARGIN + CARD_BUTTON_HEIGHT + CARD_MARGIN;

const glm::vec4 WHITE{1.0f};
// The colours are written as bytes and divided by 255 to give the 0 to 1 range; 0x3A is 58, so red
// is about 0.23 here.
const glm::vec4 DARK{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 1.0f};
// Opaque: the menu a page was opened from lies under it, and its texts showed through.
const glm::vec4 BACKDROP{0x22 / 255.0f, 0x26 / 255.0f, 0x33 / 255.0f, 1.0f};
const glm::vec4 CARD{0xF6 / 255.0f, 0xF0 / 255.0f, 0xE6 / 255.0f, 1.0f};
const glm::vec4 FRAME{0xFF / 255.0f, 0xE3 / 255.0f, 0xA6 / 255.0f, 1.0f};
const glm::vec4 ACCENT{0x49 / 255.0f, 0xB8 / 255.0f, 0x6F / 255.0f, 1.0f};
const glm::vec4 ADVERT{0xF2 / 255.0f, 0x8C / 255.0f, 0x28 / 255.0f, 1.0f};
const glm::vec4 DISABLED{0xA9 / 255.0f, 0xA4 / 255.0f, 0x9C / 255.0f, 1.0f};
// The same brown as DARK at 35 percent opacity, for the question marks that stand in for a hidden
// picture.
const glm::vec4 FAINT{0x3A / 255.0f, 0x2A / 255.0f, 0x1A / 255.0f, 0.35f};

RectTransform& Node(const std::string& name, SceneObject* parent) {
    return Canvas::CreateNode(name, parent);
}

// Keeps fixed distances to the parent's four edges at whatever size the parent has. The negative
// size delta takes both margins off, and half their difference shifts the rest. Left 62 and right
// 10 give a delta of -72 and a shift of +26: in a parent 200 wide the node is 128 wide and runs
// from 62 to 190.
RectTransform& Inset(const std::string& name, SceneObject* parent, float left, float bottom, float right, float top) {
    RectTransform& rt = Node(name, parent);
    rt.Stretch();
    rt.SetSizeDelta({-(left + right), -(bottom + top)});
    rt.SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
    return rt;
}

// Pictures ignore touches unless `raycast` is set, so decorations laid over a button do not keep
// the tap from it.
Image* AddImage(RectTransform& node, const std::string& sprite, const glm::vec4& color, bool sliced = false,
                bool raycast = false) {
    return WidgetFactory::AddImage(node, sprite, color, sliced, raycast);
}

// Hands SMALLEST to the factory along with the label's own size, so that one constant covers all
// the labels built here.
Text* AddText(RectTransform& node, float size, FontWeight weight, const glm::vec4& color, bool wrap = false,
              TextAnchor align = TextAnchor::MIDDLE_CENTER) {
    return WidgetFactory::AddText(node, size, SMALLEST, weight, color, wrap, align);
}

// A capsule at the bottom of a card with a label (and an optional icon left of it).
SceneObject* CardButton(SceneObject* card, const std::string& name, const glm::vec4& color, const std::string& icon,
                        Text*& label) {
    // Anchored to the card's lower edge over its full width, so the button follows the card's
    // width with 8 units free on either side (the -16 below). Buttons made on the same holder land
    // in exactly the same place.
    RectTransform& rt = Node(name, card);
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt.SetPivot({0.5f, 0.0f});
    rt.SetSizeDelta({-16.0f, CARD_BUTTON_HEIGHT});
    rt.SetAnchoredPosition({0.0f, 10.0f});
    AddImage(rt, "capsule", color, true);
    // The label's left margin. With an icon it becomes 62: the icon's offset of 14, its width of
    // 44 and 4 units of space.
    float left = 12.0f;
    if (!icon.empty()) {
        RectTransform& i = Node("icon", &rt.GetSceneObject());
        i.Place({0.0f, 0.5f}, {44.0f, 44.0f}, {14.0f, 0.0f});
        AddImage(i, icon, WHITE);
        left = 62.0f;
    }
    // The label has to remain the last child added here, because BuildBladeItem finds it by that
    // position.
    RectTransform& l = Inset("label", &rt.GetSceneObject(), left, 4.0f, 10.0f, 4.0f);
    label = AddText(l, CAPTION, FontWeight::BOLD, WHITE);
    return &rt.GetSceneObject();
}

// The confetti of a card: a short burst in the card's plane, in canvas units.
UiParticles* CardConfetti(SceneObject* card) {
    RectTransform& rt = Node("confetti", card);
    rt.Place({0.5f, 0.6f}, {10.0f, 10.0f});
    // Added before its drawer, which takes it when it wakes (a template never wakes).
    ParticleSystem* p = rt.GetSceneObject().AddComponent<ParticleSystem>();
    auto* particles = rt.GetSceneObject().AddComponent<UiParticles>();
    // The burst of 48 stays under the limit of 60, so none of it is cut off, and with a rate of 0
    // nothing is emitted apart from the burst.
    p->maxParticles = 60;
    p->rate = 0.0f;
    p->burstCount = 48;
    p->lifetime = {0.9f, 1.4f};
    p->startSpeed = {260.0f, 520.0f};
    p->startSize = {10.0f, 18.0f};
    p->startRotation = {0.0f, 360.0f};
    p->spin = {-540.0f, 540.0f};
    p->tumbleSpeed = {4.0f, 11.0f};
    p->palette = {{0.96f, 0.26f, 0.33f, 1},
                  {1.0f, 0.78f, 0.18f, 1},
                  {0.25f, 0.72f, 0.98f, 1},
                  {0.36f, 0.85f, 0.45f, 1},
                  {0.74f, 0.42f, 0.95f, 1}};
    // Keyed by the share of life that has passed: full colour for the first 80 percent, then a
    // fade to clear. A piece that lives 1.4 seconds starts to fade after 1.12 seconds. The white
    // keys leave the palette colour as it is.
    p->colorOverLife = {{0.0f, glm::vec4(1.0f)}, {0.8f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    // Counted in canvas units like the speeds, so the two have to be tuned together. A piece
    // thrown straight up at 520 climbs at most 520 * 520 / (2 * 900), about 150 units, and drag
    // makes that less.
    p->gravity = {0.0f, -900.0f, 0.0f};
    p->drag = 1.5f;
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spreadAngle = 60.0f;
    // Simulated in the node's own space, so a burst moves along with its card while the page
    // scrolls.
    p->simulationSpace = ParticleSystem::Space::LOCAL;
    p->blend = ParticleSystem::Blend::ALPHA;
    p->texture = ParticleSystem::Square();
    // Left inactive, so nothing plays until the node is switched on.
    rt.GetSceneObject().SetActive(false);
    return particles;
}

// The card's face: a rounded panel that takes the tap.
Button* CardFace(RectTransform& root) {
    // The image must come before the button: it is the surface that receives the touch, and the
    // lookup for targetGraphic below finds it on the node.
    AddImage(root, "panel", CARD, true, true);
    auto* button = root.GetSceneObject().AddComponent<Button>();
    button->targetGraphic = root.GetSceneObject().GetComponent<Image>();
    return button;
}

// The two looks of a card, hidden and owned, are separate holders stretched over the same face.
// Both are left active here, so a fresh card has to be given its state before it is shown.
SceneObject* BuildBladeItem(SceneObject* parent) {
    // The cell size from DialogGroup is also what BuildPage gives its grid, so a card has the same
    // size on its own as in a page.
    RectTransform& root = Node("DialogBladeItem", parent);
    root.Place({0.5f, 0.5f}, {DialogGroup::CELL_WIDTH_MAX, DialogGroup::CELL_HEIGHT_MAX});
    auto* item = root.GetSceneObject().AddComponent<DialogBladeItem>();
    SceneObject* card = &root.GetSceneObject();
    item->button = CardFace(root);

    RectTransform& hidden = Node("holderHidden", card);
    hidden.Stretch();
    RectTransform& question = Node("icon", &hidden.GetSceneObject());
    question.Place({0.5f, 0.5f}, {ICON, ICON});
    AddImage(question, "question", FAINT);
    item->holderHidden = &hidden.GetSceneObject();

    RectTransform& owned = Node("holderUnlocked", card);
    owned.Stretch();
    item->holderUnlocked = &owned.GetSceneObject();
    // The picture field ends 124 units above the card's lower edge, which leaves the band below it
    // to the buttons and the tag.
    RectTransform& frame =
        Inset("imageHolder", item->holderUnlocked, CARD_MARGIN, CARD_PICTURE_BOTTOM, CARD_MARGIN, CARD_MARGIN);
    item->imageHolder = &frame;
    RectTransform& back = Node("iconBack", &frame.GetSceneObject());
    back.Stretch();
    item->iconBack = AddImage(back, "panel", FRAME, true);
    RectTransform& icon = Inset("icon", &frame.GetSceneObject(), 6.0f, 6.0f, 6.0f, 6.0f);
    item->icon = AddImage(icon, "", WHITE);
    item->icon->SetPreserveAspect(true);

    // Both buttons fill the same band and hide each other, so one of them at a time should be
    // active. Each call also writes its label into the item's field through the reference
    // argument.
    item->buttonBuy = CardButton(item->holderUnlocked, "buttonBuy", ACCENT, "coin", item->textPrice);
    item->buttonBuyDisabled =
        CardButton(item->holderUnlocked, "buttonBuyDisabled", DISABLED, "coin_mono", item->textPriceDisabled);
    {
        // On the buy button the price takes the lower line and "Buy" the upper one; the disabled
        // button shows the price alone, in the middle.
        auto* label = item->buttonBuy->GetTransform().GetChild(item->buttonBuy->GetTransform().ChildCount() - 1);
        // Moves the price from the whole button to its lower half. The horizontal numbers repeat
        // the margins CardButton gave the label beside an icon: 62 + 10 = 72 taken off the width
        // and (62 - 10) / 2 = 26 as the shift. Change them together.
        if (auto* rt = label->GetSceneObject().GetComponent<RectTransform>()) {
            rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
            rt->SetSizeDelta({-72.0f, -4.0f});
            rt->SetAnchoredPosition({26.0f, 6.0f});
        }
    }
    // Created after the price label has been looked up; from here on this node is the button's
    // last child, and the same lookup would return it instead.
    RectTransform& buy = Node("buyText", item->buttonBuy);
    buy.SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
    buy.SetSizeDelta({-72.0f, -4.0f});
    // Same width and shift as the price, so both lines are centred on one axis. The price is moved
    // up by 6 and this line down by 6, which draws the pair together around the middle of the
    // button.
    buy.SetAnchoredPosition({26.0f, -6.0f});
    item->buyText = AddText(buy, CAPTION, FontWeight::BOLD, WHITE);
    // Digits of equal width keep a price from shifting sideways when its number changes.
    item->textPrice->SetTabularFigures(true);
    item->textPriceDisabled->SetTabularFigures(true);

    // The tag drops from the picture's lower edge into the place of the buy button, inside the card.
    RectTransform& tag = Node("selected", item->holderUnlocked);
    // The pivot on the lower edge means that a change in height moves the tag's upper edge and
    // leaves the lower one in place.
    tag.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    tag.SetPivot({0.5f, 0.0f});
    tag.SetSizeDelta({-DialogBladeItem::TAG_INSET, 0.0f});
    // The tag is built with a height of 0; this is the height it has when fully out, the same as
    // the button whose place it takes.
    item->tagHeight = CARD_BUTTON_HEIGHT;
    AddImage(tag, "capsule", ACCENT, true);
    RectTransform& tagText = Inset("selectedText", &tag.GetSceneObject(), 12.0f, 4.0f, 12.0f, 4.0f);
    item->selectedText = AddText(tagText, CAPTION, FontWeight::BOLD, WHITE);
    tag.GetSceneObject().SetActive(false);
    item->selected = &tag;

    // Hung on the card itself rather than on a holder, so switching between the holders cannot cut
    // a burst short.
    item->confetti = CardConfetti(card);
    item->audioUnlock = AudioClip::LoadAsset("sounds/win.wav");
    return card;
}

// Works like BuildBladeItem, but with three looks over one face: locked, being earned and
// unlocked. All three holders are left active, so the state has to be set before the card is
// shown.
SceneObject* BuildMysteryItem(SceneObject* parent) {
    RectTransform& root = Node("DialogMysteryItem", parent);
    root.Place({0.5f, 0.5f}, {DialogGroup::CELL_WIDTH_MAX, DialogGroup::CELL_HEIGHT_MAX});
    auto* item = root.GetSceneObject().AddComponent<DialogMysteryItem>();
    SceneObject* card = &root.GetSceneObject();
    item->button = CardFace(root);

    RectTransform& locked = Node("holderLocked", card);
    locked.Stretch();
    RectTransform& lockIcon = Node("icon", &locked.GetSceneObject());
    lockIcon.Place({0.5f, 0.5f}, {ICON, ICON});
    AddImage(lockIcon, "question", FAINT);
    item->holderLocked = &locked.GetSceneObject();

    // Being earned: the picture under its silhouette, which the bar clips to the part not earned.
    RectTransform& progress = Node("holderProgress", card);
    progress.Stretch();
    item->holderProgress = &progress.GetSceneObject();
    // A fixed field around the picture. The fitter resizes the node it sits on, so the picture
    // needs a parent of its own that keeps the card's margins.
    RectTransform& area =
        Inset("frame", item->holderProgress, CARD_MARGIN, CARD_PICTURE_BOTTOM, CARD_MARGIN, CARD_MARGIN);
    RectTransform& picture = Node("picture", &area.GetSceneObject());
    picture.Stretch();
    item->aspect = picture.GetSceneObject().AddComponent<AspectRatioFitter>();
    item->aspect->aspectMode = AspectRatioFitter::AspectMode::FIT_IN_PARENT;
    item->progressPicture = AddImage(picture, "", WHITE);
    // A child of the picture, so it takes over the size the fitter has worked out, and bar and
    // silhouette stay aligned with the picture for any aspect ratio.
    RectTransform& bar = Node("progressBar", &picture.GetSceneObject());
    bar.Stretch();
    // The mask clips the children to the shape of the image on the same node. That image must
    // therefore exist, though it is not drawn itself; without it the bar would have no shape to
    // clip to.
    bar.GetSceneObject().AddComponent<Mask>()->showMaskGraphic = false;
    AddImage(bar, "square", WHITE);
    item->progressBar = &bar;
    // Has to stay under the bar to be clipped by it. As a sibling it would cover the whole picture
    // regardless of progress.
    RectTransform& silhouette = Node("mask", &bar.GetSceneObject());
    silhouette.Stretch();
    item->mask = AddImage(silhouette, "", WHITE);
    RectTransform& percent = Node("textProgress", item->holderProgress);
    // The same band as a card button (16 off the width, 104 high, 10 up), so the percentage stands
    // where the buttons appear once the card is unlocked.
    percent.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    percent.SetPivot({0.5f, 0.0f});
    percent.SetSizeDelta({-16.0f, CARD_BUTTON_HEIGHT});
    percent.SetAnchoredPosition({0.0f, 10.0f});
    item->textProgress = AddText(percent, BODY, FontWeight::BOLD, DARK);
    item->textProgress->SetTabularFigures(true);

    RectTransform& owned = Node("holderUnlocked", card);
    owned.Stretch();
    item->holderUnlocked = &owned.GetSceneObject();
    RectTransform& frame =
        Inset("unlockedImageHolder", item->holderUnlocked, CARD_MARGIN, CARD_PICTURE_BOTTOM, CARD_MARGIN, CARD_MARGIN);
    item->unlockedImageHolder = &frame;
    RectTransform& back = Node("iconBack", &frame.GetSceneObject());
    back.Stretch();
    AddImage(back, "panel", FRAME, true);
    RectTransform& icon = Inset("icon", &frame.GetSceneObject(), 6.0f, 6.0f, 6.0f, 6.0f);
    item->icon = AddImage(icon, "", WHITE);
    item->icon->SetPreserveAspect(true);
    // Three buttons in one place: the advert offer, its greyed form and the cut button. They
    // overlap completely, so one of them at a time should be active.
    item->buttonUnlock = CardButton(item->holderUnlocked, "buttonUnlock", ADVERT, "advert", item->textUnlock);
    item->buttonUnlockDisabled =
        CardButton(item->holderUnlocked, "buttonUnlockDisabled", DISABLED, "advert", item->textUnlockDisabled);
    item->buttonCut = CardButton(item->holderUnlocked, "buttonCut", ACCENT, "", item->textCut);

    item->confetti = CardConfetti(card);
    item->audioUnlock = AudioClip::LoadAsset("sounds/win.wav");
    return card;
}

// Two kinds of page share the DialogGroup component. The "more" page gets a wrapped text and
// returns early without a grid; the other gets the grid and leaves `text` unset, so code that
// handles pages must allow for a null there.
SceneObject* BuildPage(SceneObject* parent, bool more) {
    RectTransform& root = Node(more ? "DialogGroupMore" : "DialogGroup", parent);
    root.Stretch();
    auto* page = root.GetSceneObject().AddComponent<DialogGroup>();
    if (more) {
        RectTransform& text = Inset("text", &root.GetSceneObject(), 72.0f, 0.0f, 72.0f, 0.0f);
        page->text = AddText(text, HEADING, FontWeight::BOLD, WHITE, true);
        return &root.GetSceneObject();
    }
    auto* grid = root.GetSceneObject().AddComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FIXED_COLUMN_COUNT;
    grid->constraintCount = 3;
    // On the reference screen the safe area is 1080 - 2 * 48 = 984 units wide; two gaps of 24
    // leave 936, or 312 for each of the three columns. Wider gaps or a fourth column have to be
    // weighed against the cell size.
    grid->spacing = {24.0f, 24.0f};
    grid->childAlignment = TextAnchor::MIDDLE_CENTER;
    grid->cellSize = {DialogGroup::CELL_WIDTH_MAX, DialogGroup::CELL_HEIGHT_MAX};
    return &root.GetSceneObject();
}

// A faint dot with a bright one of the same size over it. The toggle drives the bright one as its
// graphic, so switching it on lights the dot and switching it off leaves the faint one.
SceneObject* BuildIndicator(SceneObject* parent) {
    RectTransform& root = Node("DialogGroupIndicator", parent);
    root.Place({0.5f, 0.5f}, {36.0f, 36.0f});
    root.GetSceneObject().AddComponent<PoolableUI>();
    AddImage(root, "page_dot", {1.0f, 1.0f, 1.0f, 0.35f}, true);
    RectTransform& on = Node("on", &root.GetSceneObject());
    on.Stretch();
    Image* bright = AddImage(on, "page_dot", WHITE, true);
    auto* toggle = root.GetSceneObject().AddComponent<Toggle>();
    toggle->SetGraphic(bright);
    // A dot shows the page; it is not a control.
    toggle->SetInteractable(false);
    return &root.GetSceneObject();
}

// Shared frame of the two paged dialogs. T needs no common base for this, but it must have the
// fields filled in below (canvasGroup, textTitle, ButtonExit, scroller, pageContainer,
// indicatorContainer, indicatorGroup); a missing one fails to compile.
template <typename T>
SceneObject* BuildPaged(SceneObject* parent, const std::string& name) {
    RectTransform& root = Node(name, parent);
    root.Stretch();
    auto* d = root.GetSceneObject().AddComponent<T>();
    d->canvasGroup = root.GetSceneObject().AddComponent<CanvasGroup>();
    SceneObject* r = &root.GetSceneObject();
    RectTransform& back = Node("back", r);
    back.Stretch();
    // Takes touches over the whole dialog, so that a tap beside the cards does not reach the menu
    // underneath. It is stretched over the root and not over the safe area, so it also covers the
    // screen's edges.
    AddImage(back, "square", BACKDROP, false, true);

    // On the reference screen this leaves 984 x 1704 units; the title, exit button, pages and dots
    // are all laid out inside it.
    RectTransform& safe = Inset("safe", r, SAFE_SIDE, SAFE_BOTTOM, SAFE_SIDE, SAFE_TOP);
    SceneObject* s = &safe.GetSceneObject();
    RectTransform& title = Node("textTitle", s);
    title.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    title.SetPivot({0.5f, 1.0f});
    // Room for the exit button plus 24 units is taken off both sides, not just the left, so the
    // title stays centred: 984 - 2 * 156 = 672 units.
    title.SetSizeDelta({-2.0f * (TOUCH + 24.0f), TOUCH});
    d->textTitle = AddText(title, TITLE, FontWeight::BOLD, WHITE);

    RectTransform& exit = Node("ButtonExit", s);
    // Top left: the coin counter is drawn over the top right corner while the shop is open.
    exit.Place({0.0f, 1.0f}, {TOUCH, TOUCH});
    // A fully transparent image that still takes touches. It makes the whole 132 unit square
    // react, while the cross drawn in it measures 72.
    Image* hit = AddImage(exit, "", {1.0f, 1.0f, 1.0f, 0.0f}, false, true);
    auto* button = exit.GetSceneObject().AddComponent<Button>();
    button->targetGraphic = hit;
    RectTransform& cross = Node("icon", &exit.GetSceneObject());
    cross.Place({0.5f, 0.5f}, {ICON * 0.75f, ICON * 0.75f});
    AddImage(cross, "close", WHITE);
    auto* exitBase = exit.GetSceneObject().AddComponent<ButtonBase>();
    exitBase->button = button;
    // The cross shrinks on a press, not the button's node, so the touch area keeps its size under
    // the finger.
    exitBase->ScaleOnPress = &cross;
    d->ButtonExit = exitBase;

    constexpr float DOTS = 60.0f;
    // Leaves 60 + 24 = 84 units below for the dots and 132 + 24 = 156 above for the title row; of
    // the safe area's 1704 units 1464 remain for the pages.
    RectTransform& view = Inset("scroller", s, 0.0f, DOTS + 24.0f, 0.0f, TOUCH + 24.0f);
    // Does two jobs without being seen: it catches a drag that starts between the cards, and it
    // gives the mask below the shape to which the pages are clipped.
    AddImage(view, "square", {1.0f, 1.0f, 1.0f, 0.0f}, false, true);
    view.GetSceneObject().AddComponent<Mask>()->showMaskGraphic = false;
    d->scroller = view.GetSceneObject().AddComponent<ScrollRect>();
    d->scroller->vertical = false;
    d->scroller->movementType = ScrollRect::MovementType::ELASTIC;
    RectTransform& pages = Node("pageContainer", &view.GetSceneObject());
    pages.Stretch();
    d->scroller->SetContent(&pages);
    d->pageContainer = &pages;

    RectTransform& dots = Node("indicatorContainer", s);
    dots.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    dots.SetPivot({0.5f, 0.0f});
    dots.SetSizeDelta({0.0f, DOTS});
    auto* row = dots.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    row->spacing = 24.0f;
    // The row spaces the dots without resizing them, so they keep their own 36 units. Five dots
    // take 5 * 36 + 4 * 24 = 276 units, centred under the pages.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = TextAnchor::MIDDLE_CENTER;
    d->indicatorContainer = &dots;
    d->indicatorGroup = dots.GetSceneObject().AddComponent<ToggleGroup>();
    return r;
}

SceneObject* BuildMysteryUnlocked(SceneObject* parent) {
    RectTransform& root = Node("DialogMysteryUnlocked", parent);
    root.Place({0.5f, 0.5f}, {840.0f, 420.0f});
    auto* d = root.GetSceneObject().AddComponent<DialogMysteryUnlocked>();
    d->canvasGroup = root.GetSceneObject().AddComponent<CanvasGroup>();
    // An announcement: touches go through it to the level.
    d->canvasGroup->SetBlocksRaycasts(false);
    SceneObject* r = &root.GetSceneObject();
    RectTransform& back = Node("background", r);
    back.Stretch();
    d->background = AddImage(back, "panel", WHITE, true);
    RectTransform& content = Node("content", r);
    content.Stretch();
    // The shadow, panel, star and title hang on this node, so they can be moved or scaled as one,
    // apart from the background.
    d->content = &content;
    RectTransform& shadow = Node("shadow", &content.GetSceneObject());
    shadow.Stretch();
    // 24 units larger than the panel, so 12 on each side; moved down by 8 it shows 20 below the
    // panel and 4 above. It is built before the panel so that it lies behind it.
    shadow.SetSizeDelta({24.0f, 24.0f});
    shadow.SetAnchoredPosition({0.0f, -8.0f});
    AddImage(shadow, "shadow_panel", {0.0f, 0.0f, 0.0f, 0.25f}, true);
    RectTransform& panel = Node("panel", &content.GetSceneObject());
    panel.Stretch();
    AddImage(panel, "panel", WHITE, true);
    RectTransform& star = Node("star", &content.GetSceneObject());
    star.Place({0.5f, 1.0f}, {ICON * 1.5f, ICON * 1.5f}, {0.0f, -36.0f});
    AddImage(star, "star", {1.0f, 0.78f, 0.18f, 1.0f});
    // The top margin clears the star: its offset of 36, its size of 144 and a gap of 12 make 192.
    // Of the panel's 420 units that leaves 192 for the wrapped title once the 36 at the bottom are
    // taken off.
    RectTransform& title =
        Inset("textTitle", &content.GetSceneObject(), 48.0f, 36.0f, 48.0f, 36.0f + ICON * 1.5f + 12.0f);
    d->textTitle = AddText(title, HEADING, FontWeight::BOLD, DARK, true);
    d->textGradient = title.GetSceneObject().AddComponent<GradientEffect>();
    d->textGradient->StartColor = {0.85f, 0.35f, 0.15f, 1.0f};
    d->textGradient->EndColor = {0.55f, 0.2f, 0.75f, 1.0f};
    return r;
}

}  // namespace

// May be called from several places; after the first call it does nothing. The builders that take
// more than a parent are wrapped in lambdas which fix the name or the kind of page.
void CollectionTemplates::Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    Templates::Register("DialogBlade", [](SceneObject* p) { return BuildPaged<DialogBlade>(p, "DialogBlade"); });
    Templates::Register("DialogMystery", [](SceneObject* p) { return BuildPaged<DialogMystery>(p, "DialogMystery"); });
    Templates::Register("DialogBladeItem", BuildBladeItem);
    Templates::Register("DialogMysteryItem", BuildMysteryItem);
    Templates::Register("DialogGroup", [](SceneObject* p) { return BuildPage(p, false); });
    Templates::Register("DialogGroupMore", [](SceneObject* p) { return BuildPage(p, true); });
    Templates::Register("DialogGroupIndicator", BuildIndicator);
    Templates::Register("DialogMysteryUnlocked", BuildMysteryUnlocked);
}

// Uses the same eight names as Register. A template that is renamed or added there needs the same
// change here, or the pool and the template no longer match.
std::vector<PoolDefinition> CollectionTemplates::Pools() {
    return {PoolDefinition::Of("DialogBlade", 0, 1),           PoolDefinition::Of("DialogMystery", 0, 1),
            PoolDefinition::Of("DialogMysteryUnlocked", 0, 1), PoolDefinition::Of("DialogBladeItem", 0, 36),
            PoolDefinition::Of("DialogMysteryItem", 0, 36),    PoolDefinition::Of("DialogGroup", 0, 8),
            PoolDefinition::Of("DialogGroupMore", 0, 2),       PoolDefinition::Of("DialogGroupIndicator", 0, 10)};
}
