#pragma once
#include "ui/ProgressWidget.h"

class ProgressIcon;

// Hidden pieces: one icon per piece, lit as each is found; found pieces fly into the next
// empty icon.
class ProgressSubmeshFind : public ProgressWidget {
public:
    static constexpr float ICON_SIZE = 72.0f;
    static constexpr float ICON_SPACING = 12.0f;

    ProgressSubmeshFind* Init(const std::shared_ptr<LevelData>& data, float delay);
    // The first icon not yet lit; null when all are.
    Quillfen::Utils::ParticleTarget* ParticleTarget() const override;
    void Destroy() override;

    const std::vector<ProgressIcon*>& Icons() const { return icons; }

protected:
    void OnScoreChange() override;

private:
    std::vector<ProgressIcon*> icons;
};
