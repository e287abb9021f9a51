#pragma once
#include <filesystem>

// Procedural, tileable pictures for the objects, knives and trays.
namespace Textures {
// Writes every texture into `dir` ("assets/textures"); false when a file cannot be written.
bool WriteAll(const std::filesystem::path& dir);
// Fractions of the cake's length where a cut is forbidden (the pattern strip and the icing's
// chocolate bands use the same spans).
struct Span {
    float from, to;
};
extern const Span CAKE_FORBIDDEN[2];
// Fractions of the salami's length where its strings are tied; cuts there are forbidden.
extern const Span SALAMI_STRINGS[3];
// Where the pie's eggs sit along x (their centres).
extern const float PIE_EGGS[3];
}  // namespace Textures
