#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Quillfen::Utils {

// Small conversions and formats other parts of the game rely on. Colours are RGBA floats.
class Utilities {
public:
    // 0xRRGGBB, opaque.
    static glm::vec4 GetColor(std::uint32_t hex);
    // 0xRRGGBBAA.
    static glm::vec4 GetColor32(std::uint32_t hex);
    // An amount of coins as shown to the player: plain decimal digits, a leading minus for
    // negative amounts, no group separators whatever the locale.
    static std::string ToResourceValue(int amount);

    // An element at a uniformly random index; T's empty value for an empty list.
    template <typename T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
        return list[pick(Random())];
    }

    // A copy of a set's elements in its enumeration order, exactly its size: lets a caller give
    // back every element while the elements remove themselves from the set.
    template <typename Set>
    static std::vector<typename Set::value_type> ToArray(const Set& set) {
        return std::vector<typename Set::value_type>(set.begin(), set.end());
    }

    static std::mt19937& Random();
};

}  // namespace Quillfen::Utils
