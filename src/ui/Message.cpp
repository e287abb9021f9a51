/*
 * Shows one line of text on a timer and then returns itself to the pool. Init resets what the last
 * use left behind, picks the text and queues a fade in and a delayed fade out, whose completion
 * calls Destroy. The translations table is static, so all messages share it.
 */
#include "ui/Message.h"

#include "content/Translations.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/TextAnim.h"

Message* Message::Init(const std::string& value, const glm::vec4& color) {
    // A fade out left from the previous use would call Destroy in the middle of the new message.
    fadeIn.Kill();
    fadeOut.Kill();
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    if (RectTransform* rt = LayoutRect()) rt->Stretch();
    std::string text = value;
    if (text.empty()) {
        auto random = translations ? translations->GetGroupRandom() : std::nullopt;
        text = random && !random->empty() ? *random : std::string(FALLBACK_TEXT);
    }
    if (description) {
        Transform& t = description->GetTransform();
        t.SetLocalScale(glm::vec3(1.0f));
        if (RectTransform* rt = description->LayoutRect()) rt->SetAnchoredPosition({0.0f, 0.0f});
        description->Init(text, 0.0f, POP_TIME, color);
    }
    if (canvasGroup) {
        CanvasGroup* g = canvasGroup;
        fadeIn = Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, 1.0f, FADE_TIME)
                     .SetTarget(this);
        // The fade out starts at 0.2 + 1.1 = 1.3 s and ends at 1.5 s.
        fadeOut = Tweens::To<float>([g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, 0.0f, FADE_TIME)
                      .SetDelay(FADE_TIME + SHOWN_TIME)
                      .SetTarget(this)
                      .OnComplete([this] { Destroy(); });
    } else {
        // With no canvas group to fade, a plain timer keeps the same lifetime: 0.2 * 2 + 1.1 = 1.5
        // s.
        fadeOut = Tweens::DelayedCall(FADE_TIME * 2.0f + SHOWN_TIME, [this] { Destroy(); }).SetTarget(this);
    }
    return this;
}

void Message::Destroy() {
    fadeIn.Kill();
    fadeOut.Kill();
    Tweens::Kill(this);
    if (description) {
        description->Destroy();
        description->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    Quillfen::Utils::PoolableUI::Destroy();
}
