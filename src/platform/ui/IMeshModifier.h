#pragma once

struct UiMesh;
class Graphic;

// A component beside a graphic that changes its mesh after the graphic built it (vertex colours,
// per-character motion). Runs whenever the graphic's vertices are rebuilt; a modifier that
// animates calls Graphic::SetVerticesDirty each frame it changes.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(Graphic& graphic, UiMesh& mesh) = 0;
};
