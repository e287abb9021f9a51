#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The render layers: a fixed table of names and indices. Cameras draw the layers in their
// culling mask (bit i = layer i); SceneObject::Layer() holds the index.
class Layers {
public:
    static constexpr int DEFAULT = 0;
    static constexpr int OBJECTS = 1;
    static constexpr int SLICES = 2;
    static constexpr int SNAPSHOT = 3;
    static constexpr int UI = 4;
    static constexpr int COUNT = 5;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an index outside the table.
    static std::string LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
    static std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static constexpr std::uint32_t EVERYTHING = 0xffffffffu;
};
