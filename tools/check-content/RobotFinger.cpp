#include "RobotFinger.h"

#include <algorithm>
#include <cmath>

RobotFinger::RobotFinger(uint32_t seed, int screenWidth, int screenHeight)
    : rng(seed), screen(static_cast<float>(std::max(1, screenWidth)), static_cast<float>(std::max(1, screenHeight))) {
    // People rarely touch in the very first frame: some look first, some are quick.
    pause = Uniform(0.1f, 2.0f);
}

// Our own mapping of the generator's output: the standard distributions may differ between
// libraries, and a seed must give the same finger wherever a failure is replayed.
float RobotFinger::Uniform(float lo, float hi) {
    const float unit = static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

bool RobotFinger::Chance(float p) {
    return Uniform(0.0f, 1.0f) < p;
}

void RobotFinger::PlanStroke() {
    const float w = screen.x, h = screen.y;
    position = {Uniform(0.08f, 0.92f) * w, Uniform(0.08f, 0.7f) * h};
    legs.clear();
    slidesOff = false;
    ++strokes;
    wobble = Uniform(-0.03f, 0.03f) * w;
    if (Chance(0.06f)) {  // a tap
        legs.push_back({position.y, 0.0f, Uniform(0.03f, 0.12f)});
        return;
    }
    const float top = position.y;
    const float length = std::max(0.02f * h, std::min(Uniform(0.06f, 0.45f) * h, 0.97f * h - top));
    const float speed = Uniform(0.12f, 0.6f) * h;  // slow: a full drag takes around a second
    std::vector<Leg> plan;                         // in order; reversed into `legs` below
    plan.push_back({top, 0.0f, Uniform(0.0f, 0.25f)});
    if (Chance(0.3f)) {
        ++liftedHalfway;
        const float half = Uniform(0.35f, 0.65f) * length;
        plan.push_back({top + half, speed, 0.0f});
        plan.push_back({top + half, 0.0f, Uniform(0.0f, 0.3f)});
        plan.push_back({top + half - Uniform(0.3f, 1.0f) * half, speed * Uniform(0.8f, 1.5f), 0.0f});
        if (Chance(0.5f)) plan.push_back({top + length, speed * Uniform(0.7f, 1.3f), 0.0f});
    } else {
        plan.push_back({top + length, speed, 0.0f});
    }
    // Now and then the drag runs on off the bottom of the screen, where the system takes the
    // touch away: it ends cancelled, not lifted.
    slidesOff = Chance(0.04f);
    if (slidesOff) {
        plan.push_back({h - 1.0f, speed, 0.0f});
    } else {
        plan.push_back({plan.back().toY, 0.0f, Uniform(0.0f, 0.8f)});
        if (Chance(0.2f)) plan.push_back({plan.back().toY - Uniform(0.05f, 0.3f) * length, speed, 0.0f});
    }
    legs.assign(plan.rbegin(), plan.rend());
}

std::optional<RobotFinger::Event> RobotFinger::Next(float dt) {
    if (!down) {
        pause -= dt;
        if (pause > 0.0f) return std::nullopt;
        PlanStroke();
        down = true;
        return Event{TouchPhase::BEGAN, position};
    }
    if (legs.empty()) {
        down = false;
        const float r = Uniform(0.0f, 1.0f);
        // Mostly a short look, now and then a long one (at the slice, the goal, elsewhere).
        pause = r < 0.55f ? Uniform(0.2f, 1.5f) : r < 0.85f ? Uniform(1.5f, 3.5f) : Uniform(3.5f, 7.0f);
        return Event{slidesOff ? TouchPhase::CANCELED : TouchPhase::ENDED, position};
    }
    Leg& leg = legs.back();
    if (leg.speed <= 0.0f) {
        leg.hold -= dt;
        if (leg.hold <= 0.0f) legs.pop_back();
        return std::nullopt;
    }
    // A hand does not keep an even pace: each frame's step varies around the drag's speed.
    const float step = leg.speed * dt * Uniform(0.75f, 1.25f);
    const float dy = leg.toY - position.y;
    if (std::fabs(dy) <= step) {
        position.y = leg.toY;
        legs.pop_back();
    } else {
        position.y += std::copysign(step, dy);
    }
    position.x = std::clamp(position.x + wobble * dt, 1.0f, screen.x - 2.0f);
    position.y = std::clamp(position.y, 1.0f, screen.y - 1.0f);
    return Event{TouchPhase::MOVED, position};
}
