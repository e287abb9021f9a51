#pragma once
#include "services/AdService.h"
#include "services/MoxaWInterLocations.h"

#include <functional>

namespace MoxaW::Services {

class IMoxaWInterstitialsService : public AdService {
public:
    // `OnInterstitialClosed` runs exactly once, whether an advert was shown or not.
    virtual void Show(MoxaWInterLocations location, float delayInterSeconds, std::function<void()> OnInterstitialClosed,
                      float delayCallbackSeconds) = 0;
};

}  // namespace MoxaW::Services
