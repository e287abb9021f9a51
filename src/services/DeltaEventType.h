#pragma once

namespace MoxaW::Services {

// Kind of a sent analytics event, for repeat suppression.
enum class DeltaEventType {
    MissionStarted = 0,
    MissionCompleted = 1,
    MissionFailed = 2,
    MissionAbandoned = 3,
    MissionRestart = 4,
    LevelUp = 5,
    Default = 6
};

}  // namespace MoxaW::Services
