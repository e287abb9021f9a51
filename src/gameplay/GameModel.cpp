/*
 * Holds the state of the level in play and turns a level down before anything has changed.
 * SetLevel and SetLevelMystery look up the definition, ask CanSpawn whether the pools hold its
 * models, then hand over to Apply, the one place that replaces currentLevel and resets the
 * per-level records. ChangeLevel goes through SetLevel until a level is accepted. The Add methods
 * record play and raise OnScoreChange on request, and the Size methods compute from Cuts on every
 * call, with nothing cached.
 */
#include "gameplay/GameModel.h"

#include "content/ControllerModel.h"
#include "content/LevelData.h"
#include "gameplay/AppEvents.h"
#include "gameplay/Controller.h"
#include "platform/core/Log.h"
#include "util/Pooler.h"

#include <algorithm>

GameModel::GameModel() = default;
GameModel::~GameModel() = default;

void GameModel::Awake() {
    AppEvents::OnApplicationPause().Add(this, &GameModel::OnApplicationPause);
}

// Takes off the handler added in Awake; the event is shared by the whole app and must not keep a
// pointer to a destroyed component.
void GameModel::OnDestroy() {
    AppEvents::OnApplicationPause().RemoveAll(this);
}

// Score, LevelFailedCount, the pause flag and currentLevel keep their values here.
void GameModel::Destroy() {
    OnPauseChanged.RemoveAll();
    OnLevelChanged.RemoveAll();
    OnScoreChange.RemoveAll();
    Cuts.clear();
    Finds.clear();
}

void GameModel::SetPaused(bool paused) {
    isPaused = paused;
    OnPauseChanged.Raise(paused);
}

// A return to the foreground leaves the level paused; the next touch lifts the pause in
// GameStage::OnFingerDown.
void GameModel::OnApplicationPause(bool paused) {
    if (paused) SetPaused(true);
}

// The level's own knife is checked even when the shop's would be used, because
// GameStage::OnBladeChange can fall back to it.
bool GameModel::CanSpawn(const LevelDef& def) {
    using Quillfen::Utils::Pooler;
    if (!Pooler::Contains(def.Object)) {
        Log::Warning("Cannot find Object in Pool: " + def.Object);
        return false;
    }
    if (!Pooler::Contains(def.Blade.Model)) {
        Log::Warning("Cannot find Blade in Pool: " + def.Blade.Model);
        return false;
    }
    // A row without a tray has no model to spawn: refused like a missing one.
    std::string board = def.Board ? def.Board->Model : std::string();
    if (!Pooler::Contains(board)) {
        Log::Warning("Cannot find Board in Pool: " + board);
        return false;
    }
    return true;
}

// Everything is reset before the first event, so OnLevelChanged listeners already find a score of
// 0 and no cuts. LevelFailedCount is left alone, as it runs across levels.
void GameModel::Apply(std::shared_ptr<LevelData> level, bool animate, LevelChangeData changeData) {
    currentLevel = std::move(level);
    ObjectProgress = 0.0f;
    Score = 0;
    Cuts.clear();
    Finds.clear();
    OnLevelChanged.Raise(currentLevel, animate, changeData);
    OnScoreChange.Raise();
}

bool GameModel::SetLevel(int level, bool animate, LevelChangeData changeData) {
    // Level numbers start at 1: 0 or -3 becomes 1.
    level = std::max(1, level);
    ControllerModel* app = Controller::Model();
    if (!app) {
        Log::Warning("#GameModel# No app model: cannot set level " + std::to_string(level));
        return false;
    }
    std::shared_ptr<const LevelDef> def = app->Levels().GetLevel(level);
    if (!def) {
        Log::Warning("#GameModel# No level " + std::to_string(level) + " in the level table");
        return false;
    }
    if (!CanSpawn(*def)) return false;
    // The number is stored only after the lookup and the pool check, so a refused level leaves the
    // stored one as it was.
    app->SetLevel(level);
    Apply(std::make_shared<LevelData>(level, def, &app->Settings()), animate, changeData);
    return true;
}

bool GameModel::SetLevelMystery(int id, bool animate, LevelChangeData changeData, bool unlockedNow) {
    ControllerModel* app = Controller::Model();
    if (!app) {
        Log::Warning("#GameModel# No app model: cannot set mystery " + std::to_string(id));
        return false;
    }
    std::shared_ptr<const LevelDef> def = app->Levels().GetMystery(id);
    if (!def) {
        Log::Warning("#GameModel# No mystery level " + std::to_string(id) + " in the level table");
        return false;
    }
    if (!CanSpawn(*def)) return false;
    // Mystery levels carry the number -1 and do not touch the stored level, so ChangeLevel later
    // goes on from the last normal one.
    auto data = std::make_shared<LevelData>(-1, def, &app->Settings());
    // Set before Apply, whose listeners receive this data.
    data->HasUnlockedNow = unlockedNow;
    Apply(std::move(data), animate, changeData);
    return true;
}

void GameModel::ChangeLevel(int offset, bool animate, LevelChangeData changeData) {
    Log::Info("#GameModel# CHANGE LEVEL: " + std::to_string(offset));
    ControllerModel* app = Controller::Model();
    int stored = app ? app->Level() : 1;
    int step = offset >= 0 ? 1 : -1;
    // With 7 stored and offset 1 the tries are 8, 9, 10 up to 17; with offset -1 they are 6, 5, 4
    // and so on, where numbers below 1 are raised to 1 by SetLevel. Offset 0 starts at the stored
    // level and steps upwards.
    for (int i = 0; i < 10; ++i) {
        if (SetLevel(stored + offset + i * step, animate, changeData)) return;
    }
}

void GameModel::AddCut(Slice slice, bool dispatchEvent) {
    Cuts.push_back(slice);
    if (dispatchEvent) OnScoreChange.Raise();
}

// A set keeps an id once, so a repeated find adds nothing, yet the event is still raised when
// asked for.
void GameModel::AddFind(int id, bool dispatchEvent) {
    Finds.insert(id);
    if (dispatchEvent) OnScoreChange.Raise();
}

void GameModel::AddScore(int score, bool dispatchEvent) {
    Score += score;
    if (dispatchEvent) OnScoreChange.Raise();
}

float GameModel::SizeMin(SliceValue::Type type) const {
    if (Cuts.empty()) return 0.0f;
    // Seeded from the first cut, not from 0, which would win over every positive size: cuts of 3,
    // 2 and 5 give 2.
    float v = Cuts.front().size.GetValue(type);
    for (const Slice& s : Cuts) v = std::min(v, s.size.GetValue(type));
    return v;
}

float GameModel::SizeMax(SliceValue::Type type) const {
    if (Cuts.empty()) return 0.0f;
    float v = Cuts.front().size.GetValue(type);
    for (const Slice& s : Cuts) v = std::max(v, s.size.GetValue(type));
    return v;
}

float GameModel::SizeTotal(SliceValue::Type type) const {
    float v = 0.0f;
    for (const Slice& s : Cuts) v += s.size.GetValue(type);
    return v;
}

const char* ToString(GameModel::LevelChangeData value) {
    using C = GameModel::LevelChangeData;
    switch (value) {
    case C::NONE:
        return "NONE";
    case C::LEVEL_SKIP:
        return "LEVEL_SKIP";
    case C::DEBUG:
        return "DEBUG";
    case C::MODE_CHANGE:
        return "MODE_CHANGE";
    case C::MYSTERY_DIALOG:
        return "MYSTERY_DIALOG";
    case C::MYSTERY_COMPLETED:
        return "MYSTERY_COMPLETED";
    case C::ERROR:
        return "ERROR";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "UNKNOWN";
}
