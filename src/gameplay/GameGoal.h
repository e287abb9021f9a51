#pragma once
#include "content/GameDef.h"
#include "gameplay/LoseCause.h"

class GameModel;

// The rules of a level's goal applied to what the game model holds: whether the level is won,
// lost (and why) or goes on. The cutting loop decides when to ask (GameStage::TryEndGame).
class GameGoal {
public:
    enum class Verdict { NONE = 0, WIN = 1, LOSE = 2 };

    struct Outcome {
        Verdict verdict = Verdict::NONE;
        LoseCause cause = LoseCause::NONE;  // set only with LOSE
    };

    // objectDone: no further cut can happen (what is left is too thin to cut, the tray carried it
    // past, or nothing cuttable will come under the knife).
    static Outcome Evaluate(const GameDef& goal, const GameModel& model, bool objectDone);
};
