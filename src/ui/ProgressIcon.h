#pragma once
#include "platform/tween/TweenHandle.h"
#include "util/PoolableUI.h"

#include <glm/vec4.hpp>

class Image;
class LevelData;

namespace Quillfen::Utils {
class ParticleTarget;
}

// One hidden piece of a find goal: an outline and a fill that lights up when the piece is found.
// Spawned by the pool name the goal's icon names.
class ProgressIcon : public Quillfen::Utils::PoolableUI {
public:
    static constexpr float COLOR_TIME = 0.2f;

    // Template-set.
    Quillfen::Utils::ParticleTarget* particleTarget = nullptr;
    Image* imageBorder = nullptr;
    Image* imageBar = nullptr;

    glm::vec4 colorFill{1.0f};
    bool Activated = false;

    ProgressIcon* Init(const LevelData& level);
    void SetColor(const glm::vec4& color, float delay);
    Quillfen::Utils::ParticleTarget* ParticleTarget() const { return particleTarget; }
    void Destroy() override;

    const glm::vec4& TargetColor() const { return targetColor; }

private:
    glm::vec4 targetColor{1.0f};
    TweenHandle colorTween;
};
