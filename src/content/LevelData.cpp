/*
 * Keeps the level's own goal beside a zen one and picks between them on every call, so switching
 * zen mode takes effect at once.
 */
#include "content/LevelData.h"

#include "content/Settings.h"

LevelData::LevelData(int number, std::shared_ptr<const LevelDef> def, const Quillfen::Slicer::Settings* playerSettings)
    : level(number), Def(std::move(def)), settings(playerSettings) {
    if (Def) game = Def->Game;
    gameZen.mode = GameDef::GameMode::ZEN;
    gameZen.UsePattern = false;
}

const GameDef& LevelData::Game() const {
    return settings && settings->ZenMode() ? gameZen : game;
}
