/*
 * Holds the level table as two lists, normal levels in table order and mystery levels sorted by
 * SortId, and answers which definition belongs to a level number. Parse replaces both lists from
 * one text, refusing rows whose templates fail the configured checks. GetLevel serves the table in
 * order first and then draws from a shuffled list, which it creates on demand and which lasts
 * until the next Parse that has data or Destroy. Definitions are handed out as shared pointers to
 * const, so one already in use outlives a reload.
 */
#include "content/Levels.h"

#include "content/Settings.h"
#include "platform/core/Log.h"
#include "platform/resources/TemplateLoader.h"

#include <algorithm>

namespace {

// Moves the definitions out of `defs`, so the caller's vector holds only spent objects afterwards.
std::vector<std::shared_ptr<const LevelDef>> Share(std::vector<LevelDef>& defs) {
    std::vector<std::shared_ptr<const LevelDef>> shared;
    shared.reserve(std::max<size_t>(32, defs.size()));
    for (auto& def : defs) shared.push_back(std::make_shared<const LevelDef>(std::move(def)));
    return shared;
}

}  // namespace

Levels::Levels(const Quillfen::Slicer::Settings* playerSettings) : settings(playerSettings) {
    Defs.reserve(32);
    MysteryDefs.reserve(32);
}

Levels::TemplateCheck Levels::AssetTemplates() {
    // The folders the game keeps its templates in (GameTemplates names them to the loader).
    auto of = [](const char* folder) {
        // Each folder is listed once, here, so a template added later is not seen by these checks.
        // The shared pointer lets copies of the returned function use one list.
        auto names = std::make_shared<std::vector<std::string>>(TemplateLoader::List(folder));
        // binary_search needs the list in ascending order, so this relies on TemplateLoader::List
        // returning sorted names.
        return [names](const std::string& name) { return std::binary_search(names->begin(), names->end(), name); };
    };
    return {of("objects"), of("knives"), of("trays")};
}

// Used only to warn about missing columns. The list is kept by hand beside the code that reads the
// row, so a column left out here is still read, but nobody is told when a table lacks it.
const std::vector<std::string>& Levels::Columns() {
    static const std::vector<std::string> columns{"ENABLED",
                                                  "ID",
                                                  "SORT_ID",
                                                  "CAMERA_ROTATE",
                                                  "MULTICUT",
                                                  "REMOVE_CUTS",
                                                  "TEXT",
                                                  "TITLE",
                                                  "INTRO",
                                                  "USE_CROSS_OVERRIDES",
                                                  "SHOW_RESTART",
                                                  "USE_HINTS",
                                                  "BLADE_OVERRIDE",
                                                  "MYSTERY_POINTS",
                                                  "MYSTERY_UNLOCK",
                                                  "REWARD",
                                                  "REWARD_UNLOCK",
                                                  "OBJECT",
                                                  "OBJECT_DENSITY",
                                                  "KNIFE_SHADOW",
                                                  "TRAY_START",
                                                  "THICKNESS_END",
                                                  "THICKNESS",
                                                  "BEND",
                                                  "RESOLUTION",
                                                  "TEAR_SPEED",
                                                  "TEAR_ACCEL",
                                                  "BEND_SPEED",
                                                  "BEND_ACCEL",
                                                  "RETRACT_DELAY",
                                                  "BACK_TOP",
                                                  "BACK_BOTTOM",
                                                  "BACK_INTENSITY",
                                                  "BACK_EXP",
                                                  "COLOR_UI",
                                                  "COLOR_UI_FRONT",
                                                  "COLOR_UI_TEXT",
                                                  "COLOR_UI_MESSAGE",
                                                  "COLOR_UI_SUCCESS",
                                                  "COLOR_UI_FAIL",
                                                  "MODE",
                                                  "MODE_VALUE",
                                                  "USE_PATTERN",
                                                  "TARGETS",
                                                  "TARGETS_LOSE",
                                                  "CUT_LIMIT",
                                                  "SIGMA",
                                                  "MODE_ICON",
                                                  "GOAL",
                                                  "TRAY",
                                                  "TRAY_OFFSET",
                                                  "TRAY_SPEED",
                                                  "TRAY_ACCEL",
                                                  "KNIFE_MODEL",
                                                  "KNIFE_OFFSET",
                                                  "KNIFE_SHARPNESS",
                                                  "KNIFE_INTENSITY",
                                                  "KNIFE_SPEED",
                                                  "KNIFE_ROTATE",
                                                  "KNIFE_RANGE"};
    return columns;
}

void Levels::CheckTemplates(const LevelDef& def, const TSVParser::Line& line) const {
    auto require = [&](const std::function<bool(const std::string&)>& exists, const std::string& name,
                       const char* column, const char* what) {
        // An unset check accepts every name of its kind, including an empty one.
        if (!exists) return;
        if (name.empty()) throw TSVParser::RowError(line.Where(column) + "no " + what + " named; the row is refused");
        if (!exists(name))
            throw TSVParser::RowError(line.Where(column) + "there is no " + what + " '" + name +
                                      "'; the row is refused");
    };
    require(templateCheck.Object, def.Object, "OBJECT", "object");
    // A row without a tray is passed on as an empty name, so it is refused whenever a tray check
    // is set.
    require(templateCheck.Tray, def.Board ? def.Board->Model : std::string(), "TRAY", "tray");
    require(templateCheck.Knife, def.Blade.Model, "KNIFE_MODEL", "knife");
}

// Empty text returns false and leaves the previous levels in place. Any other text replaces them
// and returns true, even if no row survives, so a caller that needs levels must look at the lists
// as well.
bool Levels::Parse(std::string_view dataTSV, std::string_view table) {
    if (dataTSV.empty()) {
        Log::Warning("#Levels# No data");
        return false;
    }
    Defs.clear();
    MysteryDefs.clear();
    // The shuffled list was made from the old definitions; dropping it makes GetLevel build a new
    // one from the new table.
    randomList.reset();

    if (auto missing = TSVParser::MissingColumns(dataTSV, Columns()); !missing.empty()) {
        std::string names;
        for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        Log::Warning("#Levels# Table " + std::string(table) + " has no column " + names + "; the defaults are used");
    }
    // The template check runs inside the row callback so that a missing template fails its own
    // row, with the column named in the message. Rows that LevelDef::Parse already left out are
    // not checked.
    auto parseRow = [this](const TSVParser::Line& line, const std::any& payload) {
        std::optional<LevelDef> def = LevelDef::Parse(line, payload);
        if (def) CheckTemplates(*def, line);
        return def;
    };
    // One pass over the rows (the payload left empty keeps both kinds), so each message comes once.
    std::vector<LevelDef> rows;
    TSVParser::Parse<LevelDef>(dataTSV, &rows, parseRow, std::any(), table);
    std::vector<LevelDef> normal;
    std::vector<LevelDef> mystery;
    // Moves each row into its list, so `rows` must not be read after this loop.
    for (auto& def : rows) (def.IsMystery() ? mystery : normal).push_back(std::move(def));
    Defs = Share(normal);
    MysteryDefs = Share(mystery);
    // Being stable, the sort keeps mystery levels with equal SortId in table order. Normal levels
    // are not sorted at all.
    std::stable_sort(MysteryDefs.begin(), MysteryDefs.end(),
                     [](const auto& a, const auto& b) { return a->SortId < b->SortId; });

    Log::Info("#Levels# Parsed " + std::to_string(Defs.size()) + " levels");
    Log::Info("#Levels# Parsed " + std::to_string(MysteryDefs.size()) + " mystery levels");
    return true;
}

// Plays the whole groups of the table in order, then goes to the shuffle. With 25 levels and a
// grouping of 10, levels 1 to 20 come straight from the table, and level 21 (order 20) onwards
// from the random list. With 20 levels nothing is left over, so all 20 are played in order first.
// Returns null when there are no levels.
std::shared_ptr<const LevelDef> Levels::GetLevel(int level) {
    const int count = static_cast<int>(Defs.size());
    if (count == 0) return nullptr;
    // Level numbers start at 1 and indexes at 0; a number below 1 is treated as level 1.
    const int order = std::max(0, level - 1);
    // At least 1, because the group size is a divisor below; without settings it is 1 and the
    // whole table is played in order.
    int group = std::max(1, settings ? settings->LevelGrouping() : 1);
    // A table shorter than one group is one group of its own, so the shuffle always has a block.
    group = std::min(group, count);
    // With 7 levels and a grouping of 10 the group becomes 7, nothing is left over, and the
    // shuffle starts at level 8.
    if (order < count - count % group) return Defs[order];
    // Created at the first level past the ordered part and then kept, so later calls ask the same
    // list. This is why the method is not const.
    if (!randomList) randomList = std::make_unique<RandomList<std::shared_ptr<const LevelDef>>>(Defs);
    return randomList->GetElement(order, group);
}

// Searches by Id, not by position or SortId; the first match in sorted order wins, and an unknown
// id gives null.
std::shared_ptr<const LevelDef> Levels::GetMystery(int id) const {
    for (const auto& def : MysteryDefs) {
        if (def->Id == id) return def;
    }
    return nullptr;
}

// Leaves the object usable: GetLevel and GetMystery return null until the next Parse fills the
// lists again.
void Levels::Destroy() {
    Defs.clear();
    MysteryDefs.clear();
    if (randomList) randomList->Destroy();
    randomList.reset();
}
