/*
 * Builds a small dialog with one button per group and reports the chosen group through a callback.
 * The dialog is made from a registered template; Init gives it a callback and makes it
 * transparent, and the show and hide hooks then fade it next to what the base class does. One
 * tween handle serves both fades, so each hook stops the previous fade before starting its own. A
 * tap passes the group on and hides the dialog.
 */
#include "debug/DialogABDebug.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr float FADE_DELAY = 0.3f;
constexpr float FADE_TIME = 0.2f;

Text* Label(RectTransform& rt, const std::string& text, float size, const glm::vec4& color) {
    auto* t = rt.GetSceneObject().AddComponent<Text>();
    TextSettings s;
    s.fontSize = size;
    s.weight = FontWeight::BOLD;
    t->SetSettings(s);
    t->SetText(text);
    t->SetColor(color);
    t->raycastTarget = false;
    return t;
}

SceneObject* BuildDialog(SceneObject* parent) {
    RectTransform& root = Canvas::CreateNode("DialogABDebug", parent);
    root.Place({0.5f, 0.5f}, {720.0f, 420.0f});
    auto* d = root.GetSceneObject().AddComponent<DialogABDebug>();
    d->canvasGroup = root.GetSceneObject().AddComponent<CanvasGroup>();
    auto* back = root.GetSceneObject().AddComponent<Image>();
    back->SetSprite("panel");
    back->type = Image::Type::SLICED;
    back->SetColor({0.10f, 0.11f, 0.14f, 0.95f});
    RectTransform& title = Canvas::CreateNode("title", &root.GetSceneObject());
    title.Place({0.5f, 1.0f}, {640.0f, 96.0f}, {0.0f, -36.0f});
    Label(title, "A/B test group", 52.0f, glm::vec4(1.0f));
    int i = 0;
    for (const char* group : DialogABDebug::GROUPS) {
        RectTransform& b = Canvas::CreateNode(std::string("button") + group, &root.GetSceneObject());
        // The centres lie at x = -210, 0 and 210. With buttons 180 wide that leaves gaps of 30,
        // and the outer edges at 300 either side stay inside the panel's half width of 360. A
        // fourth group would need a new spacing.
        b.Place({0.5f, 0.0f}, {180.0f, 132.0f}, {-210.0f + 210.0f * static_cast<float>(i++), 60.0f});
        auto* face = b.GetSceneObject().AddComponent<Image>();
        face->SetSprite("capsule");
        face->type = Image::Type::SLICED;
        face->SetColor({0.27f, 0.45f, 0.85f, 1.0f});
        auto* button = b.GetSceneObject().AddComponent<Button>();
        std::string g = group;
        button->OnClick.Add([d, g] { d->OnClick(g); });
        RectTransform& label = Canvas::CreateNode("label", &b.GetSceneObject());
        label.Stretch();
        Label(label, group, 52.0f, glm::vec4(1.0f));
    }
    return &root.GetSceneObject();
}

}  // namespace

void DialogABDebug::RegisterTemplate() {
    static const bool registered = [] {
        Templates::Register("DialogABDebug", BuildDialog);
        return true;
    }();
    (void)registered;
}

// Replaces any callback from an earlier use and resets the opacity, so a dialog that is used again
// starts like a new one.
DialogABDebug* DialogABDebug::Init(Callback value) {
    shadeOpacity = 0.0f;
    callback = std::move(value);
    Center();
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    DialogBase::Init();
    return this;
}

void DialogABDebug::OnShowStart() {
    DialogBase::OnShowStart();
    // A fade that is still running would write the same opacity as the new one.
    fade.Kill();
    if (!canvasGroup) return;
    CanvasGroup* group = canvasGroup;
    // Starts from whatever the opacity is at that time. After the delay of 0.3 and the fade of 0.2
    // the dialog is fully visible 0.5 seconds after the show starts.
    fade =
        Tweens::To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 1.0f, FADE_TIME)
            .SetDelay(FADE_DELAY)
            .SetTarget(this);
}

void DialogABDebug::OnHideStart() {
    DialogBase::OnHideStart();
    // Also drops a fade-in that is still waiting out its delay, which would otherwise bring the
    // dialog back while it hides. The fade-out has no delay.
    fade.Kill();
    if (!canvasGroup) return;
    CanvasGroup* group = canvasGroup;
    fade =
        Tweens::To<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.0f, FADE_TIME)
            .SetTarget(this);
}

void DialogABDebug::OnClick(const std::string& group) {
    if (callback) {
        // Forgotten before the call: a second tap while fading out hands back nothing.
        Callback once = std::move(callback);
        // A moved-from std::function is left in an unspecified state, so it has to be emptied
        // explicitly for the check above to work on the next tap.
        callback = nullptr;
        once(group);
    }
    Hide();
}

void DialogABDebug::Destroy() {
    callback = nullptr;
    // The tween's lambdas hold a plain pointer to the canvas group, so the fade stops before the
    // base class takes the dialog down.
    fade.Kill();
    DialogBase::Destroy();
}
