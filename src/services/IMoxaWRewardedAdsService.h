#pragma once
#include "platform/core/Event.h"
#include "services/AdService.h"

#include <functional>
#include <string>

namespace MoxaW::Services {

class IMoxaWRewardedAdsService : public AdService {
public:
    Event<bool> OnRvWatched;
    Event<> OnReady;

    // `onRewardedAdsResult` runs once: true when the reward was earned, false otherwise (also when
    // no advert could be shown).
    virtual void Show(std::function<void(bool)> onRewardedAdsResult, const std::string& location) = 0;
    virtual bool IsRewardedAdsReady() = 0;
    virtual bool IsRewardedAdsAvailable() = 0;
    virtual bool IsReady() = 0;
    // Read-once: true when a rewarded advert finished since the last read.
    virtual bool IsRvWatched() = 0;
};

}  // namespace MoxaW::Services
