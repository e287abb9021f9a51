/*
 * Makes the characters of a neighbouring text grow in one after another. Init lays the text out
 * and queues a timed entry per character. Step, run once by Init and then by Update, turns elapsed
 * time into scales and marks the text's vertices dirty, and ModifyMesh applies those scales to the
 * glyph quads. Disabling the component ends the effect, since CharacterScale then answers 1.
 */
#include "ui/TextAnim.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

float OutQuad(float u) {
    return u * (2.0f - u);
}

}  // namespace

::Text* TextAnim::Text() const {
    if (!text) text = GetSceneObject().GetComponent<::Text>();
    return text;
}

void TextAnim::Init(const std::string& value, float delay, float time) {
    ::Text* t = Text();
    Init(value, delay, time, t ? t->Color() : glm::vec4(1.0f));
}

void TextAnim::Init(const std::string& value, float delay, float time, const glm::vec4& color) {
    SetEnabled(true);
    data.clear();
    ::Text* t = Text();
    if (!t) {
        LogWarning("no text beside the animation on " + GetSceneObject().Name());
        SetEnabled(false);
        return;
    }
    // A fade left over from FadeOut has the text as its target and would go on lowering the new
    // text's alpha.
    Tweens::Kill(t);
    t->SetText(value);
    t->SetColor(color);
    // The glyphs must be laid out now to know which characters are drawn at all.
    Canvas* canvas = t->Rect() ? t->Rect()->GetCanvas() : nullptr;
    if (canvas) {
        canvas->UpdateCanvas(true);
        t->GetMesh(canvas->ScaleFactor());
    }
    int n = t->CharacterCount();
    visible.assign(static_cast<size_t>(std::max(0, n)), false);
    scales.assign(visible.size(), 1.0f);
    for (int c : t->QuadCharacters()) {
        if (c >= 0 && c < n) visible[static_cast<size_t>(c)] = true;
    }
    for (int i = 0; i < n; ++i) {
        // Starts are spread over START_SPAN of the time: with time 1, delay 0 and four characters
        // they fall at 0, 0.15, 0.3 and 0.45, and the last character is grown at 0.85. The entry's
        // clock begins at minus its start, so growth sets in when it passes zero.
        float start = time * START_SPAN * static_cast<float>(i) / static_cast<float>(n) + delay;
        data.push_back({i, -start, time * GROW_SPAN});
    }
    // The scales are still all 1 here; without this step the text could be drawn full size before
    // its first Update.
    Step(Time::DeltaTime());
}

void TextAnim::Update() {
    Step(Time::DeltaTime());
}

void TextAnim::Step(float dt) {
    bool written = false;
    bool anyVisibleLeft = false;
    // Runs backwards so that erasing entry k shifts only entries already handled.
    for (size_t k = data.size(); k-- > 0;) {
        Data& e = data[k];
        e.time = std::min(e.time + dt, e.duration);
        bool shown = e.idx >= 0 && static_cast<size_t>(e.idx) < visible.size() && visible[static_cast<size_t>(e.idx)];
        // A waiting character has negative time and is held at scale 0; halfway through its growth
        // it is already at 0.75.
        float s = e.duration > 0.0f ? OutQuad(std::max(0.0f, e.time) / e.duration) : 1.0f;
        if (shown) {
            scales[static_cast<size_t>(e.idx)] = s;
            written = true;
        }
        if (e.time >= e.duration) {
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(k));
        } else if (shown) {
            anyVisibleLeft = true;
        }
    }
    if (written) {
        if (::Text* t = Text()) t->SetVerticesDirty();
    }
    if (data.empty() || !anyVisibleLeft) SetEnabled(false);
}

float TextAnim::CharacterScale(int idx) const {
    if (!Enabled() || idx < 0 || static_cast<size_t>(idx) >= scales.size()) return 1.0f;
    return scales[static_cast<size_t>(idx)];
}

void TextAnim::ModifyMesh(Graphic& graphic, UiMesh& mesh) {
    ::Text* t = Text();
    if (!t || &graphic != t) return;
    const std::vector<int>& chars = t->QuadCharacters();
    size_t quads = std::min(chars.size(), mesh.vertices.size() / 4);
    for (size_t q = 0; q < quads; ++q) {
        float s = CharacterScale(chars[q]);
        if (s == 1.0f) continue;
        UiVertex* v = &mesh.vertices[q * 4];
        // Corners 0 and 2 are opposite, so their midpoint is the quad's centre.
        glm::vec2 centre = (v[0].position + v[2].position) * 0.5f;
        for (int c = 0; c < 4; ++c) v[c].position = centre + (v[c].position - centre) * s;
    }
}

void TextAnim::FadeOut(float delay) {
    ::Text* t = Text();
    if (!t) return;
    Tweens::To<float>([t] { return t->Color().a; },
                      [t](float a) {
                          glm::vec4 c = t->Color();
                          c.a = a;
                          t->SetColor(c);
                      },
                      0.0f, FADE_TIME)
        .SetDelay(delay)
        .SetTarget(t);
}

void TextAnim::Destroy() {
    if (::Text* t = Text()) Tweens::Kill(t);
    data.clear();
    visible.clear();
    scales.clear();
    SetEnabled(false);
}
