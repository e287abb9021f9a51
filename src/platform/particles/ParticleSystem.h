#pragma once
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Material;
class Mesh;
class MeshRenderer;
class Texture;

// A CPU particle system drawn as camera-facing quads in the transparent queue of the render
// pass. Play() fires the burst and starts emitting `rate` particles a second while emission is
// on; Stop() ends emission and lets the live particles finish their lives; Clear() removes them.
// Particles are simulated and their quads built in LateUpdate, after whatever moves the emitter
// has run, facing the main camera. Random values come from `seed` alone, so two systems with the
// same settings, seed and frame times produce the same particles.
// Set the fields before the first frame or before Play(); changes apply to new particles.
class ParticleSystem : public Component {
public:
    // A value picked uniformly in [min, max] for each particle.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    // A value over a particle's life, t in 0..1, linear between keys; no key means 1 (white).
    struct ColorKey {
        float t;
        glm::vec4 color;
    };
    struct SizeKey {
        float t;
        float size;
    };
    enum class Space { LOCAL, WORLD };
    enum class Blend { ALPHA, ADDITIVE };

    struct Particle {
        glm::vec3 position;  // in the simulation space
        glm::vec3 velocity;
        glm::vec4 color;  // start colour; the colour over life multiplies it
        float size;
        float rotation;     // degrees, in the picture plane
        float spin;         // degrees per second
        float tumble;       // phase of the flip about the quad's vertical axis (confetti)
        float tumbleSpeed;  // radians per second
        float age;
        float lifetime;
    };

    int maxParticles = 200;
    float rate = 10.0f;  // particles per second while emitting
    int burstCount = 0;  // emitted at once by Play()
    Range lifetime{1.0f, 1.0f};
    Range startSpeed{1.0f, 1.0f};
    Range startSize{0.1f, 0.1f};
    Range startRotation{0.0f, 0.0f};
    Range spin{0.0f, 0.0f};
    Range tumbleSpeed{0.0f, 0.0f};  // 0: flat quads
    // Each particle starts with a colour between these two, or, when `palette` is not empty,
    // one of its colours.
    glm::vec4 startColorA{1.0f};
    glm::vec4 startColorB{1.0f};
    std::vector<glm::vec4> palette;
    std::vector<ColorKey> colorOverLife;
    std::vector<SizeKey> sizeOverLife;
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;  // velocity lost per second, as a share
    // Emission: from a box of `shapeSize` around the emitter (local space), towards `direction`
    // (local space) spread over a cone of `spreadAngle` degrees around it.
    glm::vec3 shapeSize{0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadAngle = 30.0f;
    Space simulationSpace = Space::WORLD;
    Blend blend = Blend::ALPHA;
    // Null: SoftDot().
    std::shared_ptr<Texture> texture;
    // Shared textures: a soft round dot, and a plain square (paper, flakes).
    static std::shared_ptr<Texture> SoftDot();
    static std::shared_ptr<Texture> Square();
    std::uint32_t seed = 1;
    bool playOnAwake = false;
    // False when another component draws Particles() (the interface's particle graphic): the
    // system then only simulates and makes no quads of its own.
    bool selfDrawn = true;

    void Play();
    // Ends emission; with `clear` the live particles go too.
    void Stop(bool clear = false);
    void Clear();
    // Switches rate emission on or off without stopping the system (its particles live on).
    void SetEmission(bool on);
    bool EmissionEnabled() const { return emission; }
    bool IsPlaying() const { return playing; }
    // Playing with emission on: new particles are being made.
    bool IsEmitting() const { return playing && emission; }
    bool IsAlive() const { return playing || !particles.empty(); }
    // Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Starts the random sequence again from `seed`.
    void Reseed();

    // Advances the particles by `seconds` (LateUpdate calls it with the frame's delta time).
    void Simulate(float seconds);
    // The colour and size factors at life t (0..1) of a particle.
    glm::vec4 ColorAt(float t) const;
    float SizeAt(float t) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    float Random01();
    float Pick(const Range& r) { return r.min + (r.max - r.min) * Random01(); }
    void Spawn();
    void BuildMesh();
    void EnsureRenderer();

    std::vector<Particle> particles;
    std::uint64_t rng = 0;
    bool rngSeeded = false;
    bool playing = false;
    bool emission = true;
    float emitDebt = 0.0f;  // fractional particles owed by the rate
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Blend materialBlend = Blend::ALPHA;
};
