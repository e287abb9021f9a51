#pragma once
#include "services/IMoxaWMoreAppsService.h"

namespace MoxaW::Services {

// Cross-promotion: the SDK's screen when connected and ready, else the no-internet popup (and
// `onClose` is not called).
class MoxaWMoreAppsService : public IMoxaWMoreAppsService {
public:
    void Show(const std::string& moreAppsLocation, std::function<void()> onClose) override;
    bool HasAppsToShow() override;
};

}  // namespace MoxaW::Services
