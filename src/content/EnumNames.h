#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <utility>

// The member names of an enumeration as the tables and logs write them. Specialise for each
// enumeration that a table column holds:
//   template <> struct EnumNames<GameDef::GameMode> { static constexpr std::array Members{...}; };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = requires {
    EnumNames<E>::Members;
};

// Exact match only: letter case counts and numbers are not names.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [text, value] : EnumNames<E>::Members) {
        if (text == name) return value;
    }
    return std::nullopt;
}

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [text, member] : EnumNames<E>::Members) {
        if (member == value) return text;
    }
    return {};
}
