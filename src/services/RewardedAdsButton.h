#pragma once
#include "services/RewardedAdsDependable.h"

class Button;

namespace MoxaW::Services {

// A button that shows a rewarded advert when tapped and hands the answer to the concrete button;
// it is only there while an advert can be shown.
class RewardedAdsButton : public RewardedAdsDependable {
public:
    static constexpr const char* LOCATION = "location";

    Button* rvButton = nullptr;

    virtual void OnRewardedAdsResult(bool isSuccess) = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnClick();
};

}  // namespace MoxaW::Services
