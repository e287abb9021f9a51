#pragma once

namespace MoxaW::Services {

// Placement kinds of interstitials.
enum class MoxaWInterLocations { NoLocation = 0, PreLevel = 1, PostLevel = 2, ReplayLevel = 3, Fail = 4 };

const char* ToString(MoxaWInterLocations location);

}  // namespace MoxaW::Services
