/*
 * Ties the tray columns of a level row to the fields of BoardDef, and prints the result for logs.
 */
#include "content/BoardDef.h"

#include "content/DebugText.h"

const TSVParser::BindingTable<BoardDef>& BoardDef::Bindings() {
    using P = TSVParser;
    // Built on the first call and shared by later ones, hence the returned reference stays valid.
    // Only TRAY is marked REQUIRED; offset, speed and acceleration are bound without that mark,
    // and their fields have defaults in the class.
    static const P::BindingTable<BoardDef> table{"BoardDef",
                                                 std::nullopt,
                                                 {
                                                     P::Bind("Model", &BoardDef::Model, {"TRAY", P::REQUIRED}),
                                                     P::Bind("Offset", &BoardDef::Offset, {"TRAY_OFFSET"}),
                                                     P::Bind("Speed", &BoardDef::Speed, {"TRAY_SPEED"}),
                                                     P::Bind("Acceleration", &BoardDef::Acceleration, {"TRAY_ACCEL"}),
                                                 }};
    return table;
}

std::string BoardDef::ToString() const {
    return "[BoardDef Model:" + Model + " Offset:" + DebugText::Vector(Offset) + " Speed:" + DebugText::Number(Speed) +
           " Acceleration:" + DebugText::Number(Acceleration) + "]";
}
