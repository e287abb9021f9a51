#pragma once
#include "content/GameDef.h"

class GameModel;

// The rules of a level's goal applied to what the game model holds: whether the level is won,
// lost or goes on. The cutting loop decides when to ask (Game::TryEndGame).
class GameGoal {
public:
    enum class Verdict { NONE = 0, WIN = 1, LOSE = 2 };

    // objectDone: what is left of the object is too thin to cut, or the tray carried it past.
    static Verdict Evaluate(const GameDef& goal, const GameModel& model, bool objectDone);
};
