#pragma once
#include "services/IMoxaWRewardedAdsService.h"

namespace MoxaW::Services {

// Rewarded adverts. A request that cannot be shown answers false at once, so a caller waiting on
// it always hears. While no advert is ready, one watcher (however many readiness checks ask)
// raises OnReady once when one arrives.
class MoxaWRewardedAdsService : public IMoxaWRewardedAdsService {
public:
    void Show(std::function<void(bool)> onRewardedAdsResult, const std::string& location) override;
    bool IsRewardedAdsReady() override;
    bool IsRewardedAdsAvailable() override;
    bool IsReady() override;
    bool IsRvWatched() override;
    // Follows the switch; the rewarded elements re-evaluate.
    void OnAdsStatusChanged() override;

    bool Watching() const { return watcher.IsRunning(); }

private:
    void OnResult(const std::function<void(bool)>& callback, bool isSuccessful);
    Routine coWatch();

    bool isRvWatched = false;
    RoutineHandle watcher;
};

}  // namespace MoxaW::Services
