#pragma once
#include "services/IMoxaWRateUsService.h"
#include "services/RateUsData.h"

#include <memory>
#include <string>
#include <string_view>

namespace MoxaW::Services {

// The store-rating prompt: after chosen levels at most once each, and from the menu. The
// automatic prompt asks only with a connection and is marked as offered (in the preferences, key
// "rateUsShownLevel" + level) once it was shown, so a prompt that could not show is offered again.
class MoxaWRateUsService : public IMoxaWRateUsService {
public:
    static constexpr std::string_view RATE_US_LEVEL_KEY = "rateUsShownLevel";

    bool useRateUs = true;
    std::shared_ptr<RateUsData> rateUsData;

    void Show(int level) override;
    void Show() override;

    bool WasOffered(int level) const;
};

}  // namespace MoxaW::Services
