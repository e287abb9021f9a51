#pragma once
#include "ui/ProgressWidget.h"

class Image;

// Counted goals (cut the target pieces, or cut so many slices): one capsule per counted item,
// lit in turn as the score grows.
class ProgressSubmeshCut : public ProgressWidget {
public:
    static constexpr float CAPSULE_WIDTH = 47.0f;
    static constexpr float MARGIN = 2.0f;

    Image* icon = nullptr;

    ProgressSubmeshCut* Init(const std::shared_ptr<LevelData>& data, float delay);
    const std::vector<ProgressBarCapsule*>& Items() const { return items; }

protected:
    void OnScoreChange() override;
};
