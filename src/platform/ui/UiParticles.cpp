/*
 * Turns the live particles of the node's ParticleSystem into quads of a canvas mesh. Awake takes
 * or adds the system and switches off its own drawing, so the particles are not drawn twice.
 * MeshStale then asks for rebuilds, and PopulateMesh emits one quad per particle and records the
 * count for the next staleness check.
 */
#include "platform/ui/UiParticles.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/UiMesh.h"

#include <cmath>

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;

}  // namespace

void UiParticles::Awake() {
    raycastTarget = false;
    system = GetSceneObject().GetComponent<ParticleSystem>();
    if (!system) system = GetSceneObject().AddComponent<ParticleSystem>();
    system->selfDrawn = false;
    dot = ParticleSystem::SoftDot();
}

std::shared_ptr<Texture> UiParticles::MainTexture() const {
    if (system && system->texture) return system->texture;
    return dot;
}

bool UiParticles::MeshStale() const {
    // The second test gives one more rebuild after the last particle is gone, which clears its
    // quad away.
    return system && (system->ParticleCount() > 0 || drawnCount > 0);
}

// The quads are built as the system's own are, with the canvas plane (x right, y up) as the
// camera's: corners in the simulation space, then into the node's space.
void UiParticles::PopulateMesh(UiMesh& mesh, float) {
    drawnCount = 0;
    if (!system) return;
    const bool world = system->simulationSpace == ParticleSystem::Space::WORLD;
    // Local particles are already in the node's space; world ones must be brought into it.
    const glm::mat4 toLocal = world ? GetTransform().WorldToLocalMatrix() : glm::mat4(1.0f);
    const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const ParticleSystem::Particle& p : system->Particles()) {
        // A particle without a positive lifetime counts as fully aged, which also avoids dividing
        // by zero.
        float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        float half = 0.5f * p.size * system->SizeAt(life);
        float c = std::cos(p.rotation * DEG), s = std::sin(p.rotation * DEG);
        glm::vec3 right = glm::vec3(c, s, 0.0f) * half;
        glm::vec3 up = glm::vec3(-s, c, 0.0f) * half;
        // Tumble is in radians, unlike rotation. The width shrinks with its cosine: full at 0,
        // edge-on at a quarter turn, mirrored beyond.
        if (p.tumbleSpeed != 0.0f) right *= std::cos(p.tumble);
        glm::vec4 colour = p.color * system->ColorAt(life) * color;
        UiVertex v[4];
        for (int k = 0; k < 4; ++k) {
            glm::vec3 at = p.position + right * corners[k].x + up * corners[k].y;
            v[k].position = glm::vec2(toLocal * glm::vec4(at, 1.0f));
            // Corners from -1 to 1 become texture coordinates from 0 to 1.
            v[k].uv = (corners[k] + 1.0f) * 0.5f;
            v[k].color = colour;
        }
        mesh.AddQuad(v[0], v[1], v[2], v[3]);
        ++drawnCount;
    }
}
