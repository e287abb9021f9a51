/*
 * Looks layers up in one constant table, from name to index and back, and builds culling masks
 * from names.
 */
#include "platform/render/Layers.h"

#include <array>

namespace {
// The position in the list is the layer's index, so the order must match the constants in Layers.
constexpr std::array<std::string_view, Layers::COUNT> NAMES = {"Default", "Objects", "Slices", "Snapshot", "UI"};
}

int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < COUNT; ++i) {
        if (NAMES[i] == name) return i;
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= COUNT) return "";
    return std::string(NAMES[layer]);
}

// Unknown names add nothing, because MaskOf gives 0 for -1. "Default" and "UI" give 1 | 16 = 17.
std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}
