#pragma once
#include "services/IMoxaWBannersService.h"

namespace MoxaW::Services {

class MoxaWBannersService : public IMoxaWBannersService {
public:
    bool isBannerShown = false;

    void Initialize() override;
    void ShowBanners() override;
    void HideBanners() override;
    // Follows the switch, then shows or hides the banner.
    void OnAdsStatusChanged() override;
};

}  // namespace MoxaW::Services
