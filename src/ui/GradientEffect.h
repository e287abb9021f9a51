#pragma once
#include "platform/ui/IMeshModifier.h"
#include "util/BaseBehaviour.h"

#include <glm/vec4.hpp>

class Text;

// A left-to-right colour gradient over a text: each vertex takes the colour between StartColor
// and EndColor by where it sits across the text's rectangle. It sits beside its text, so the
// gradient is laid again whenever the text rebuilds its mesh.
class GradientEffect : public Quillfen::Utils::BaseBehaviour, public IMeshModifier {
public:
    // The text it colours; null: the text on its own node.
    ::Text* text = nullptr;
    glm::vec4 StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 EndColor{0.0f, 0.0f, 0.0f, 1.0f};

    // Colours the text's current mesh again (after a change of the colours).
    void Refresh();

    void ModifyMesh(Graphic& graphic, UiMesh& mesh) override;

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
};
