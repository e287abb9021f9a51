/*
 * Builds the widget trees for SDK overlays and the banner strip, and keeps them in step with their
 * state. Install puts Build and Refresh into the overlay's static hooks: Open then calls Build
 * once and Update calls Refresh each frame. The two share no widget pointers; Refresh finds nodes
 * again by the names Build gave them, so a renamed node silently stops updating unless both sides
 * change. Taps go the other way, from button handlers into Close and Choose, which decide whether
 * the overlay ends.
 */
#include "platform/sdk/SdkViews.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/sdk/SdkTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace MoxaP {

namespace {

const glm::vec4 WHITE{1, 1, 1, 1};
const glm::vec4 INK{0.13f, 0.13f, 0.16f, 1.0f};
const glm::vec4 ACCENT{0.16f, 0.55f, 0.95f, 1.0f};

// The canvas sits on a child object of its own, so callers can find it again by `name` under
// `parent`.
Canvas* MakeCanvas(SceneObject& parent, const std::string& name, int order) {
    SceneObject* root = SceneObject::Create(name, &parent);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    root->AddComponent<CanvasScaler>();
    return canvas;
}

// A null `sprite` leaves the image without one, showing just `color`, as the banner strip does. A
// named sprite is drawn sliced, so its corners keep their shape at different sizes.
Image* MakeImage(SceneObject& parent, const std::string& name, const char* sprite, glm::vec4 color, glm::vec2 anchor,
                 glm::vec2 size, glm::vec2 pos) {
    RectTransform& rt = Canvas::CreateNode(name, &parent);
    rt.Place(anchor, size, pos);
    auto* img = rt.GetSceneObject().AddComponent<Image>();
    if (sprite) {
        img->SetSprite(sprite);
        img->SetType(Image::Type::SLICED);
    }
    img->SetColor(color);
    return img;
}

// Best fit lets a long translation shrink to three quarters of `size` before it overflows: a 52
// point label may go down to 39. The text is no raycast target, so a tap on a button's label
// reaches the button behind it.
Text* MakeText(SceneObject& parent, const std::string& name, const std::string& text, float size, bool bold,
               glm::vec4 color, glm::vec2 anchor, glm::vec2 box, glm::vec2 pos) {
    RectTransform& rt = Canvas::CreateNode(name, &parent);
    rt.Place(anchor, box, pos);
    auto* t = rt.GetSceneObject().AddComponent<Text>();
    t->SetFontSize(size);
    t->SetWeight(bold ? FontWeight::BOLD : FontWeight::REGULAR);
    t->SetAlignment(TextAnchor::MIDDLE_CENTER);
    t->SetWrap(true);
    t->SetBestFit(size * 0.75f, size);
    t->SetColor(color);
    t->SetRaycastTarget(false);
    t->SetText(text);
    return t;
}

// The label is a child named "Label", which RefreshTexts looks up to change the language. Its box
// is 48 narrower and 12 lower than the button, so a 700 by 150 button leaves 652 by 138 for the
// text.
Button* MakeButton(SceneObject& parent, const std::string& name, const std::string& label, glm::vec4 color,
                   glm::vec2 anchor, glm::vec2 size, glm::vec2 pos, std::function<void()> onClick) {
    Image* back = MakeImage(parent, name, "capsule", color, anchor, size, pos);
    auto* b = back->GetSceneObject().AddComponent<Button>();
    MakeText(back->GetSceneObject(), "Label", label, 52.0f, true, WHITE, {0.5f, 0.5f}, size - glm::vec2(48, 12),
             {0, 0});
    b->OnClick.Add(std::move(onClick));
    return b;
}

const glm::vec4 CLOSE_WAITING{1, 1, 1, 0.18f};

// The advert's close button: live and solid once the advert may close, a countdown ring before.
void ShowCloseState(const SdkOverlay& o, SceneObject& close) {
    // For a rewarded advert this holds as long as it is open, so its close button is live from the
    // start; the waiting look appears on interstitials.
    bool live = o.CanClose();
    // Here and below a value is set just when it differs, because Refresh comes through every
    // frame and the state changes rarely.
    if (auto* button = close.GetComponent<Button>(); button && button->interactable != live)
        button->SetInteractable(live);
    if (auto* disc = close.GetComponent<Image>()) {
        glm::vec4 color = live ? WHITE : CLOSE_WAITING;
        if (disc->Color() != color) disc->SetColor(color);
    }
    if (Transform* icon = close.GetTransform().Find("Icon"); icon && icon->GetSceneObject().ActiveSelf() != live)
        icon->GetSceneObject().SetActive(live);
    if (Transform* seconds = close.GetTransform().Find("Seconds")) {
        if (seconds->GetSceneObject().ActiveSelf() == live) seconds->GetSceneObject().SetActive(!live);
        auto* t = seconds->GetSceneObject().GetComponent<Text>();
        // Rounded up, so 2.1 seconds left reads 3 and the ring does not show 0 while time remains.
        std::string text = live ? "" : std::to_string(static_cast<int>(std::ceil(o.Remaining())));
        if (t && t->GetText() != text) t->SetText(text);
    }
}

bool IsAdvert(const SdkOverlay& o) {
    return o.kind == SdkOverlay::Kind::INTERSTITIAL || o.kind == SdkOverlay::Kind::REWARDED;
}

// Lays out either an advert, which returns early, or a prompt panel. Runs from Open after the
// countdown state is set, so the close button can be drawn in its right state at once.
void Build(SdkOverlay& o) {
    Canvas* canvas = MakeCanvas(o.GetSceneObject(), "OverlayCanvas", SdkViews::SORTING_ORDER);
    SceneObject& root = canvas->GetSceneObject();
    // Full screen and opaque for adverts; prompts dim the game behind them. Either way it takes
    // every touch.
    RectTransform& shade = Canvas::CreateNode("Shade", &root);
    // Anchored to all four corners with no size difference, the shade follows the canvas at
    // whatever size it has.
    shade.SetAnchors({0, 0}, {1, 1});
    shade.SetSizeDelta({0, 0});
    auto* shadeImage = shade.GetSceneObject().AddComponent<Image>();
    // The click handlers capture this reference instead of `&o` and test it on each click, so a
    // button that outlives its overlay does nothing.
    Ref<SdkOverlay> life(&o);
    if (IsAdvert(o)) {
        shadeImage->SetColor({0.08f, 0.09f, 0.12f, 1.0f});
        MakeImage(root, "AdIcon", "advert", {1, 1, 1, 0.9f}, {0.5f, 0.5f}, {360, 360}, {0, 240});
        // Within the safe area of the narrowest canvas (about 966 units wide).
        MakeText(root, "Title", o.ShownTitle(), 84.0f, true, WHITE, {0.5f, 0.5f}, {860, 140}, {0, -40});
        // Without an English body there is no "Body" node; RefreshTexts copes, since SetText
        // ignores a missing node.
        if (!o.body.empty())
            MakeText(root, "Body", o.ShownBody(), 44.0f, false, {0.85f, 0.85f, 0.9f, 1}, {0.5f, 0.5f}, {860, 140},
                     {0, -170});
        // Clear of the close button in the corner in every language.
        MakeText(root, "Countdown", "", 52.0f, true, WHITE, {0.5f, 1.0f}, {400, 120}, {0, -170});
        // Top right, inside the safe area. While it may not close yet the button is a faint ring
        // with the seconds left in it; then a solid white disc with a dark cross.
        Image* close = MakeImage(root, "Close", "circle", CLOSE_WAITING, {1.0f, 1.0f}, {132, 132}, {-120, -170});
        auto* closeButton = close->GetSceneObject().AddComponent<Button>();
        MakeImage(close->GetSceneObject(), "Icon", "close", INK, {0.5f, 0.5f}, {72, 72}, {0, 0})
            ->SetRaycastTarget(false);
        MakeText(close->GetSceneObject(), "Seconds", "", 44.0f, true, {1, 1, 1, 0.85f}, {0.5f, 0.5f}, {120, 120},
                 {0, 0});
        closeButton->OnClick.Add([life] {
            if (SdkOverlay* ov = life.Get()) ov->Close();
        });
        // Sets the seconds and the icon before the first Refresh; otherwise the cross would show
        // over an empty countdown.
        ShowCloseState(o, close->GetSceneObject());
        return;
    }
    shadeImage->SetColor({0, 0, 0, 0.55f});
    // The close button keeps the panel's top right corner; title, body and choices each have a
    // row of their own below it, so no text runs under a button.
    float height = 534.0f + 180.0f * static_cast<float>(o.choices.size());
    Image* panel = MakeImage(root, "Panel", "panel", WHITE, {0.5f, 0.5f}, {900, height}, {0, 0});
    SceneObject& p = panel->GetSceneObject();
    MakeText(p, "Title", o.ShownTitle(), 64.0f, true, INK, {0.5f, 1.0f}, {780, 120}, {0, -168});
    MakeText(p, "Body", o.ShownBody(), 44.0f, false, INK, {0.5f, 1.0f}, {780, 180}, {0, -300});
    float y = -504.0f;
    for (size_t i = 0; i < o.choices.size(); ++i) {
        // Copied, because the handler keeps the id after this loop variable and possibly the
        // `choices` entry are gone.
        std::string id = o.choices[i].id;
        MakeButton(p, "Choice" + std::to_string(i), o.ShownLabel(i),
                   i == 0 ? ACCENT : glm::vec4(0.55f, 0.58f, 0.64f, 1), {0.5f, 1.0f}, {700, 150}, {0, y}, [life, id] {
                       if (SdkOverlay* ov = life.Get()) ov->Choose(id);
                   });
        // The first button is placed at -504, the second at -684, which leaves 30 units between
        // buttons 150 high.
        y -= 180.0f;
    }
    Image* close = MakeImage(p, "Close", "circle", {0.9f, 0.9f, 0.92f, 1}, {1.0f, 1.0f}, {132, 132}, {-24, -24});
    close->GetSceneObject().AddComponent<Button>()->OnClick.Add([life] {
        if (SdkOverlay* ov = life.Get()) ov->Close();
    });
    MakeImage(close->GetSceneObject(), "Icon", "close", INK, {0.5f, 0.5f}, {72, 72}, {0, 0})->SetRaycastTarget(false);
}

// Accepts a null node and a node without a Text, so callers can pass the result of Find unchecked.
void SetText(Transform* node, const std::string& text) {
    auto* t = node ? node->GetSceneObject().GetComponent<Text>() : nullptr;
    if (t && t->GetText() != text) t->SetText(text);
}

// The texts follow the app's language, which may come or change while the screen is up.
void RefreshTexts(SdkOverlay& o, Transform& canvas) {
    // Adverts hang their texts directly on the canvas, prompts on the panel. Find is asked for
    // direct children by name here, so the holder must be the parent Build used.
    Transform* holder = IsAdvert(o) ? &canvas : canvas.Find("Panel");
    if (!holder) return;
    SetText(holder->Find("Title"), o.ShownTitle());
    SetText(holder->Find("Body"), o.ShownBody());
    for (size_t i = 0; i < o.choices.size(); ++i)
        if (Transform* choice = holder->Find("Choice" + std::to_string(i)))
            SetText(choice->Find("Label"), o.ShownLabel(i));
}

// An overlay opened before Install has no canvas, and nothing is drawn for it.
void Refresh(SdkOverlay& o) {
    Transform* canvas = o.GetTransform().Find("OverlayCanvas");
    if (!canvas) return;
    RefreshTexts(o, *canvas);
    if (!IsAdvert(o)) return;
    Transform* countdown = canvas->Find("Countdown");
    if (countdown) {
        auto* t = countdown->GetSceneObject().GetComponent<Text>();
        // Rounded up like the number in the close button, so the two agree.
        int seconds = static_cast<int>(std::ceil(o.Remaining()));
        // A completed rewarded advert announces the reward while a completed interstitial shows
        // nothing, its close button being live by then. Before that, both show the seconds through
        // their own text.
        std::string text =
            o.Completed()
                ? (o.kind == SdkOverlay::Kind::REWARDED ? SdkTexts::Get("sdk_ad_reward_earned", "Reward earned") : "")
            : o.kind == SdkOverlay::Kind::REWARDED
                ? SdkTexts::Get("sdk_ad_reward_in", "Reward in {0} s", std::to_string(seconds))
                : SdkTexts::Get("sdk_ad_close_in", "Close in {0} s", std::to_string(seconds));
        if (t && t->GetText() != text) t->SetText(text);
    }
    if (Transform* close = canvas->Find("Close")) ShowCloseState(o, close->GetSceneObject());
}

}  // namespace

// The hooks are static and shared by every overlay, so one call serves them all and a second call
// changes nothing.
void SdkViews::Install() {
    SdkOverlay::BuildView = Build;
    SdkOverlay::UpdateView = Refresh;
}

// The strip is built the first time it is shown and afterwards just switched on and off, so
// calling this repeatedly with the same state is cheap and adds no second canvas.
void SdkViews::UpdateBanner(SceneObject& parent, bool shown) {
    Transform* existing = parent.GetTransform().Find("BannerCanvas");
    if (!existing && !shown) return;
    if (!existing) {
        // One below the overlays (999 against 1000), so an open advert or prompt covers the strip.
        Canvas* canvas = MakeCanvas(parent, "BannerCanvas", SORTING_ORDER - 1);
        SceneObject& root = canvas->GetSceneObject();
        Image* strip =
            MakeImage(root, "Banner", nullptr, {0.10f, 0.11f, 0.14f, 0.96f}, {0.5f, 0.0f}, {1080, 120}, {0, 0});
        RectTransform& rt = *strip->GetSceneObject().GetComponent<RectTransform>();
        // Stretches the strip along the bottom edge: the width follows the parent and 120 is the
        // height. This replaces the fixed 1080 width given to MakeImage.
        rt.SetAnchors({0, 0}, {1, 0});
        rt.SetSizeDelta({0, 120});
        MakeText(strip->GetSceneObject(), "Label", "", 34.0f, true, {0.9f, 0.9f, 0.95f, 1}, {0.5f, 0.5f}, {900, 100},
                 {0, 0});
        existing = &root.GetTransform();
    }
    // The label follows the app's language, which may change while the strip shows.
    Transform* strip = existing->Find("Banner");
    if (Transform* label = strip ? strip->Find("Label") : nullptr)
        if (auto* t = label->GetSceneObject().GetComponent<Text>()) {
            std::string text = SdkTexts::Get("sdk_ad_title", "Advertisement");
            if (t->GetText() != text) t->SetText(text);
        }
    if (existing->GetSceneObject().ActiveSelf() != shown) existing->GetSceneObject().SetActive(shown);
}

}  // namespace MoxaP
