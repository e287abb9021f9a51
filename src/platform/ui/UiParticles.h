#pragma once
#include "platform/ui/Graphic.h"

class ParticleSystem;

// Draws the particle system of its node inside the canvas (confetti in a dialog), so the
// particles sit between the widgets in draw order and batch with them. Particles live in the
// node's space in canvas units (sizes, speeds and gravity too) and lie flat on the canvas;
// tumbling ones flip about their vertical axis. Every particle is alpha-blended, whatever the
// system's blend. Takes no touches.
class UiParticles : public Graphic {
public:
    // The system it draws: the node's own, added when the node has none.
    ParticleSystem* System() const { return system; }

    std::shared_ptr<Texture> MainTexture() const override;

protected:
    void Awake() override;
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;
    // Rebuilt every frame while there is something to draw or to clear away.
    bool MeshStale() const override;

private:
    ParticleSystem* system = nullptr;
    // Held here: the renderer keeps only the pointer of a graphic's texture while it draws, and
    // the shared dot lives only as long as someone holds it.
    std::shared_ptr<Texture> dot;
    size_t drawnCount = 0;
};
