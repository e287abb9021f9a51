#pragma once
#include "services/MoxaWService.h"

namespace MoxaW::Services {

// Base of the advert services and of interface elements that follow advert availability: it
// follows the wrapper's adverts on/off switch from wake to destruction.
class AdService : public MoxaWService {
public:
    bool IsAdsActive = true;

    // Copies the wrapper's switch into IsAdsActive.
    virtual void OnAdsStatusChanged();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace MoxaW::Services
