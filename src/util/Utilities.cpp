/*
 * Unpacks integer colours into float vectors, formats integers as decimal text and holds one
 * shared random engine.
 */
#include "util/Utilities.h"

#include <charconv>

namespace Quillfen::Utils {

namespace {
float Channel(std::uint32_t hex, int shift) {
    return static_cast<float>((hex >> shift) & 0xFFu) / 255.0f;
}
}  // namespace

// 0xFF8000 gives about (1, 0.502, 0, 1); bits above the lowest 24 are ignored.
glm::vec4 Utilities::GetColor(std::uint32_t hex) {
    return {Channel(hex, 16), Channel(hex, 8), Channel(hex, 0), 1.0f};
}

glm::vec4 Utilities::GetColor32(std::uint32_t hex) {
    return {Channel(hex, 24), Channel(hex, 16), Channel(hex, 8), Channel(hex, 0)};
}

std::string Utilities::ToResourceValue(int amount) {
    // to_chars never consults the locale, unlike streams and printf.
    char buffer[16];
    // The longest 32-bit value, -2147483648, takes 11 characters, so the buffer suffices.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
    return std::string(buffer, result.ptr);
}

// Seeded once, on the first call; later calls continue the same sequence.
std::mt19937& Utilities::Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace Quillfen::Utils
