#pragma once
#include "ui/ProgressWidget.h"

class Image;

// Summed weight: a bar filling with the total of the cuts against the whole object, a marker at
// the goal's share, and a scale whose dial turns green when the total is within the tolerance.
class ProgressWeight : public ProgressWidget {
public:
    static constexpr float WIDTH = 300.0f;
    static constexpr float DIAL_TIME = 0.5f;

    // Template-set.
    Image* iconScale = nullptr;
    Image* iconDial = nullptr;
    Image* iconArrow = nullptr;
    Quillfen::Utils::ParticleTarget* particleTarget = nullptr;

    ProgressWeight* Init(const std::shared_ptr<LevelData>& data, float delay);
    Quillfen::Utils::ParticleTarget* ParticleTarget() const override { return particleTarget; }

    ProgressBarCapsule* Item() const { return items.empty() ? nullptr : items.front(); }
    float Amount() const { return amount; }
    bool Snapped() const { return snapped; }
    float ArrowAngle() const { return arrowAngle; }
    float MarkerX() const;

protected:
    void OnScoreChange() override;

private:
    void UpdateItem();

    float amount = 0.0f;
    bool snapped = false;
    float arrowAngle = 0.0f;
};
