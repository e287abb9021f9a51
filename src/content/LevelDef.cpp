/*
 * Builds one level definition from a table row. The binding table fills the plain fields; Parse
 * then drops rows of the wrong kind, adds the colours, goal, tray and knife read from the same
 * row, and checks the resource names last. A row can end in two ways besides success: an empty
 * result leaves it out quietly, while a RowError reports the column at fault.
 */
#include "content/LevelDef.h"

#include "content/DebugText.h"
#include "platform/resources/TextResources.h"

namespace {

// Table names become resource paths; one that could leave the assets folder fails the row.
void RequireSafeName(const std::string& name, const char* column, const TSVParser::Line& line) {
    // An empty name passes here; whether a name may be left out is decided by the template check
    // in Levels.
    if (!name.empty() && !TextResources::IsSafeName(name))
        throw TSVParser::RowError(line.Where(column) + "refused name '" + name + "'");
}

}  // namespace

// Each field is passed in as its own fallback, so the default colours are written only in the
// struct and a row without the column keeps them.
LevelDef::LevelColors LevelDef::LevelColors::Read(const TSVParser::Line& line) {
    LevelColors c;
    c.ColorTop = line.Get("BACK_TOP", c.ColorTop);
    c.ColorBottom = line.Get("BACK_BOTTOM", c.ColorBottom);
    c.Intensity = line.Get("BACK_INTENSITY", c.Intensity);
    c.Exponent = line.Get("BACK_EXP", c.Exponent);
    c.ColorUIBorder = line.Get("COLOR_UI", c.ColorUIBorder);
    c.ColorUIFill = line.Get("COLOR_UI_FRONT", c.ColorUIFill);
    c.ColorUIText = line.Get("COLOR_UI_TEXT", c.ColorUIText);
    c.ColorUIMessage = line.Get("COLOR_UI_MESSAGE", c.ColorUIMessage);
    c.ColorUISuccess = line.Get("COLOR_UI_SUCCESS", c.ColorUISuccess);
    c.ColorUIFail = line.Get("COLOR_UI_FAIL", c.ColorUIFail);
    return c;
}

// Two traps in the column names: TEXT fills Title while TITLE fills Instructions, and OBJECT is
// bound twice, as the required Object and as the optional MysteryIcon. A column added here should
// also go into Levels::Columns, or its absence from a table is not reported.
const TSVParser::BindingTable<LevelDef>& LevelDef::Bindings() {
    using P = TSVParser;
    using L = LevelDef;
    static const P::BindingTable<LevelDef> table{
        "LevelDef",
        P::Filter{"ENABLED"},
        {
            P::Bind("Id", &L::Id, {"ID", P::REQUIRED}),
            P::Bind("SortId", &L::SortId, {"SORT_ID", P::REQUIRED}),
            P::Bind("CameraRotate", &L::CameraRotate, {"CAMERA_ROTATE"}),
            P::Bind("Multicut", &L::Multicut, {"MULTICUT"}),
            P::Bind("RemoveCuts", &L::RemoveCuts, {"REMOVE_CUTS"}),
            P::Bind("Title", &L::Title, {"TEXT"}),
            P::Bind("Instructions", &L::Instructions, {"TITLE"}),
            P::Bind("Intro", &L::Intro, {"INTRO"}),
            P::Bind("UseCrossOverrides", &L::UseCrossOverrides, {"USE_CROSS_OVERRIDES"}),
            P::Bind("CanRestart", &L::CanRestart, {"SHOW_RESTART"}),
            P::Bind("UseHints", &L::UseHints, {"USE_HINTS"}),
            P::Bind("BladeOverride", &L::BladeOverride, {"BLADE_OVERRIDE"}),
            P::Bind("MysteryPoints", &L::MysteryPoints, {"MYSTERY_POINTS"}),
            P::Bind("MysteryUnlock", &L::MysteryUnlock, {"MYSTERY_UNLOCK"}),
            P::Bind("MysteryIcon", &L::MysteryIcon, {"OBJECT", P::OPTIONAL, "{0}"}),
            P::Bind("Reward", &L::Reward, {"REWARD"}),
            P::Bind("RewardUnlock", &L::RewardUnlock, {"REWARD_UNLOCK"}),
            P::Bind("Object", &L::Object, {"OBJECT", P::REQUIRED}),
            P::Bind("ObjectDensity", &L::ObjectDensity, {"OBJECT_DENSITY"}),
            P::Bind("BladeShadowOpacity", &L::BladeShadowOpacity, {"KNIFE_SHADOW"}),
            P::Bind("BoardStart", &L::BoardStart, {"TRAY_START"}),
            P::Bind("ThicknessEnd", &L::ThicknessEnd, {"THICKNESS_END"}),
            P::Bind("Thickness", &L::Thickness, {"THICKNESS"}),
            P::Bind("Bend", &L::Bend, {"BEND"}),
            P::Bind("Resolution", &L::Resolution, {"RESOLUTION"}),
            P::Bind("TearSpeed", &L::TearSpeed, {"TEAR_SPEED"}),
            P::Bind("TearAccel", &L::TearAccel, {"TEAR_ACCEL"}),
            P::Bind("BendSpeed", &L::BendSpeed, {"BEND_SPEED"}),
            P::Bind("BendAccel", &L::BendAccel, {"BEND_ACCEL"}),
            P::Bind("RetractDelay", &L::RetractDelay, {"RETRACT_DELAY"}),
        }};
    return table;
}

// The payload must be empty or hold a bool; std::any_cast throws on any other type. With payload
// false, a row whose MYSTERY_UNLOCK is 5 is dropped, and with true it is kept.
std::optional<LevelDef> LevelDef::Parse(const TSVParser::Line& line, const std::any& payload) {
    std::optional<LevelDef> def = TSVParser::ParseAttributes<LevelDef>(line, payload);
    if (!def || def->Id < 0) return std::nullopt;
    // Without a payload both kinds are kept.
    if (payload.has_value() && def->IsMystery() != std::any_cast<bool>(payload)) return std::nullopt;

    // The nested parts are read only after the row is known to be wanted, so a dropped row costs
    // no further parsing.
    def->Colors = LevelColors::Read(line);
    // When no goal can be read the level gets a default GameDef, which is zen mode without a cut
    // limit.
    def->Game = GameDef::Parse(line).value_or(GameDef{});
    def->Board = TSVParser::ParseAttributes<BoardDef>(line);
    def->Blade = BladeDef::ParseLevel(line);

    // The names are checked once every part is filled, since the tray and knife names come from
    // the nested definitions. The first refused name throws and the whole definition is lost.
    RequireSafeName(def->Object, "OBJECT", line);
    if (def->Board) RequireSafeName(def->Board->Model, "TRAY", line);
    RequireSafeName(def->Blade.Model, "KNIFE_MODEL", line);
    return def;
}

// A level without a tray prints nothing after "board:".
std::string LevelDef::ToString() const {
    return "[LevelDef id:" + std::to_string(Id) + " sortId:" + std::to_string(SortId) + " object:" + Object +
           " text:" + Title + " board:" + (Board ? Board->ToString() : std::string()) + " blade:" + Blade.ToString() +
           " thickness:" + DebugText::Vector(Thickness) + " ]";
}
