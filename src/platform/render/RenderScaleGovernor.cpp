#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>
#include <cmath>

void RenderScaleGovernor::Fix(float scale) {
    if (!std::isfinite(scale)) scale = 1.0f;
    fixedScale = std::clamp(scale, STEPS.back(), STEPS.front());
    automatic = false;
}

void RenderScaleGovernor::SetAuto() {
    *this = RenderScaleGovernor(budgetMs);
}

float RenderScaleGovernor::Scale() const {
    return automatic ? STEPS[static_cast<size_t>(step)] : fixedScale;
}

double RenderScaleGovernor::Median() {
    auto mid = window.begin() + static_cast<long>(window.size() / 2);
    std::nth_element(window.begin(), mid, window.end());
    return *mid;
}

float RenderScaleGovernor::Frame(double ms) {
    if (!automatic) return fixedScale;
    if (!std::isfinite(ms) || ms < 0.0) return Scale();
    ++frame;
    window.push_back(ms);
    if (static_cast<int>(window.size()) < WINDOW) return Scale();
    const double median = Median();
    window.clear();
    const int last = static_cast<int>(STEPS.size()) - 1;
    auto at = [](int s) { return static_cast<double>(STEPS[static_cast<size_t>(s)]); };
    seen[static_cast<size_t>(step)] = median;
    seenAt[static_cast<size_t>(step)] = frame;
    // What the median would be at step `to` if all of the frame scaled with the pixels drawn
    // (too little when going down, as part of a frame does not scale: the next window corrects).
    auto predicted = [&](int to) { return median * (at(to) * at(to)) / (at(step) * at(step)); };
    if (median > DOWN_SHARE * budgetMs && step < last) {
        if (climbedTo == step) {
            // Climbed here and could not hold it: bar it for longer each time.
            auto& h = hold[static_cast<size_t>(step)];
            h = h == 0 ? FIRST_HOLD_FRAMES : std::min(MAX_HOLD_FRAMES, h * 2);
            barredUntil[static_cast<size_t>(step)] = frame + h;
        }
        int to = step + 1;
        // Back from a failed climb: the step below held before, so it is where to go.
        if (climbedTo != step)
            while (to < last && predicted(to) > TARGET_SHARE * budgetMs) ++to;
        step = to;
        climbedTo = -1;
        fitWindows = 0;
        return Scale();
    }
    if (climbedTo >= 0 && ++windowsSinceClimb >= CONFIRM_WINDOWS) climbedTo = -1;
    // Up is tried rather than predicted (how much of a frame shrinks with the pixels differs
    // from scene to scene): with room to spare, unless the step is barred or was over budget
    // when last seen, not long ago.
    const int up = step - 1;
    const bool recentlyOver = up >= 0 && seenAt[static_cast<size_t>(up)] > 0 &&
                              frame - seenAt[static_cast<size_t>(up)] < SEEN_FRAMES &&
                              seen[static_cast<size_t>(up)] > DOWN_SHARE * budgetMs;
    if (up >= 0 && median < UP_SHARE * budgetMs && !recentlyOver && frame >= barredUntil[static_cast<size_t>(up)]) {
        if (++fitWindows >= UP_WINDOWS) {
            step = up;
            climbedTo = step;
            windowsSinceClimb = 0;
            fitWindows = 0;
        }
    } else {
        fitWindows = 0;
    }
    return Scale();
}
