#pragma once
#include "services/MoxaWInterLocations.h"

#include <string>
#include <vector>

namespace MoxaW::Services {

// The placement names the publisher SDK knows, by kind (configured by the app).
class IntersLocationData {
public:
    struct ValidLocation {
        MoxaWInterLocations locationType = MoxaWInterLocations::NoLocation;
        std::string locationName;
    };

    // A new set holds two empty entries, as an unconfigured asset does.
    std::vector<ValidLocation> validLocations{{}, {}};

    // The name of the first entry of that kind; "NoLocation" when there is none.
    std::string GetLocation(MoxaWInterLocations locationType) const;
};

}  // namespace MoxaW::Services
