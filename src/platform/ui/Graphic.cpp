/*
 * Builds a graphic's mesh in two cached stages and redoes only what changed. GetMesh refills
 * baseMesh through PopulateMesh when layoutDirty is set, and that also sets verticesDirty. The
 * second stage then derives finalMesh by running the node's enabled modifiers.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/IMeshModifier.h"
#include "platform/ui/RectTransform.h"

void Graphic::SetColor(const glm::vec4& c) {
    if (c == color) return;
    color = c;
    // The colour is baked into the vertices, so a new one needs the base mesh rebuilt.
    SetLayoutDirty();
}

void Graphic::SetLayoutDirty() {
    layoutDirty = true;
    verticesDirty = true;
}

void Graphic::SetVerticesDirty() {
    verticesDirty = true;
}

void Graphic::PopulateMesh(UiMesh& mesh, float) {
    RectTransform* rt = Rect();
    if (!rt) return;
    UiRect r = rt->GetRect();
    if (!(r.width > 0 && r.height > 0)) return;
    mesh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, color);
}

const UiMesh& Graphic::GetMesh(float pixelsPerUnit) {
    RectTransform* rt = Rect();
    glm::vec2 size = rt ? rt->Size() : glm::vec2(0.0f);
    if (size != builtSize || pixelsPerUnit != builtScale || MeshStale()) layoutDirty = true;
    if (layoutDirty) {
        baseMesh.Clear();
        PopulateMesh(baseMesh, pixelsPerUnit);
        builtSize = size;
        builtScale = pixelsPerUnit;
        layoutDirty = false;
        verticesDirty = true;
    }
    if (verticesDirty) {
        // Starting from a fresh copy keeps modifier changes from piling up over successive
        // rebuilds.
        finalMesh = baseMesh;
        for (auto& c : GetSceneObject().Components()) {
            if (auto* m = dynamic_cast<IMeshModifier*>(c.get()); m && c->Enabled()) m->ModifyMesh(*this, finalMesh);
        }
        verticesDirty = false;
    }
    return finalMesh;
}
