#pragma once
#include "content/EnumNames.h"
#include "content/SliceValueType.h"
#include "content/TSVParser.h"

#include <optional>
#include <string>
#include <vector>

// A level's goal, read from the level row.
class GameDef {
public:
    enum class GameMode {
        ZEN = 0,
        SUBMESH_FIND = 1,
        SUBMESH_CUT = 2,
        SLICE_COUNT = 3,
        EQUAL_OBJECT = 4,
        EQUAL_SLICE = 5,
        EQUAL_TARGET = 6,
        SUM_SLICE = 7,
    };

    GameMode mode = GameMode::ZEN;
    SliceValueType modeValue = SliceValueType::NONE;
    bool UsePattern = false;
    std::vector<int> targets;      // empty when the row gives none
    std::vector<int> targetsLose;  // empty when the row gives none
    int cutLimit = 0;              // 0: no limit
    float sigma = 0.0f;
    std::string modeIcon = "ProgressIconFish";
    int goalInt = 0;
    float goalFloat = 0.0f;

    static const TSVParser::BindingTable<GameDef>& Bindings();

    // The bound fields, then GOAL read as the mode needs it.
    static std::optional<GameDef> Parse(const TSVParser::Line& line, const std::any& payload = {});
};

template <>
struct EnumNames<GameDef::GameMode> {
    using M = GameDef::GameMode;
    static constexpr std::array Members{
        std::pair{std::string_view("ZEN"), M::ZEN},
        std::pair{std::string_view("SUBMESH_FIND"), M::SUBMESH_FIND},
        std::pair{std::string_view("SUBMESH_CUT"), M::SUBMESH_CUT},
        std::pair{std::string_view("SLICE_COUNT"), M::SLICE_COUNT},
        std::pair{std::string_view("EQUAL_OBJECT"), M::EQUAL_OBJECT},
        std::pair{std::string_view("EQUAL_SLICE"), M::EQUAL_SLICE},
        std::pair{std::string_view("EQUAL_TARGET"), M::EQUAL_TARGET},
        std::pair{std::string_view("SUM_SLICE"), M::SUM_SLICE},
    };
};
