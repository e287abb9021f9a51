#pragma once
#include "ui/ProgressWidget.h"

// Equal or given sizes: one segment per piece the goal asks for, separated by lines; each cut
// shows as a capsule, green and one segment wide while it is within the goal's tolerance, red and
// as wide as its size otherwise, and the rest of the object as a last capsule.
class ProgressEqual : public ProgressWidget {
public:
    static constexpr float SEGMENT_WIDTH = 70.0f;
    static constexpr float MIN_WIDTH = 300.0f;
    static constexpr float MARGIN = 2.0f;
    static constexpr float BAD_MIN_WIDTH = 30.0f;
    static constexpr float BAD_MAX_SEGMENTS = 1.75f;

    ProgressEqual* Init(const std::shared_ptr<LevelData>& data, float delay);
    // Capsules in cut order; the last one is the rest of the object.
    const std::vector<ProgressBarCapsule*>& Items() const { return items; }
    // Capsule i's left edge and its width as last laid out.
    float ItemX(size_t i) const;
    float Target() const { return target; }

protected:
    void OnScoreChange() override;

private:
    void UpdateItems();

    float target = 0.0f;
    int laidOutCuts = -1;
};
