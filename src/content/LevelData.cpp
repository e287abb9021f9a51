/*
 * Copies the level's goal once at construction, while Game() asks the settings on each call, so a
 * zen switch takes effect at once.
 */
#include "content/LevelData.h"

#include "content/Settings.h"

LevelData::LevelData(int level, std::shared_ptr<const LevelDef> def, const Quillfen::Slicer::Settings* settings)
    : level(level), Def(std::move(def)), settings(settings) {
    if (Def) game = Def->Game;
    gameZen.mode = GameDef::GameMode::ZEN;
    gameZen.UsePattern = false;
}

const GameDef& LevelData::Game() const { return settings && settings->ZenMode() ? gameZen : game; }
