#pragma once
#include "gameplay/SliceValue.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <memory>
#include <set>
#include <vector>

class LevelData;

// The passive record of the level being played: which level, the slices cut so far, the hidden
// pieces found, the score, the pause flag and the run of failed levels. The cutting loop writes it;
// the display and the game controller listen to its events.
class GameModel : public Component {
public:
    struct Slice {
        SliceValue size;
    };

    // Why the level changed; handed to every OnLevelChanged listener.
    enum class LevelChangeData : int {
        NONE = 0,
        LEVEL_SKIP = 1,
        DEBUG = 2,
        MODE_CHANGE = 3,
        MYSTERY_DIALOG = 4,
        MYSTERY_COMPLETED = 5,
        ERROR = 6,
    };

    using LevelEvent = Event<std::shared_ptr<LevelData>, bool, LevelChangeData>;

    GameModel();
    ~GameModel() override;

    Event<> OnScoreChange;
    LevelEvent OnLevelChanged;
    Event<bool> OnPauseChanged;
    std::vector<Slice> Cuts;
    std::set<int> Finds;
    SliceValue ObjectSize;
    SliceValue RemainderSize;
    int Score = 0;
    int LevelFailedCount = 0;
    float ObjectProgress = 0.0f;

    void Init() {}
    void Destroy();

    const std::shared_ptr<LevelData>& CurrentLevel() const { return currentLevel; }
    bool IsPaused() const { return isPaused; }
    // Raises OnPauseChanged also when the value does not change.
    void SetPaused(bool paused);

    // False, with one warning and the model unchanged, when the level's object, knife or tray
    // cannot be spawned from the pools.
    bool SetLevel(int level, bool animate, LevelChangeData changeData);
    bool SetLevelMystery(int id, bool animate, LevelChangeData changeData, bool unlockedNow);
    // Tries at most ten numbers from the stored level + offset, stepping in the direction of
    // travel past levels that cannot be set.
    void ChangeLevel(int offset, bool animate, LevelChangeData changeData);

    void AddCut(Slice slice, bool dispatchEvent);
    void AddFind(int id, bool dispatchEvent);
    void AddScore(int score, bool dispatchEvent);
    void AddLevelFail() { LevelFailedCount += 1; }
    void AddLevelSuccess() { LevelFailedCount = 0; }

    float SizeMin(SliceValue::Type type) const;
    float SizeMax(SliceValue::Type type) const;
    float SizeTotal(SliceValue::Type type) const;
    int TotalCuts() const { return static_cast<int>(Cuts.size()); }

    void DispatchEvent() { OnScoreChange.Raise(); }
    void DumpVolumes() {}

    // The app went to the background (true) or came back (false); only leaving pauses.
    void OnApplicationPause(bool paused);

    void Awake() override;
    void OnDestroy() override;

private:
    // The pools can spawn everything the level needs; warns about the first name they cannot.
    static bool CanSpawn(const class LevelDef& def);
    void Apply(std::shared_ptr<LevelData> level, bool animate, LevelChangeData changeData);

    std::shared_ptr<LevelData> currentLevel;
    bool isPaused = false;
};

const char* ToString(GameModel::LevelChangeData value);
