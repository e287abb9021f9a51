/*
 * Feeds each frame's length to the meter, logs the meter's periodic report and refreshes a small
 * text in the corner. The canvas is created at the first refresh and again whenever its text has
 * gone.
 */
#include "platform/app/FrameTimeDisplay.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

Text* FrameTimeDisplay::EnsureText() {
    if (Text* t = text.Get()) return t;
    // The text can vanish while its canvas remains; the old canvas goes first so that two never
    // overlap.
    if (SceneObject* old = root.Get()) SceneObject::Destroy(old);
    SceneObject* o = SceneObject::Create("FrameTimeDisplay");
    SceneObject::DontDestroyOnLoad(o);
    o->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
    o->AddComponent<CanvasScaler>();
    // Reference units (1080 x 1920): a line along the top left corner, above the game's own
    // top bar (the bottom edge is where a banner goes).
    RectTransform& rt = Canvas::CreateNode("FrameTime", o);
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt.SetPivot({0.0f, 1.0f});
    rt.SetSizeDelta({720.0f, 48.0f});
    rt.SetAnchoredPosition({16.0f, -8.0f});
    auto* t = rt.GetSceneObject().AddComponent<Text>();
    t->SetFontSize(32.0f);
    t->SetAlignment(TextAnchor::UPPER_LEFT);
    t->SetWrap(false);
    t->SetTabularFigures(true);
    t->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    t->SetOutline({0.0f, 0.0f, 0.0f, 0.8f}, 2.0f);
    t->SetRaycastTarget(false);
    root = o;
    text = t;
    return t;
}

void FrameTimeDisplay::Frame(double now, double frameMs) {
    meter.Add(now, frameMs);
    // The report comes before the refresh limit below, which would otherwise skip it on most
    // frames.
    if (FrameTimeMeter::Summary r = meter.TakeReport(now); r.frames > 0) {
        Log::Info("#FrameTime# last " + std::to_string(static_cast<int>(FrameTimeMeter::REPORT_SECONDS)) +
                  " s: " + std::to_string(r.frames) + " frames, " + FrameTimeMeter::Format(r));
    }
    // lastRefresh starts negative, so the first frame shows a text at once. At 60 fps roughly
    // every 15th frame then changes it.
    if (lastRefresh >= 0.0 && now - lastRefresh < REFRESH_SECONDS) return;
    lastRefresh = now;
    if (Text* t = EnsureText()) t->SetText("frame " + FrameTimeMeter::Format(meter.LastSecond()));
}

std::string FrameTimeDisplay::Shown() const {
    Text* t = text.Get();
    return t ? t->GetText() : std::string();
}
