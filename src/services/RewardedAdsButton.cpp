/*
 * Connects a button's tap to a rewarded request and passes the answer to the derived class;
 * visibility is left to the base class.
 */
#include "services/RewardedAdsButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "services/IMoxaWRewardedAdsService.h"
#include "services/MoxaWrapper.h"

namespace MoxaW::Services {

void RewardedAdsButton::Awake() {
    if (!rvButton) rvButton = GetSceneObject().GetComponent<Button>();
    RewardedAdsDependable::Awake();
}

void RewardedAdsButton::OnEnable() {
    // Added before the base call, which may deactivate the element and so trigger OnDisable. In
    // the other order the handler would be added after that removal and doubled on the next
    // enable.
    if (rvButton) rvButton->OnClick.Add(this, [this] { OnClick(); });
    RewardedAdsDependable::OnEnable();
}

void RewardedAdsButton::OnDisable() {
    if (rvButton) rvButton->OnClick.RemoveAll(this);
}

void RewardedAdsButton::OnDestroy() {
    if (rvButton) rvButton->OnClick.RemoveAll(this);
    RewardedAdsDependable::OnDestroy();
}

void RewardedAdsButton::OnClick() {
    Ref<Component> self(this);
    MoxaWrapper::RewardedAds().Show(
        [self, this](bool ok) {
            // The answer can come after the button is gone.
            if (self) OnRewardedAdsResult(ok);
        },
        LOCATION);
}

}  // namespace MoxaW::Services
