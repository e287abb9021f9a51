/*
 * Adds a ParticleSystem to the caller's object, fills in its look and motion, and hands the
 * pointer back for the caller to start. The effects keep no state between calls and share only the
 * gravity constant. Two of them scale it down, so their pieces fall slower than in free fall.
 */
#include "gameplay/ParticlePresets.h"

#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

#include <glm/glm.hpp>

namespace {
constexpr float GRAVITY = 9.81f;
}

ParticleSystem* ParticlePresets::Crumbs(SceneObject& owner, const glm::vec4& color) {
    auto* p = owner.AddComponent<ParticleSystem>();
    p->maxParticles = 120;
    p->rate = 45.0f;
    p->lifetime = {0.45f, 0.8f};
    p->startSpeed = {0.8f, 1.6f};
    p->startSize = {0.018f, 0.04f};
    p->startRotation = {0.0f, 360.0f};
    p->spin = {-360.0f, 360.0f};
    // A little lighter and darker than the object, so crumbs read against its own colour.
    p->startColorA = glm::vec4(glm::vec3(color) * 0.8f, color.a);
    // The clamp keeps a bright channel from passing 1: red 0.93 becomes 1.07 and is cut to 1,
    // while green 0.82 reaches 0.94. Alpha is taken over unscaled.
    p->startColorB = glm::vec4(glm::min(glm::vec3(color) * 1.15f, glm::vec3(1.0f)), color.a);
    p->colorOverLife = {{0.0f, glm::vec4(1.0f)}, {0.8f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    p->gravity = {0.0f, -GRAVITY * 0.6f, 0.0f};
    p->drag = 0.5f;
    // Thrown off the cut face (+x, away from the body) and upwards, along the blade's width.
    p->shapeSize = {0.02f, 0.02f, 0.5f};
    p->direction = {0.6f, 1.0f, 0.0f};
    p->spreadAngle = 35.0f;
    // In world space the crumbs already thrown keep their own path when the owner moves on with
    // the knife.
    p->simulationSpace = ParticleSystem::Space::WORLD;
    p->blend = ParticleSystem::Blend::ALPHA;
    return p;
}

ParticleSystem* ParticlePresets::MoveDown(SceneObject& owner) {
    auto* p = owner.AddComponent<ParticleSystem>();
    p->maxParticles = 60;
    p->rate = 24.0f;
    p->lifetime = {0.5f, 0.9f};
    p->startSpeed = {0.05f, 0.2f};
    p->startSize = {0.05f, 0.09f};
    p->startRotation = {0.0f, 360.0f};
    p->startColorA = {1.0f, 1.0f, 1.0f, 0.35f};
    p->startColorB = {0.92f, 0.9f, 0.86f, 0.25f};
    // Alpha is zero at both ends of the life and full at a fifth of it, so a speck neither pops in
    // nor vanishes abruptly.
    p->colorOverLife = {{0.0f, glm::vec4(1, 1, 1, 0)}, {0.2f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    // A speck spreads as it fades: a start size of 0.05 goes from 0.03 to 0.08.
    p->sizeOverLife = {{0.0f, 0.6f}, {1.0f, 1.6f}};
    p->gravity = {0.0f, 0.15f, 0.0f};  // dust drifts up and stays behind as the blade goes down
    p->drag = 1.5f;
    p->shapeSize = {0.01f, 0.01f, 0.9f};
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spreadAngle = 60.0f;
    p->simulationSpace = ParticleSystem::Space::WORLD;
    p->blend = ParticleSystem::Blend::ALPHA;
    return p;
}

ParticleSystem* ParticlePresets::Confetti(SceneObject& owner) {
    auto* p = owner.AddComponent<ParticleSystem>();
    p->maxParticles = 160;
    // With no steady rate the burst is the only source. Its 140 pieces must stay within the 160 of
    // maxParticles.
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
    p->colorOverLife = {{0.0f, glm::vec4(1.0f)}, {0.85f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}};
    p->gravity = {0.0f, -GRAVITY * 0.45f, 0.0f};
    p->drag = 1.1f;  // paper: flung fast, slowed soon, then fluttering down
    p->shapeSize = {0.6f, 0.1f, 0.3f};
    p->direction = {0.0f, 1.0f, 0.0f};
    p->spreadAngle = 40.0f;
    p->simulationSpace = ParticleSystem::Space::WORLD;
    p->blend = ParticleSystem::Blend::ALPHA;
    // Squares of plain paper, not soft dots.
    p->texture = ParticleSystem::Square();
    return p;
}
