/*
 * Reads a level's goal from its table row in two steps. The binding table fills the fields that
 * have one column and one type; Parse then reads GOAL by hand, because its type and default depend
 * on the mode.
 */
#include "content/GameDef.h"

const TSVParser::BindingTable<GameDef>& GameDef::Bindings() {
    using P = TSVParser;
    static const P::BindingTable<GameDef> table{"GameDef",
                                                std::nullopt,
                                                {
                                                    P::Bind("mode", &GameDef::mode, {"MODE"}),
                                                    P::Bind("modeValue", &GameDef::modeValue, {"MODE_VALUE"}),
                                                    P::Bind("UsePattern", &GameDef::UsePattern, {"USE_PATTERN"}),
                                                    P::Bind("targets", &GameDef::targets, {"TARGETS"}),
                                                    P::Bind("targetsLose", &GameDef::targetsLose, {"TARGETS_LOSE"}),
                                                    P::Bind("cutLimit", &GameDef::cutLimit, {"CUT_LIMIT"}),
                                                    P::Bind("sigma", &GameDef::sigma, {"SIGMA"}),
                                                    P::Bind("modeIcon", &GameDef::modeIcon, {"MODE_ICON"}),
                                                }};
    return table;
}

std::optional<GameDef> GameDef::Parse(const TSVParser::Line& line, const std::any& payload) {
    std::optional<GameDef> def = TSVParser::ParseAttributes<GameDef>(line, payload);
    if (!def) return def;
    // The mode must already be bound here. GOAL "3" under SLICE_COUNT sets goalInt to 3 and leaves
    // goalFloat at 0.
    switch (def->mode) {
    case GameMode::SUBMESH_FIND:
    case GameMode::SUBMESH_CUT:
    case GameMode::SLICE_COUNT:
        def->goalInt = line.Get("GOAL", 0);
        break;
    case GameMode::EQUAL_TARGET:
        def->goalFloat = line.Get("GOAL", 0.0f);
        break;
    // A row without GOAL gets 0.5 here, not the 0 of EQUAL_TARGET.
    case GameMode::SUM_SLICE:
        def->goalFloat = line.Get("GOAL", 0.5f);
        break;
    // These modes do not read GOAL, so both goal fields stay 0. With no default label, a compiler
    // that checks enum switches can report a newly added mode.
    case GameMode::ZEN:
    case GameMode::EQUAL_OBJECT:
    case GameMode::EQUAL_SLICE:
        break;
    }
    return def;
}
