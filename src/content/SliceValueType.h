#pragma once
#include "content/EnumNames.h"

#include <cstdint>

// Which size of a slice a goal measures. The slice value record of the game model aliases it as
// its own Type; it lives here because level rows name it.
enum class SliceValueType : std::int32_t { NONE = 0, THICKNESS = 1, WEIGHT = 2 };

template <>
struct EnumNames<SliceValueType> {
    static constexpr std::array Members{
        std::pair{std::string_view("NONE"), SliceValueType::NONE},
        std::pair{std::string_view("THICKNESS"), SliceValueType::THICKNESS},
        std::pair{std::string_view("WEIGHT"), SliceValueType::WEIGHT},
    };
};
