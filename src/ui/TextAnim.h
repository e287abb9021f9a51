#pragma once
#include "platform/ui/IMeshModifier.h"
#include "util/BaseBehaviour.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

class Text;

// A text whose characters pop in one after another: each grows from nothing about its own centre.
// It sits beside the Text and scales the text's glyph quads as a mesh modifier; it is enabled only
// while characters are still growing (the text then draws as laid out).
class TextAnim : public Quillfen::Utils::BaseBehaviour, public IMeshModifier {
public:
    static constexpr float START_SPAN = 0.6f;  // share of the time over which characters start
    static constexpr float GROW_SPAN = 0.4f;   // share of the time each character grows
    static constexpr float FADE_TIME = 0.2f;

    struct Data {
        int idx = 0;
        float time = 0.0f;  // negative while waiting
        float duration = 0.0f;
    };

    // Keeps the text's current colour.
    void Init(const std::string& text, float delay, float time);
    void Init(const std::string& text, float delay, float time, const glm::vec4& color);
    void FadeOut(float delay);
    void Destroy();

    ::Text* Text() const;
    const std::vector<Data>& Entries() const { return data; }
    // The scale character `idx` is drawn at now (1 once grown, or when not animated).
    float CharacterScale(int idx) const;

    void ModifyMesh(Graphic& graphic, UiMesh& mesh) override;
    void Update() override;

private:
    void Step(float dt);

    mutable ::Text* text = nullptr;
    std::vector<Data> data;
    // Per character: has a quad on screen, and the scale it is drawn at.
    std::vector<bool> visible;
    std::vector<float> scales;
};
