#pragma once
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiMesh.h"

#include <memory>

class Texture;

// Something an interface node draws: its mesh in the node's rectangle space, a colour and the
// texture the mesh samples. Subclasses build the mesh in PopulateMesh; the canvas asks for it only
// after SetLayoutDirty (or a change of the rectangle or canvas scale), and re-runs the mesh
// modifiers of the node after SetVerticesDirty.
class Graphic : public UiBehaviour {
public:
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& c);

    // Takes touches: the hit test finds it, and the touch does not reach the game below.
    bool raycastTarget = true;
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }

    // Fine test after the rectangle test (alpha of a picture); `local` in rectangle space.
    virtual bool IsRaycastLocationValid(glm::vec2 local) const {
        (void)local;
        return true;
    }

    // The texture the mesh samples; null for plain colour.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    // The mesh samples the shared glyph atlas (texts).
    virtual bool UsesGlyphAtlas() const { return false; }

    void SetLayoutDirty();
    void SetVerticesDirty();
    // The mesh to draw, rebuilt when dirty; `pixelsPerUnit` is the canvas scale factor.
    const UiMesh& GetMesh(float pixelsPerUnit);
    // The mesh as the graphic built it, before modifiers (modifiers read it to start afresh).
    const UiMesh& BaseMesh() const { return baseMesh; }

    DumpRank Rank() const override { return DumpRank::VISUAL; }

protected:
    virtual void PopulateMesh(UiMesh& mesh, float pixelsPerUnit);
    // Asked before every draw: true when something outside the graphic spoiled its mesh.
    virtual bool MeshStale() const { return false; }
    void OnEnable() override { SetLayoutDirty(); }

    glm::vec4 color{1.0f};

private:
    UiMesh baseMesh;
    UiMesh finalMesh;
    bool layoutDirty = true;
    bool verticesDirty = true;
    glm::vec2 builtSize{-1.0f};
    float builtScale = -1.0f;
};
