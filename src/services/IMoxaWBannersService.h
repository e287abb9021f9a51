/*
 * Interface for showing and hiding banners, built on AdService so that implementations can follow
 * advert availability.
 */
#pragma once
#include "services/AdService.h"

namespace MoxaW::Services {

class IMoxaWBannersService : public AdService {
public:
    virtual void Initialize() = 0;
    virtual void ShowBanners() = 0;
    virtual void HideBanners() = 0;
};

}  // namespace MoxaW::Services
