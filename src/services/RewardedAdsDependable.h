#pragma once
#include "services/AdService.h"

#include <functional>
#include <vector>

namespace MoxaW::Services {

// Put on interface elements that only make sense while a rewarded advert can be shown (a skip or
// unlock button): the element is active exactly when there is a connection, a ready advert,
// adverts are on and the element's own predicate agrees.
class RewardedAdsDependable : public AdService {
public:
    std::function<bool()> ExternalPredicate = [] { return true; };
    std::vector<std::function<void()>> DependableShow;
    std::vector<std::function<void()>> DependableHide;

    void SetExternalPredicate(std::function<bool()> predicate);
    void RegisterOnShow(std::function<void()> onShow);
    void RegisterOnHide(std::function<void()> onHide);
    // Re-evaluates now.
    void Show();

    void OnAdsStatusChanged() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool evaluating = false;
};

}  // namespace MoxaW::Services
