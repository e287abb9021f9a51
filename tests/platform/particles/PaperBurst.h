/*
 * Adds a particle system to the given object and sets it up for a single burst of spinning,
 * falling squares. The rate is zero, so nothing appears until the caller plays it, and fields can
 * still be changed before that.
 */
#pragma once
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

// A burst of coloured paper squares, as a celebration would use (the mechanism under test, not
// a game preset).
inline ParticleSystem* PaperBurst(SceneObject& owner) {
    auto* p = owner.AddComponent<ParticleSystem>();
    // Leaves room for one whole burst of 140; a second while those live could add only 20.
    p->maxParticles = 160;
    p->rate = 0.0f;
    p->burstCount = 140;
    p->lifetime = {2.2f, 3.2f};
    p->startSpeed = {3.5f, 6.0f};
    p->startSize = {0.07f, 0.12f};
    p->startRotation = {0.0f, 360.0f};
    p->spin = {-540.0f, 540.0f};
    p->tumbleSpeed = {4.0f, 11.0f};
    p->palette = {{0.96f, 0.26f, 0.33f, 1}, {1.0f, 0.78f, 0.18f, 1},  {0.25f, 0.72f, 0.98f, 1},
                  {0.36f, 0.85f, 0.45f, 1}, {0.74f, 0.42f, 0.95f, 1}, {1.0f, 0.55f, 0.2f, 1}};
    p->gravity = {0.0f, -4.4f, 0.0f};
    p->drag = 1.1f;
    p->shapeSize = {0.6f, 0.1f, 0.3f};
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spreadAngle = 40.0f;
    p->simulationSpace = ParticleSystem::Space::WORLD;
    p->blend = ParticleSystem::Blend::ALPHA;
    p->texture = ParticleSystem::Square();
    return p;
}
