#pragma once
#include <cstdint>

// Vertex channels the slicer carries. TANGENT is accepted but no tangent is stored or written.
enum class VertexData : int32_t {
    NONE = 0,
    UV = 1,
    NORMALS = 2,
    TANGENT = 4,
    COLOR = 8,
    ALL = 15,
};

constexpr VertexData operator|(VertexData a, VertexData b) {
    return static_cast<VertexData>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

constexpr VertexData operator&(VertexData a, VertexData b) {
    return static_cast<VertexData>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

constexpr bool HasFlag(VertexData set, VertexData flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

constexpr bool HasFlag(int32_t set, VertexData flag) {
    return (set & static_cast<int32_t>(flag)) != 0;
}
