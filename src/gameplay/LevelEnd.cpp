#include "gameplay/LevelEnd.h"

namespace {

// Float slack on "the tray stands at its furthest": the cap is written as an exact min.
constexpr float TRAY_LIMIT_SLACK = 1e-4f;

}  // namespace

bool LevelEnd::IsThickEnough(const Room& room) {
    return room.thickness.x <= room.tray - room.knifeX - room.lastCut;
}

bool LevelEnd::NoCutLeft(const Room& room) {
    if (!room.betweenCuts) return false;
    const float x = room.knifeX;
    if (room.tray + room.objectBack >= x) return true;
    bool trayAtLimit = room.thickness.z > 0.0f && room.tray >= room.lastCut + room.thickness.z - TRAY_LIMIT_SLACK;
    if (!trayAtLimit) return false;
    bool overBody = x < room.tray - room.lastCut;
    // Outside the object the probe reads -1; the object stands on the tray at heights above 0.
    bool surface = room.surfaceTop > 0.0f;
    return !(overBody && surface && IsThickEnough(room));
}

bool LevelEnd::ObjectDone(const Room& room) {
    return (room.objectLength - room.lastCut <= room.thicknessEnd) || (room.tray > room.objectLength) ||
           NoCutLeft(room);
}
