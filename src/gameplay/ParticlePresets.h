#pragma once
#include <glm/vec4.hpp>

class ParticleSystem;
class SceneObject;

// The game's particle systems, made of the engine's ParticleSystem. Each adds a configured
// ParticleSystem to `owner` (not playing yet) and returns it; sizes are in world units for
// objects about a unit across.
//  Crumbs    the knife cutting: crumbs of the object's colour thrown off the cut towards +x and
//            up, falling back; emission on while cutting (Play, then SetEmission(on/off)).
//  MoveDown  the knife going down: a faint, slow dust left along the blade's edge.
//  Confetti  a celebration: one burst of coloured paper squares that spin, tumble and fall.
//            Play() fires it; it needs no stopping.
class ParticlePresets {
public:
    static ParticleSystem* Crumbs(SceneObject& owner, const glm::vec4& color);
    static ParticleSystem* MoveDown(SceneObject& owner);
    static ParticleSystem* Confetti(SceneObject& owner);
};
