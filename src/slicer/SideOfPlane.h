#pragma once
#include <cstdint>

// UP is the side the plane's normal points to; ON is inside the plane's tolerance band.
enum class SideOfPlane : int32_t { UP = 0, DOWN = 1, ON = 2 };
