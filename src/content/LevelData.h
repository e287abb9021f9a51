#pragma once
#include "content/GameDef.h"
#include "content/LevelDef.h"

#include <memory>

namespace Quillfen::Slicer {
class Settings;
}

// A level as it is played: its number, its definition and the goal in force.
class LevelData {
public:
    // `settings` decides zen mode; it must outlive this object (the app model owns both).
    LevelData(int level, std::shared_ptr<const LevelDef> def, const Quillfen::Slicer::Settings* settings);

    int level;  // 1-based; -1 for a mystery level
    std::shared_ptr<const LevelDef> Def;
    GameDef game;
    GameDef gameZen;  // mode ZEN without pattern, every other field at its default
    bool HasUnlockedNow = false;

    // The zen goal while zen mode is on, else the level's own goal.
    const GameDef& Game() const;

private:
    const Quillfen::Slicer::Settings* settings;
};
