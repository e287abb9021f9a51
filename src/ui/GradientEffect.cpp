/*
 * Tints a text's mesh from left to right: Refresh only marks the text's vertices dirty, and
 * ModifyMesh does the colouring when it is handed the mesh.
 */
#include "ui/GradientEffect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMesh.h"

#include <algorithm>

void GradientEffect::Awake() {
    if (!text) text = GetSceneObject().GetComponent<::Text>();
}

// Gives the text its own colours back, unless the node is going away.
void GradientEffect::OnDisable() {
    if (!GetSceneObject().IsDestroyed()) Refresh();
}

void GradientEffect::Refresh() {
    if (!text) return;
    RectTransform* rt = text->Rect();
    if (!rt || !(rt->GetRect().width > 0.0f)) return;
    text->SetVerticesDirty();
}

void GradientEffect::ModifyMesh(Graphic& graphic, UiMesh& mesh) {
    if (&graphic != text) return;
    RectTransform* rt = text->Rect();
    if (!rt) return;
    UiRect r = rt->GetRect();
    float x0 = r.x, x1 = r.x + r.width;
    if (x1 - x0 <= 0.0f) return;
    for (UiVertex& v : mesh.vertices) {
        // In a rectangle from -50 to 50, a vertex at x 25 gives t 0.75; vertices past either edge
        // are clamped to that end's colour.
        float t = std::clamp((v.position.x - x0) / (x1 - x0), 0.0f, 1.0f);
        v.color = StartColor + (EndColor - StartColor) * t;
    }
}
