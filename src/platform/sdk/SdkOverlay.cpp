/*
 * Runs one SDK screen from opening to its single closing report. Open arms the countdown, Update
 * advances it on unscaled time and hands each frame to the view hook, and Close, Choose, Dismiss
 * and the auto-close all end in Finish. Finish clears `open`, which those paths check first, so an
 * ending does not run twice; OnDestroy makes the report instead when the scene object goes first.
 */
#include "platform/sdk/SdkOverlay.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkTexts.h"

#include <algorithm>

namespace MoxaP {

// A countdown of zero or less counts as completed at once, so such an interstitial can be closed
// from its first frame.
void SdkOverlay::Open() {
    remaining = countdown;
    completed = countdown <= 0.0f;
    if (BuildView) BuildView(*this);
}

std::string SdkOverlay::ShownTitle() const {
    return titleKey.empty() ? title : SdkTexts::Get(titleKey, title);
}
std::string SdkOverlay::ShownBody() const {
    return bodyKey.empty() ? body : SdkTexts::Get(bodyKey, body);
}
std::string SdkOverlay::ShownLabel(size_t choice) const {
    if (choice >= choices.size()) return {};
    const Choice& c = choices[choice];
    return c.key.empty() ? c.label : SdkTexts::Get(c.key, c.label);
}

bool SdkOverlay::CanClose() const {
    if (!open) return false;
    if (kind == Kind::INTERSTITIAL) return completed;
    return true;
}

void SdkOverlay::Update() {
    if (!open) return;
    if (!completed) {
        elapsed += Time::UnscaledDeltaTime();
        // With a countdown of 3 and 3.2 seconds elapsed this clamps to 0, which completes the
        // overlay in the same frame.
        remaining = std::max(0.0f, countdown - elapsed);
        if (remaining <= 0.0f) completed = true;
    }
    if (UpdateView) UpdateView(*this);
    if (completed && autoClose && (kind == Kind::INTERSTITIAL || kind == Kind::REWARDED)) Finish("close");
}

bool SdkOverlay::Close() {
    if (!CanClose()) return false;
    Finish("close");
    return true;
}

bool SdkOverlay::Choose(const std::string& id) {
    if (!open) return false;
    // Goes through Close, so asking by id cannot skip an interstitial's countdown.
    if (id == "close") return Close();
    for (const Choice& c : choices) {
        if (c.id == id) {
            Finish(id);
            return true;
        }
    }
    return false;
}

void SdkOverlay::Dismiss() {
    if (open) Finish("");
}

// `open` drops before Destroy so that OnDestroy does not report a second time. The callback is
// moved to a local and run last, when the overlay already counts as closed.
void SdkOverlay::Finish(const std::string& choice) {
    open = false;
    Log::Info(std::string("#MoxaP# ") + ToString(kind) + " closed" + (choice.empty() ? "" : ": " + choice) +
              (kind == Kind::REWARDED ? (completed ? " (watched)" : " (early)") : ""));
    Closed callback = std::move(onClosed);
    onClosed = nullptr;
    SceneObject::Destroy(&GetSceneObject());
    if (callback) callback(choice, completed);
}

void SdkOverlay::OnDestroy() {
    // Destroyed with the scene or the SDK: the caller still hears once.
    if (open) {
        open = false;
        Closed callback = std::move(onClosed);
        onClosed = nullptr;
        if (callback) callback("", completed);
    }
}

const char* ToString(SdkOverlay::Kind kind) {
    switch (kind) {
    case SdkOverlay::Kind::INTERSTITIAL:
        return "interstitial";
    case SdkOverlay::Kind::REWARDED:
        return "rewarded";
    case SdkOverlay::Kind::CONSENT:
        return "consent";
    case SdkOverlay::Kind::RATING:
        return "rating";
    case SdkOverlay::Kind::CROSS_PROMO:
        return "cross-promotion";
    case SdkOverlay::Kind::PRIVACY:
        return "privacy";
    }
    return "overlay";
}

}  // namespace MoxaP
