/*
 * Spawns, ages and moves particles on the CPU and turns them into one mesh of camera-facing quads.
 * Each LateUpdate runs Simulate with the frame time and then, for a self-drawn system, BuildMesh,
 * which rewrites the whole mesh on a child object made when first needed. Play, Emit and the rate
 * in Simulate all create particles through Spawn. Every random value comes from the one generator
 * behind Random01, so the order and number of draws are part of what a seed reproduces.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr float DEG = 0.017453292f;
constexpr int DOT_SIZE = 32;
constexpr char QUADS_NAME[] = "ParticleQuads";

}  // namespace

std::shared_ptr<Texture> ParticleSystem::Square() {
    // The weak pointer shares one texture between its users and lets it go with the last of them;
    // a later call makes it again.
    static std::weak_ptr<Texture2D> cache;
    if (auto t = cache.lock()) return t;
    auto t = std::make_shared<Texture2D>(1, 1, false);
    t->SetRawData({255, 255, 255, 255});
    t->SetName("ParticleSquare");
    cache = t;
    return t;
}

std::shared_ptr<Texture> ParticleSystem::SoftDot() {
    static std::weak_ptr<Texture2D> cache;
    if (auto t = cache.lock()) return t;
    auto t = std::make_shared<Texture2D>(DOT_SIZE, DOT_SIZE, false);
    std::vector<std::uint8_t> px(static_cast<size_t>(DOT_SIZE) * DOT_SIZE * 4);
    for (int y = 0; y < DOT_SIZE; ++y) {
        for (int x = 0; x < DOT_SIZE; ++x) {
            // Samples at pixel centres, so the dot is symmetric: x = 0 gives -0.96875 and x = 31
            // gives 0.96875.
            float dx = (static_cast<float>(x) + 0.5f) / DOT_SIZE * 2.0f - 1.0f;
            float dy = (static_cast<float>(y) + 0.5f) / DOT_SIZE * 2.0f - 1.0f;
            float a = glm::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &px[(static_cast<size_t>(y) * DOT_SIZE + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // The factor 1.6 gives the dot a solid core: alpha is full up to 0.375 of the radius,
            // 204 at half of it and 0 at the rim.
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * std::min(1.0f, a * 1.6f)));
        }
    }
    t->SetRawData(std::move(px));
    t->wrapMode = TextureWrapMode::CLAMP;
    t->SetName("ParticleDot");
    cache = t;
    return t;
}

// PCG32 (O'Neill): the same sequence from a seed on every platform, unlike std:: distributions.
float ParticleSystem::Random01() {
    if (!rngSeeded) Reseed();
    std::uint64_t old = rng;
    rng = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift valid when rot is 0, where a shift by 32 would be undefined.
    std::uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(r >> 8) / 16777216.0f;
}

// The first draw calls this, so a seed set before then counts; a later change of seed needs
// another call. rngSeeded must be set before the Random01 call here, or the two would call each
// other without end.
void ParticleSystem::Reseed() {
    rng = (static_cast<std::uint64_t>(seed) << 1u) | 1u;
    rngSeeded = true;
    Random01();
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    if (renderer) renderer->GetSceneObject().SetActive(true);
}

void ParticleSystem::OnDisable() {
    if (renderer && !renderer->GetSceneObject().IsDestroyed()) renderer->GetSceneObject().SetActive(false);
}

// Calling it while already playing fires the burst again but keeps the fraction of a particle
// already owed.
void ParticleSystem::Play() {
    if (!playing) emitDebt = 0.0f;
    playing = true;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) Clear();
}

// Does not touch `playing`, so a running system goes on emitting.
void ParticleSystem::Clear() {
    particles.clear();
    emitDebt = 0.0f;
}

void ParticleSystem::SetEmission(bool on) {
    // Only a change from off to on drops the fraction. Clearing it on each call would keep a slow
    // rate from ever reaching a whole particle if the caller sets this every frame.
    if (on && !emission) emitDebt = 0.0f;
    emission = on;
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) Spawn();
}

// Makes the same number of random draws whatever the settings: Pick draws even for an empty range,
// and either way of choosing a colour takes one draw.
void ParticleSystem::Spawn() {
    Particle p{};
    glm::vec3 local(shapeSize.x * (Random01() - 0.5f), shapeSize.y * (Random01() - 0.5f),
                    shapeSize.z * (Random01() - 0.5f));
    // A direction inside the cone: uniform over its cap.
    glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // Near the vertical the cross product with the up axis shrinks towards zero and could not be
    // normalized, so X is used instead.
    glm::vec3 side =
        std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    glm::vec3 side2 = glm::cross(axis, side);
    float cosMax = std::cos(glm::clamp(spreadAngle, 0.0f, 180.0f) * DEG);
    // Uniform in the cosine means uniform over the cap's area. For 30 degrees cosMax is about
    // 0.866, so a draw of 0 gives the axis itself and a draw near 1 the cone's edge; 180 degrees
    // covers the whole sphere.
    float cz = 1.0f - Random01() * (1.0f - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = Random01() * 6.2831853f;
    glm::vec3 dir = axis * cz + (side * std::cos(phi) + side2 * std::sin(phi)) * sz;
    float speed = Pick(startSpeed);
    const Transform& t = GetTransform();
    if (simulationSpace == Space::WORLD) {
        // Converted once, at birth: a world-space particle stays behind when the emitter moves, a
        // local one travels with it.
        p.position = t.TransformPoint(local);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    if (!palette.empty()) {
        // Equal shares for the colours: with four of them a draw of 0.6 gives 2.4, so index 2.
        auto k = static_cast<size_t>(Random01() * static_cast<float>(palette.size()));
        p.color = palette[std::min(k, palette.size() - 1)];
    } else {
        p.color = glm::mix(startColorA, startColorB, Random01());
    }
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.spin = Pick(spin);
    p.tumble = Random01() * 6.2831853f;
    p.tumbleSpeed = Pick(tumbleSpeed);
    p.age = 0.0f;
    // The floor keeps the division by lifetime in BuildMesh valid.
    p.lifetime = std::max(1e-3f, Pick(lifetime));
    particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Expired particles go before emission, so their places under maxParticles are free for new
    // ones in the same step.
    for (Particle& p : particles) p.age += seconds;
    particles.erase(
        std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles.end());
    // Gravity is a world direction: in local space it turns with the emitter.
    glm::vec3 g = simulationSpace == Space::WORLD ? gravity : GetTransform().InverseTransformDirection(gravity);
    // A drag of 0.5 over 0.02 s keeps 0.99 of the velocity. The lower bound stops a long step from
    // reversing the motion.
    float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (Particle& p : particles) {
        p.velocity = (p.velocity + g * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
        p.tumble += p.tumbleSpeed * seconds;
    }
    if (IsEmitting() && rate > 0.0f) {
        // The fraction carries over between steps: at rate 10 and 0.016 s a step owes 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        emitDebt += rate * seconds;
        auto n = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(n);
        // New particles have lived part of the step already, so a steady rate gives an even trail.
        size_t first = particles.size();
        Emit(n);
        for (size_t i = first; i < particles.size(); ++i) {
            float lived = seconds * Random01();
            Particle& p = particles[i];
            // Capped at half the lifetime so that a long step cannot bring a particle into being
            // already expired.
            p.age = std::min(lived, p.lifetime * 0.5f);
            p.position += p.velocity * p.age;
        }
    }
}

void ParticleSystem::LateUpdate() {
    Simulate(Time::DeltaTime());
    if (selfDrawn) BuildMesh();
}

glm::vec4 ParticleSystem::ColorAt(float t) const {
    if (colorOverLife.empty()) return glm::vec4(1.0f);
    if (t <= colorOverLife.front().t) return colorOverLife.front().color;
    for (size_t i = 1; i < colorOverLife.size(); ++i) {
        const ColorKey& a = colorOverLife[i - 1];
        const ColorKey& b = colorOverLife[i];
        if (t <= b.t) return glm::mix(a.color, b.color, (t - a.t) / std::max(1e-6f, b.t - a.t));
    }
    return colorOverLife.back().color;
}

float ParticleSystem::SizeAt(float t) const {
    if (sizeOverLife.empty()) return 1.0f;
    if (t <= sizeOverLife.front().t) return sizeOverLife.front().size;
    for (size_t i = 1; i < sizeOverLife.size(); ++i) {
        const SizeKey& a = sizeOverLife[i - 1];
        const SizeKey& b = sizeOverLife[i];
        if (t <= b.t) return glm::mix(a.size, b.size, (t - a.t) / std::max(1e-6f, b.t - a.t));
    }
    return sizeOverLife.back().size;
}

void ParticleSystem::EnsureRenderer() {
    if (!renderer) {
        SceneObject* quads = SceneObject::Create(QUADS_NAME, &GetSceneObject());
        renderer = quads->AddComponent<MeshRenderer>();
        renderer->shadowCasting = false;
        renderer->receiveShadows = false;
        mesh = std::make_shared<Mesh>();
        renderer->SetMesh(mesh);
    }
    renderer->GetSceneObject().SetLayer(GetSceneObject().Layer());
    // Also true while the shader was not found, so the lookup is tried again at the next build.
    if (!material || materialBlend != blend) {
        auto shader = Shader::Find(blend == Blend::ADDITIVE ? "UnlitAdditive" : "Unlit");
        material = shader ? std::make_shared<Material>(shader) : nullptr;
        materialBlend = blend;
        renderer->SetMaterials({material});
    }
    // Set on each build, so a change of `texture` shows without a new material.
    if (material) material->SetMainTexture(texture ? texture : SoftDot());
}

// Quads in the emitter's local space (the quads' object sits at its origin), facing the main
// camera; alpha-blended systems far to near so that nearer particles cover farther ones.
void ParticleSystem::BuildMesh() {
    Camera* cam = Camera::Main();
    // Once a renderer exists, an empty system still goes on, so that the last quads are cleared
    // from the mesh.
    if (particles.empty() && !renderer) return;
    EnsureRenderer();
    const Transform& t = GetTransform();
    glm::mat4 toLocal = t.WorldToLocalMatrix();
    glm::mat4 toWorld = simulationSpace == Space::WORLD ? glm::mat4(1.0f) : t.LocalToWorldMatrix();
    // Without a main camera the quads face a viewer at z = -10.
    glm::vec3 camRight(1, 0, 0), camUp(0, 1, 0), camPos(0, 0, -10);
    if (cam) {
        camRight = cam->GetTransform().Right();
        camUp = cam->GetTransform().Up();
        camPos = cam->GetTransform().Position();
    }
    std::vector<size_t> order(particles.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Additive blending gives the same sum in any order, so only alpha blending pays for the sort.
    // Being stable, it keeps equally distant particles from swapping places between frames.
    if (blend == Blend::ALPHA) {
        std::vector<float> dist(particles.size());
        for (size_t i = 0; i < particles.size(); ++i) {
            dist[i] = glm::length(glm::vec3(toWorld * glm::vec4(particles[i].position, 1.0f)) - camPos);
        }
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return dist[a] > dist[b]; });
    }
    std::vector<glm::vec3> pos;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<glm::vec3> nrm;
    std::vector<uint32_t> idx;
    pos.reserve(particles.size() * 4);
    uv.reserve(particles.size() * 4);
    col.reserve(particles.size() * 4);
    nrm.reserve(particles.size() * 4);
    idx.reserve(particles.size() * 6);
    // With the default axes the cross product is (0, 0, 1), so the negated one points back at the
    // viewer.
    glm::vec3 facing = -glm::normalize(glm::cross(camRight, camUp));
    for (size_t k : order) {
        const Particle& p = particles[k];
        float life = p.age / p.lifetime;
        float half = 0.5f * p.size * SizeAt(life);
        float c = std::cos(p.rotation * DEG), s = std::sin(p.rotation * DEG);
        glm::vec3 right = (camRight * c + camUp * s) * half;
        glm::vec3 up = (camUp * c - camRight * s) * half;
        // The cosine narrows the quad as it turns and mirrors it once negative. Spawn gives every
        // particle a random phase, so without the test flat quads would be frozen at random
        // widths.
        if (p.tumbleSpeed != 0.0f) right *= std::cos(p.tumble);
        glm::vec3 centre = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        glm::vec4 colour = p.color * ColorAt(life);
        auto base = static_cast<uint32_t>(pos.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& q : corners) {
            // Corners are worked out in world space, where the camera axes are, then brought back
            // because the mesh hangs under the emitter.
            pos.push_back(glm::vec3(toLocal * glm::vec4(centre + right * q.x + up * q.y, 1.0f)));
            uv.push_back((q + 1.0f) * 0.5f);
            col.push_back(colour);
            nrm.push_back(facing);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    }
    mesh->SetVertices(std::move(pos));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(col));
    mesh->SetNormals(std::move(nrm));
    // 16383 particles need 65532 vertices and fit 16-bit indices; one more makes 65536 and
    // switches to 32-bit.
    mesh->SetIndexFormat(particles.size() * 4 > 65535 ? IndexFormat::UINT32 : IndexFormat::UINT16);
    mesh->SetSubMeshCount(1);
    mesh->SetIndices(0, std::move(idx));
}
