/*
 * Maps interstitial placement kinds to text: the configured names go to the SDK, while the fixed
 * enumerator names come from a plain switch.
 */
#include "services/IntersLocationData.h"

namespace MoxaW::Services {

// Entry order decides between duplicates. A fresh set holds two NoLocation entries, so asking for
// PreLevel matches neither and returns "NoLocation".
std::string IntersLocationData::GetLocation(MoxaWInterLocations locationType) const {
    for (const auto& l : validLocations)
        if (l.locationType == locationType) return l.locationName;
    return "NoLocation";
}

const char* ToString(MoxaWInterLocations location) {
    switch (location) {
    case MoxaWInterLocations::NoLocation:
        return "NoLocation";
    case MoxaWInterLocations::PreLevel:
        return "PreLevel";
    case MoxaWInterLocations::PostLevel:
        return "PostLevel";
    case MoxaWInterLocations::ReplayLevel:
        return "ReplayLevel";
    case MoxaWInterLocations::Fail:
        return "Fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "NoLocation";
}

}  // namespace MoxaW::Services
