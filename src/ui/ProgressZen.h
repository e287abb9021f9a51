#pragma once
#include "ui/ProgressWidget.h"

// Zen mode: one bar showing how far the tray has carried the object.
class ProgressZen : public ProgressWidget {
public:
    static constexpr float WIDTH = 250.0f;

    ProgressZen* Init(const std::shared_ptr<LevelData>& data, float delay);
    ProgressBarCapsule* Item() const { return items.empty() ? nullptr : items.front(); }

    void LateUpdate() override;
};
