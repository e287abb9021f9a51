#pragma once
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

// A person's finger on the game screen, made up from a seed: it touches down at random places
// after pauses of random length, drags slowly downwards at a speed of its own for each drag,
// wobbles a little, lifts some drags back up halfway, holds at the bottom a while and lets go
// (or, now and then, slides off the screen's edge and has the touch cancelled).
// It is blind to the game: nothing about the knife, the tray or the object shapes a stroke, so
// no cut is ever aimed. The same seed and screen give the same finger.
class RobotFinger {
public:
    // Window pixels, origin top left, y down (as Input::InjectTouch takes them).
    struct Event {
        TouchPhase phase = TouchPhase::BEGAN;
        glm::vec2 position{0.0f};
    };

    RobotFinger(uint32_t seed, int screenWidth, int screenHeight);

    // The finger's change in the coming frame of `dt` seconds, if any.
    std::optional<Event> Next(float dt);

    bool IsDown() const { return down; }
    // Strokes begun so far, and how many of them went back up before their end.
    int Strokes() const { return strokes; }
    int LiftedHalfway() const { return liftedHalfway; }

private:
    // One leg of a stroke: the finger moves up or down to height `toY` at `speed` pixels a second
    // (drifting sideways by the stroke's wobble), or, with speed 0, holds still for `hold` seconds.
    struct Leg {
        float toY = 0.0f;
        float speed = 0.0f;
        float hold = 0.0f;
    };

    float Uniform(float lo, float hi);
    bool Chance(float p);
    void PlanStroke();

    std::mt19937 rng;
    glm::vec2 screen;
    float pause = 0.0f;  // left before the next touch-down
    bool down = false;
    glm::vec2 position{0.0f};
    std::vector<Leg> legs;   // still to go in the stroke, first leg last
    float wobble = 0.0f;     // sideways drift of the present drag, pixels a second
    bool slidesOff = false;  // the present stroke ends off the screen's edge, cancelled
    int strokes = 0;
    int liftedHalfway = 0;
};
