#pragma once
#include <algorithm>
#include <vector>

namespace MoxaW::Services {

// The level numbers after which the automatic rating prompt may ask (configured by the app).
class RateUsData {
public:
    std::vector<int> satisfactionLevels;

    bool IsSatisfactionPoint(int level) const {
        return std::find(satisfactionLevels.begin(), satisfactionLevels.end(), level) != satisfactionLevels.end();
    }
    // The name's misspelling is kept from the game's design.
    bool IsFirstStasifactionPoint(int level) const {
        return !satisfactionLevels.empty() && satisfactionLevels.front() == level;
    }
};

}  // namespace MoxaW::Services
