#pragma once
#include "gameplay/GameController.h"

#include <cstdint>
#include <string>

// Plays one level through the real play scene, headless, with a RobotFinger of a given seed:
// the finger's touches are injected as a device would give them and the engine is stepped with
// a fixed frame time until the level reaches a verdict or the play time runs out.
class RobotPlayer {
public:
    struct Run {
        GameController::GameEnd verdict = GameController::GameEnd::NONE;
        LoseCause loseCause = LoseCause::NONE;  // of a loss
        int cuts = 0;
        float seconds = 0.0f;  // of play, from the level's first frame to its verdict
        int strokes = 0;
        int liftedHalfway = 0;
        // Empty when the run reached a win or a loss; otherwise what went wrong and the state the
        // level sat in at the end.
        std::string failure;
    };

    // `levels` and `knives` are the tables' texts, played as the scene's tables; `maxSeconds`
    // bounds each run's play time. Without `draw` the world camera draws nothing (the game's
    // work is the same). With `trace` every frame's finger, knife and tray go to stderr.
    RobotPlayer(std::string levels, std::string knives, int screenWidth, int screenHeight, float maxSeconds, bool draw,
                bool trace);

    // Loads the play scene at 1-based `level` and plays it.
    Run Play(int level, uint32_t seed);

    static constexpr float FRAME_TIME = 1.0f / 60.0f;

private:
    // What the level looks like now, for a run that ended without a verdict.
    static std::string DescribeState();

    std::string levels;
    std::string knives;
    int width;
    int height;
    float maxSeconds;
    bool draw;
    bool trace;
};
