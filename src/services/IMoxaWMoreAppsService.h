#pragma once
#include "services/MoxaWService.h"

#include <functional>
#include <string>

namespace MoxaW::Services {

class IMoxaWMoreAppsService : public MoxaWService {
public:
    virtual void Show(const std::string& moreAppsLocation, std::function<void()> onClose) = 0;
    // Whether the remote configuration names apps to promote (a cross-promotion button shows only then).
    virtual bool HasAppsToShow() = 0;
};

}  // namespace MoxaW::Services
