#pragma once
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/TextLayout.h"

#include <string>
#include <vector>

// A text in its node's rectangle: UTF-8, shaped, wrapped on Unicode's break rules, best-fitted,
// aligned, with an optional outline or drop shadow. Glyphs come from the shared atlas, so every
// text of a canvas can go in one draw.
//
// Per-character motion and colour (text animations, gradients) work on the mesh: quad q (vertices
// 4q..4q+3, bottom left, top left, top right, bottom right) draws character QuadCharacters()[q];
// outline and shadow copies come first and carry the same character.
class Text : public Graphic, public ILayoutElement {
public:
    struct Effect {
        bool enabled = false;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
        glm::vec2 distance{2.0f, -2.0f};  // canvas units
    };

    const std::string& GetText() const { return text; }
    void SetText(std::string value);

    const TextSettings& Settings() const { return settings; }
    void SetSettings(const TextSettings& value);
    void SetFontSize(float size);
    void SetAlignment(TextAnchor anchor);
    void SetWeight(FontWeight weight);
    void SetWrap(bool wrap);
    // Shrinks from maxSize down to minSize until it fits; off with minSize = maxSize = 0.
    void SetBestFit(float minSize, float maxSize);
    void SetLanguage(std::string language);
    void SetTabularFigures(bool on);

    Effect outline, shadow;
    void SetOutline(const glm::vec4& color, float width);
    void SetShadow(const glm::vec4& color, glm::vec2 distance);

    // The last layout (size used after best fit, lines, overflow).
    const TextLayoutResult& LastLayout() const { return layout; }
    const std::vector<int>& QuadCharacters() const { return quadChars; }
    int CharacterCount() const { return layout.charCount; }

    bool UsesGlyphAtlas() const override { return true; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float PreferredWidth() const override { return preferred.x; }
    float PreferredHeight() const override { return preferred.y; }

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;
    bool MeshStale() const override;

private:
    void AddGlyphs(UiMesh& mesh, glm::vec2 origin, glm::vec2 offset, const glm::vec4& tint);

    std::string text;
    TextSettings settings;
    TextLayoutResult layout;
    std::vector<int> quadChars;
    std::uint64_t atlasGeneration = 0;
    glm::vec2 preferred{0.0f};
};
