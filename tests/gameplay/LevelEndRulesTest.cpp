// Whether any cut is left, from positions alone: the rules that decide a stuck level.
#include "gameplay/LevelEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Knife at x = 0; the cut face at tray - lastCut = 0.8; the object's far end well behind the
// knife; the tray may go 0.5 past the last cut, so at 1.0 it stands at its furthest; a 0.8 slice
// under the knife on a surface 0.5 high.
LevelEnd::Room Open() {
    // Each case changes a few of these values, so the rest have to leave a cut open: the object's
    // far end stands at -3 + 1 = -2, still short of the knife at 0.
    LevelEnd::Room r;
    r.betweenCuts = true;
    r.knifeX = 0.0f;
    r.tray = 1.0f;
    r.lastCut = 0.2f;
    r.objectBack = -3.0f;
    r.objectLength = 3.0f;
    r.surfaceTop = 0.5f;
    r.thickness = {0.1f, 0.5f, 0.5f};
    r.thicknessEnd = 0.05f;
    return r;
}

// One change to the open room and the two answers expected from it. They differ only when a cut is
// under way, where the object can be done although NoCutLeft still says false.
struct RoomCase {
    std::string name;
    std::function<void(LevelEnd::Room&)> change;
    bool noCutLeft;
    bool objectDone;
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the case.
void PrintTo(const RoomCase& c, std::ostream* os) {
    *os << c.name;
}

class Rules : public testing::TestWithParam<RoomCase> {};

// Starts from a fresh room for each case, so no change leaks into the next.
TEST_P(Rules, DecideWhetherACutIsLeft) {
    const RoomCase& c = GetParam();
    LevelEnd::Room room = Open();
    c.change(room);
    EXPECT_EQ(LevelEnd::NoCutLeft(room), c.noCutLeft);
    EXPECT_EQ(LevelEnd::ObjectDone(room), c.objectDone);
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnd, Rules,
    testing::Values(RoomCase{"ACutIsOpenUnderTheKnife", [](LevelEnd::Room&) {}, false, false},
                    RoomCase{"TheFarEndPassedTheKnife", [](LevelEnd::Room& r) { r.objectBack = -1.0f; }, true, true},
                    RoomCase{"NotDecidedWhileACutIsUnderWay",
                             [](LevelEnd::Room& r) {
                                 // The far end is now at -1 + 1 = 0, level with the knife, which
                                 // settles the level between cuts but not during one.
                                 r.objectBack = -1.0f;
                                 r.betweenCuts = false;
                             },
                             false, false},
                    RoomCase{"ATrayWithoutALimitCarriesOn",
                             [](LevelEnd::Room& r) {
                                 // Zero here means no limit. The slice is only 0.25 - 0.2 = 0.05,
                                 // yet the tray can move on and make it thicker.
                                 r.thickness.z = 0.0f;
                                 r.tray = 0.25f;
                             },
                             false, false},
                    RoomCase{"AtTheLimitWithTooThinASlice",
                             [](LevelEnd::Room& r) {
                                 // The limit is 0.7 + 0.05 = 0.75, just where the tray stands, so
                                 // the slice stays at 0.05, under the 0.1 it needs.
                                 r.lastCut = 0.7f;
                                 r.thickness.z = 0.05f;
                                 r.tray = 0.75f;
                             },
                             true, true},
                    RoomCase{"ATrayWithinTheSlackOfItsLimitStandsThere",
                             [](LevelEnd::Room& r) {
                                 r.lastCut = 0.7f;
                                 r.thickness.z = 0.05f;
                                 // Short of the limit by 0.00005, which counts as standing at it;
                                 // an exact comparison would leave the level waiting for a tray
                                 // that has stopped.
                                 r.tray = 0.75f - 0.5e-4f;
                             },
                             true, true},
                    RoomCase{"ATrayShortOfItsLimitStillMoves",
                             [](LevelEnd::Room& r) {
                                 r.lastCut = 0.7f;
                                 r.thickness.z = 0.05f;
                                 // Short by 0.0003, which is more than the slack allows, so the
                                 // tray is still taken to be moving.
                                 r.tray = 0.75f - 3e-4f;
                             },
                             false, false},
                    RoomCase{"NothingUnderTheKnife", [](LevelEnd::Room& r) { r.surfaceTop = -1.0f; }, true, true},
                    RoomCase{"TheKnifeStandsPastTheCutFace", [](LevelEnd::Room& r) { r.knifeX = 0.9f; }, true, true},
                    RoomCase{"WhatIsLeftIsTooThinEvenDuringACut",
                             [](LevelEnd::Room& r) {
                                 r.betweenCuts = false;
                                 // What remains is 3 - 2.96 = 0.04, below the thicknessEnd of
                                 // 0.05.
                                 r.lastCut = 2.96f;
                             },
                             false, true},
                    RoomCase{"TheTrayCarriedTheObjectPast",
                             [](LevelEnd::Room& r) {
                                 r.betweenCuts = false;
                                 // The tray has gone 3.1, further than the object's length of 3,
                                 // so this holds even in the middle of a cut.
                                 r.tray = 3.1f;
                             },
                             false, true}),
    [](const testing::TestParamInfo<RoomCase>& tested) { return tested.param.name; });

}  // namespace
