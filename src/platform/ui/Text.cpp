/*
 * Turns a string and its settings into tinted glyph quads. Setters store a value and mark the
 * layout dirty; the two layout-input methods then measure into `preferred`, and PopulateMesh lays
 * the text out in the real rectangle. That pass refreshes `layout`, `quadChars` and
 * `atlasGeneration` together, since the quads are only valid for the atlas generation they were
 * built from.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    SetLayoutDirty();
}

void Text::SetSettings(const TextSettings& value) {
    settings = value;
    SetLayoutDirty();
}

void Text::SetFontSize(float size) {
    settings.fontSize = size;
    SetLayoutDirty();
}

void Text::SetAlignment(TextAnchor anchor) {
    settings.alignment = anchor;
    SetLayoutDirty();
}

void Text::SetWeight(FontWeight weight) {
    settings.weight = weight;
    SetLayoutDirty();
}

void Text::SetWrap(bool wrap) {
    settings.wrap = wrap;
    SetLayoutDirty();
}

void Text::SetBestFit(float minSize, float maxSize) {
    settings.bestFit = maxSize > 0.0f;
    // Keeps the range ordered: (40, 30) is stored as 30 to 30.
    settings.minSize = std::min(minSize, maxSize);
    settings.maxSize = maxSize;
    SetLayoutDirty();
}

void Text::SetLanguage(std::string language) {
    settings.language = std::move(language);
    SetLayoutDirty();
}

void Text::SetTabularFigures(bool on) {
    settings.tabularFigures = on;
    SetLayoutDirty();
}

void Text::SetOutline(const glm::vec4& lineColor, float width) {
    outline = {width > 0.0f, lineColor, {width, width}};
    SetLayoutDirty();
}

void Text::SetShadow(const glm::vec4& shadowColor, glm::vec2 distance) {
    shadow = {true, shadowColor, distance};
    SetLayoutDirty();
}

bool Text::MeshStale() const {
    // Quads hold atlas rectangles, which no longer match once the atlas has started over.
    return atlasGeneration != GlyphAtlas::Default().Generation();
}

void Text::AddGlyphs(UiMesh& mesh, glm::vec2 origin, glm::vec2 offset, const glm::vec4& tint) {
    for (const GlyphQuad& q : layout.quads) {
        glm::vec2 a = origin + q.min + offset, b = origin + q.max + offset;
        // Atlas rows run from the top: the quad's top edge shows row y.
        glm::vec2 uvMin(q.atlasRect.x, q.atlasRect.y + q.atlasRect.w),
            uvMax(q.atlasRect.x + q.atlasRect.z, q.atlasRect.y);
        mesh.AddQuad(a, b, uvMin, uvMax, tint);
        // One entry per quad, in step with the mesh, for shadow and outline copies too.
        quadChars.push_back(q.charIndex);
    }
}

void Text::PopulateMesh(UiMesh& mesh, float pixelsPerUnit) {
    // Cleared before the early returns, so an empty mesh leaves no old indices behind.
    quadChars.clear();
    RectTransform* rt = Rect();
    if (!rt) return;
    UiRect r = rt->GetRect();
    layout = TextLayout::Layout(text, settings, r.Size(), pixelsPerUnit, GlyphAtlas::Default(), FontLibrary::Default());
    // After the layout: a layout that made the atlas start over already has the new rectangles.
    atlasGeneration = GlyphAtlas::Default().Generation();
    if (layout.quads.empty()) return;
    // The block's corner on a whole screen pixel keeps glyphs crisp.
    glm::vec2 origin = r.Min();
    // At 2 pixels per unit, 10.3 becomes 20.6, rounds to 21 and gives 10.5.
    if (pixelsPerUnit > 0) origin = glm::round(origin * pixelsPerUnit) / pixelsPerUnit;
    // Multiplying by the text's alpha makes the shadow fade along with it.
    if (shadow.enabled) AddGlyphs(mesh, origin, shadow.distance, shadow.color * glm::vec4(1, 1, 1, color.a));
    if (outline.enabled) {
        float d = outline.distance.x;
        // Eight copies around the text; 0.7071 keeps the diagonals at distance d too: for d = 2,
        // about (1.41, 1.41).
        for (glm::vec2 o :
             {glm::vec2(-d, 0), glm::vec2(d, 0), glm::vec2(0, -d), glm::vec2(0, d), glm::vec2(-d, -d) * 0.7071f,
              glm::vec2(d, d) * 0.7071f, glm::vec2(-d, d) * 0.7071f, glm::vec2(d, -d) * 0.7071f})
            AddGlyphs(mesh, origin, o, outline.color * glm::vec4(1, 1, 1, color.a));
    }
    AddGlyphs(mesh, origin, {0, 0}, color);
}

void Text::CalculateLayoutInputHorizontal() {
    // A maximum width of 0 measures unwrapped, so only mandatory breaks split lines.
    preferred.x = TextLayout::Measure(text, settings, 0.0f, FontLibrary::Default()).x;
}

void Text::CalculateLayoutInputVertical() {
    RectTransform* rt = Rect();
    float width = rt ? rt->GetRect().width : 0.0f;
    // Wrapped height depends on the current width, so the width must be set first; 0 measures
    // unwrapped.
    preferred.y = TextLayout::Measure(text, settings, width, FontLibrary::Default()).y;
}
