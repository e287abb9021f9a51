#pragma once
#include "platform/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

class Camera;
class LevelData;

namespace Quillfen::Utils {
class ParticleTarget;
}

// Stand-in for the heads-up display until the real one exists: only what the cutting loop calls.
// It draws nothing; it logs the level it shows and counts congratulations, and it names the point
// of the screen where found pieces fly to.
class GameUI : public Component {
public:
    // Scene-set: the world camera, the element that pulses when a piece arrives (may be null) and
    // where it sits on the screen, as fractions of the screen from the bottom left.
    Camera* cameraWorld = nullptr;
    Quillfen::Utils::ParticleTarget* particleTarget = nullptr;
    glm::vec2 particleTargetScreen{0.5f, 0.88f};

    void Init() {}
    void Destroy() {}
    void SetLevel(const std::shared_ptr<LevelData>& data);
    void AddMessage();
    void HideTitle(float delay);

    Quillfen::Utils::ParticleTarget* GetParticleTarget() const { return particleTarget; }
    // The target's screen point turned into a world point 3 units in front of the world camera;
    // (0, 0, 0) without a target or camera.
    glm::vec3 GetParticleTargetWorldPoint() const;

    int MessageCount() const { return messages; }

private:
    int messages = 0;
};
